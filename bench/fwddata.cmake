# The FWD data step's Browse: one typical trial file through the real converter to the fit.
if(TARGET fwddata AND TARGET Velkorn)
  add_executable(fwd_browse_bench ${CMAKE_CURRENT_SOURCE_DIR}/fwd_browse_bench.cpp)
  target_link_libraries(fwd_browse_bench PRIVATE fwddata benchmark::benchmark)
  target_compile_definitions(fwd_browse_bench PRIVATE VELKORN_FOLDER="$<TARGET_FILE_DIR:Velkorn>")
  add_dependencies(fwd_browse_bench Velkorn)
endif()
