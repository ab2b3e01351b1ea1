skm_fuzz_target(fuzz_ini ${CMAKE_SOURCE_DIR}/fuzz/fuzz_ini.cpp LIBS platform)
