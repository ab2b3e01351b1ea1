skm_fuzz_target(fuzz_fwd_readings ${CMAKE_SOURCE_DIR}/fuzz/fuzz_fwd_readings.cpp LIBS fwddata)
