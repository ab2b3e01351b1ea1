skm_fuzz_target(fuzz_kuab_fwd_reader ${CMAKE_SOURCE_DIR}/fuzz/fuzz_kuab_fwd_reader.cpp LIBS converter)
