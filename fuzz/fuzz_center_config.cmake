skm_fuzz_target(fuzz_center_config ${CMAKE_SOURCE_DIR}/fuzz/fuzz_center_config.cpp LIBS setup calibdata)
