# Converter throughput: a folder of generated F25 files through the library path, and the
# start-to-exit time of one command-line conversion.
if(TARGET converter)
  add_executable(converter_bench ${CMAKE_CURRENT_SOURCE_DIR}/converter_bench.cpp)
  target_link_libraries(converter_bench PRIVATE converter benchmark::benchmark)
endif()
if(TARGET Velkorn)
  add_executable(velkorn_startup_bench ${CMAKE_CURRENT_SOURCE_DIR}/velkorn_startup_bench.cpp)
  target_link_libraries(velkorn_startup_bench PRIVATE converter benchmark::benchmark)
  target_compile_definitions(velkorn_startup_bench PRIVATE VELKORN_PROGRAM="$<TARGET_FILE:Velkorn>")
  add_dependencies(velkorn_startup_bench Velkorn)
endif()
