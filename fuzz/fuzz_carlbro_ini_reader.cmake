skm_fuzz_target(fuzz_carlbro_ini_reader ${CMAKE_SOURCE_DIR}/fuzz/fuzz_carlbro_ini_reader.cpp LIBS converter)
