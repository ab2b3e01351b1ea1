skm_fuzz_target(fuzz_interim_restore ${CMAKE_SOURCE_DIR}/fuzz/fuzz_interim_restore.cpp LIBS calibdata)
