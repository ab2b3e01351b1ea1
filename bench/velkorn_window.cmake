# The converter's window: a large data set in the grid, an edit of its last row, and batch
# conversion of a folder through the open dialog (run offscreen).
if(TARGET converter_qt)
  add_executable(velkorn_window_bench ${CMAKE_CURRENT_SOURCE_DIR}/velkorn_window_bench.cpp)
  target_link_libraries(velkorn_window_bench PRIVATE converter_qt Qt6::Test benchmark::benchmark)
endif()
