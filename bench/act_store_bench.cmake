# The act store's benchmark (needs the act store's library).
if(TARGET zav4_registry_acts)
  add_executable(zav4_act_store_bench act_store_bench.cpp)
  target_link_libraries(zav4_act_store_bench PRIVATE zav4_bench_report zav4_registry_acts)
endif()
