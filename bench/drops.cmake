# Drop analysis: one accelerometer capture, one load cell capture, the trigger sweep; a drop file written and read back.
add_executable(drops_bench ${CMAKE_CURRENT_SOURCE_DIR}/drops_bench.cpp)
target_link_libraries(drops_bench PRIVATE drops benchmark::benchmark)
target_include_directories(drops_bench PRIVATE ${CMAKE_SOURCE_DIR})
