add_executable(bench_ini_parse ${CMAKE_CURRENT_SOURCE_DIR}/ini_parse.cpp)
target_link_libraries(bench_ini_parse PRIVATE platform benchmark::benchmark)
