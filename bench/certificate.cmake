# Filling the calibration certificate from templates of growing size.
if(TARGET results)
  add_executable(certificate_bench ${CMAKE_CURRENT_SOURCE_DIR}/certificate_bench.cpp)
  target_link_libraries(certificate_bench PRIVATE results benchmark::benchmark)
  target_compile_definitions(certificate_bench PRIVATE
    CERTIFICATE_TEMPLATE="${CMAKE_SOURCE_DIR}/results/templates/CertificateTemplate.rtf")
endif()
