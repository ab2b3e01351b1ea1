# Converter throughput: a folder of generated F25 files and a 7 MB PDDX file through the
# library path, the same PDDX file through the Velkorn program, and the start-to-exit time of
# one command-line conversion.
if(TARGET converter AND TARGET Velkorn)
  add_executable(converter_bench ${CMAKE_CURRENT_SOURCE_DIR}/converter_bench.cpp)
  target_link_libraries(converter_bench PRIVATE converter benchmark::benchmark)
  target_compile_definitions(converter_bench PRIVATE VELKORN_PROGRAM="$<TARGET_FILE:Velkorn>")
  add_dependencies(converter_bench Velkorn)
endif()
if(TARGET Velkorn)
  add_executable(velkorn_startup_bench ${CMAKE_CURRENT_SOURCE_DIR}/velkorn_startup_bench.cpp)
  target_link_libraries(velkorn_startup_bench PRIVATE converter benchmark::benchmark)
  target_compile_definitions(velkorn_startup_bench PRIVATE VELKORN_PROGRAM="$<TARGET_FILE:Velkorn>")
  add_dependencies(velkorn_startup_bench Velkorn)
endif()
