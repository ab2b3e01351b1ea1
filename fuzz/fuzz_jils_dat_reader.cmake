skm_fuzz_target(fuzz_jils_dat_reader ${CMAKE_SOURCE_DIR}/fuzz/fuzz_jils_dat_reader.cpp LIBS converter)
