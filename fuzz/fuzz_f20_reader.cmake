skm_fuzz_target(fuzz_f20_reader ${CMAKE_SOURCE_DIR}/fuzz/fuzz_f20_reader.cpp LIBS converter)
