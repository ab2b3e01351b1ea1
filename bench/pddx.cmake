# PDDX reading and writing throughput.
add_executable(pddx_bench ${CMAKE_CURRENT_SOURCE_DIR}/pddx_bench.cpp)
target_link_libraries(pddx_bench PRIVATE calibdata benchmark::benchmark)
