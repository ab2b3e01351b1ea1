skm_fuzz_target(fuzz_f25_reader ${CMAKE_SOURCE_DIR}/fuzz/fuzz_f25_reader.cpp LIBS converter)
