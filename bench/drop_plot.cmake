# Drawing the drop response plot of a whole record (15,001 samples) offscreen at the drop
# page's design size: every resize of the page redraws it.
add_executable(drop_plot_bench ${CMAKE_CURRENT_SOURCE_DIR}/drop_plot_bench.cpp)
target_link_libraries(drop_plot_bench PRIVATE drops_qt benchmark::benchmark Qt6::Widgets)
