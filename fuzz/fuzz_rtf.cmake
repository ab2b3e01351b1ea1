skm_fuzz_target(fuzz_rtf ${CMAKE_SOURCE_DIR}/fuzz/fuzz_rtf.cpp LIBS platform)
