# The dossier list's benchmark (needs the registry's windows).
if(TARGET zav4_registry_forms)
  add_executable(zav4_dossier_list_bench dossier_list_bench.cpp)
  target_link_libraries(zav4_dossier_list_bench PRIVATE zav4_bench_report zav4_registry_forms)
endif()
