skm_fuzz_target(fuzz_drop_file ${CMAKE_SOURCE_DIR}/fuzz/fuzz_drop_file.cpp LIBS acquisition)
