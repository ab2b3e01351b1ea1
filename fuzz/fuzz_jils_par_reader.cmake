skm_fuzz_target(fuzz_jils_par_reader ${CMAKE_SOURCE_DIR}/fuzz/fuzz_jils_par_reader.cpp LIBS converter)
