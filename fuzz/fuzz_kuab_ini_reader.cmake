skm_fuzz_target(fuzz_kuab_ini_reader ${CMAKE_SOURCE_DIR}/fuzz/fuzz_kuab_ini_reader.cpp LIBS converter)
