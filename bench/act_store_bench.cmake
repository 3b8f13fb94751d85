# The act store's benchmark (needs the registry library).
if(TARGET zav4_registry)
  add_executable(zav4_act_store_bench act_store_bench.cpp RatioReport.cpp)
  target_link_libraries(zav4_act_store_bench PRIVATE zav4_bench_data zav4_registry
                        benchmark::benchmark)
endif()
