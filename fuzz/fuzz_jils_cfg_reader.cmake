skm_fuzz_target(fuzz_jils_cfg_reader ${CMAKE_SOURCE_DIR}/fuzz/fuzz_jils_cfg_reader.cpp LIBS converter)
