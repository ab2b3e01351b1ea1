skm_fuzz_target(fuzz_print_layout ${CMAKE_SOURCE_DIR}/fuzz/fuzz_print_layout.cpp LIBS calibdata)
