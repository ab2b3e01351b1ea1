skm_fuzz_target(fuzz_pddx_reader ${CMAKE_SOURCE_DIR}/fuzz/fuzz_pddx_reader.cpp LIBS calibdata)
