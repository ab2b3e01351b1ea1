# Throughput of a board capture's per-sample path: buffer handling and the trigger callback.
add_executable(acquisition_bench ${CMAKE_CURRENT_SOURCE_DIR}/acquisition_bench.cpp)
target_link_libraries(acquisition_bench PRIVATE acquisition benchmark::benchmark)
