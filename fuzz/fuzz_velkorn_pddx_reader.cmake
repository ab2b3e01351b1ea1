skm_fuzz_target(fuzz_velkorn_pddx_reader ${CMAKE_SOURCE_DIR}/fuzz/fuzz_velkorn_pddx_reader.cpp LIBS converter)
