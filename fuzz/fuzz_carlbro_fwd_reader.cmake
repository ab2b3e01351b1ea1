skm_fuzz_target(fuzz_carlbro_fwd_reader ${CMAKE_SOURCE_DIR}/fuzz/fuzz_carlbro_fwd_reader.cpp LIBS converter)
