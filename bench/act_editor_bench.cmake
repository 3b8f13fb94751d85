# The act editor's benchmark (needs the act editor's library).
if(TARGET zav4_registry_editor)
  add_executable(zav4_act_editor_bench act_editor_bench.cpp)
  target_link_libraries(zav4_act_editor_bench PRIVATE zav4_bench_report zav4_registry_editor)
endif()
