# One full reference calibration of 7 deflection sensors against the model FWD: every drop
# of a pair of trials captured and analysed, the FWD's files converted, read and fitted.
if(TARGET skm_model_fwd)
  add_executable(calibration_bench ${CMAKE_CURRENT_SOURCE_DIR}/calibration_bench.cpp)
  target_link_libraries(calibration_bench PRIVATE skm_model_fwd benchmark::benchmark)
endif()
