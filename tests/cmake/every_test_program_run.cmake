# cmake -DHELPERS=<cmake/Helpers.cmake> -DWORK=<scratch folder> -DGENERATOR=<generator>
#       -DCXX=<compiler> -DCTEST=<ctest> -P every_test_program_run.cmake
# Writes small projects that use the project's Helpers.cmake as the top CMakeLists.txt does
# (the check deferred to the end, a tests/ and a fuzz/ folder configured to their ends), one
# program per case, and configures them: the first with every case, where the check must name
# exactly the programs of the cases that leave theirs unrun, word for word; the second with the
# other cases alone, which must configure without an error, and where ctest itself (without
# -C, as the test command runs it) must list the entry of every case restricted to
# CONFIGURATIONS that the check counts as run.
cmake_minimum_required(VERSION 3.25)

# The cases: name | folder of the entry (tests: where the program is made; top: the top
# folder) | what the check must say (run: nothing; unrun: the program named, with the reason
# after it when one is given) | the lines that make the entries, ` && ` between two. @P@ is
# the case's program (made in tests/), @T@ its entry's name.
set(cases [==[
command|tests|run|add_test(NAME @T@ COMMAND @P@ --flag)
target_file|tests|run|add_test(NAME @T@ COMMAND $<TARGET_FILE:@P@>)
name_then_command|tests|run|add_test(@T@ @P@ --flag)
working_directory_first|tests|run|add_test(NAME @T@ WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} COMMAND @P@)
expand_lists_first|tests|run|add_test(NAME @T@ COMMAND_EXPAND_LISTS COMMAND @P@)
discovered|tests|run|gtest_discover_tests(@P@)
top_folder|top|run|add_test(NAME @T@ COMMAND @P@)
disabled_false|tests|run|add_test(NAME @T@ COMMAND @P@) && set_tests_properties(@T@ PROPERTIES DISABLED FALSE)
one_of_two_disabled|tests|run|add_test(NAME @T@ COMMAND @P@) && add_test(NAME @T@_2 COMMAND @P@) && set_tests_properties(@T@ PROPERTIES DISABLED TRUE)
no_entry|tests|unrun|
name_only|tests|unrun|add_test(NAME @P@ COMMAND ${CMAKE_COMMAND} -E true)
name_then_command_name_only|tests|unrun|add_test(@P@ ${CMAKE_COMMAND} -E true)
argument_only|tests|unrun|add_test(NAME @T@ COMMAND ${CMAKE_COMMAND} -E echo @P@)
target_file_argument_only|tests|unrun|add_test(NAME @T@ COMMAND ${CMAKE_COMMAND} -E echo $<TARGET_FILE:@P@>)
working_directory_only|tests|unrun|add_test(NAME @T@ WORKING_DIRECTORY @P@ COMMAND ${CMAKE_COMMAND} -E true)
configurations_empty|tests|run|add_test(NAME @T@ CONFIGURATIONS "" COMMAND @P@)
configurations_empty_among_others|tests|run|add_test(NAME @T@ COMMAND @P@ CONFIGURATIONS Debug "")
configurations|tests|unrun: its entry @T@ runs only under ctest -C Nowhere (CONFIGURATIONS)|add_test(NAME @T@ CONFIGURATIONS Nowhere COMMAND @P@)
configurations_after_command|tests|unrun: its entry @T@ runs only under ctest -C Debug or -C Release (CONFIGURATIONS)|add_test(NAME @T@ COMMAND @P@ CONFIGURATIONS Debug Release)
disabled|tests|unrun: its entry @T@ is DISABLED|add_test(NAME @T@ COMMAND @P@) && set_tests_properties(@T@ PROPERTIES DISABLED TRUE)
disabled_by_set_property|tests|unrun: its entry @T@ is DISABLED|add_test(NAME @T@ COMMAND $<TARGET_FILE:@P@>) && set_property(TEST @T@ PROPERTY DISABLED ON)
top_folder_disabled|top|unrun: its entry @T@ is DISABLED|add_test(NAME @T@ COMMAND @P@) && set_tests_properties(@T@ PROPERTIES DISABLED 1)
]==])

# The fuzz folder: a target whose regression entry runs, and (first project only) targets
# whose entries do not.
set(fuzz_run [==[add_executable(fuzz_run fuzz.cpp)
add_test(NAME fuzz_regression_fuzz_run COMMAND fuzz_run ${CMAKE_CURRENT_SOURCE_DIR}/corpus/fuzz_run)
]==])
set(fuzz_unrun [==[add_executable(fuzz_disabled fuzz.cpp)
add_test(NAME fuzz_regression_fuzz_disabled COMMAND fuzz_disabled ${CMAKE_CURRENT_SOURCE_DIR}/corpus/fuzz_disabled)
set_tests_properties(fuzz_regression_fuzz_disabled PROPERTIES DISABLED TRUE)
add_executable(fuzz_configurations fuzz.cpp)
add_test(NAME fuzz_regression_fuzz_configurations CONFIGURATIONS Nowhere COMMAND fuzz_configurations ${CMAKE_CURRENT_SOURCE_DIR}/corpus/fuzz_configurations)
]==])
set(fuzz_unrun_said
  "fuzz_disabled: its regression entry fuzz_regression_fuzz_disabled does not run under ctest (DISABLED, or restricted to CONFIGURATIONS)"
  "fuzz_configurations: its regression entry fuzz_regression_fuzz_configurations does not run under ctest (DISABLED, or restricted to CONFIGURATIONS)")

string(REPLACE "\n" ";" case_lines "${cases}")
set(names "")
foreach(line IN LISTS case_lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([a-z_]+)\\|(tests|top)\\|(run|unrun)(: [^|]*)?\\|(.*)$")
    message(FATAL_ERROR "A case of the table is not of its form: ${line}")
  endif()
  set(name ${CMAKE_MATCH_1})
  list(APPEND names ${name})
  set(where_${name} ${CMAKE_MATCH_2})
  set(expect_${name} ${CMAKE_MATCH_3})
  set(reason "${CMAKE_MATCH_4}")
  set(code "${CMAKE_MATCH_5}")
  string(REPLACE " && " "\n" code "${code}")
  foreach(var code reason)
    string(REPLACE "@P@" "p_${name}" ${var} "${${var}}")
    string(REPLACE "@T@" "t_${name}" ${var} "${${var}}")
  endforeach()
  set(code_${name} "${code}\n")
  set(said_${name} "p_${name} (made in tests/CMakeLists.txt)${reason}")
endforeach()

# configure_case_project(DIR WITH_UNRUN OUT_RESULT OUT_OUTPUT)
function(configure_case_project dir with_unrun out_result out_output)
  file(REMOVE_RECURSE ${dir})
  set(top "cmake_minimum_required(VERSION 3.25)\nproject(rule LANGUAGES CXX)\n"
    "include([==[${HELPERS}]==])\n"
    "cmake_language(DEFER CALL skm_check_every_test_program_run)\n"
    "enable_testing()\ninclude(GoogleTest)\nadd_subdirectory(tests)\nadd_subdirectory(fuzz)\n")
  set(tests "")
  foreach(name IN LISTS names)
    if(expect_${name} STREQUAL "unrun" AND NOT with_unrun)
      continue()
    endif()
    string(APPEND tests "add_executable(p_${name} main.cpp)\n")
    if(where_${name} STREQUAL "top")
      string(APPEND top "${code_${name}}")
    else()
      string(APPEND tests "${code_${name}}")
    endif()
  endforeach()
  string(APPEND tests "skm_tests_folder_configured()\n")
  set(fuzz "${fuzz_run}")
  file(WRITE ${dir}/fuzz/corpus/fuzz_run/seed "")
  if(with_unrun)
    string(APPEND fuzz "${fuzz_unrun}")
    file(WRITE ${dir}/fuzz/corpus/fuzz_disabled/seed "")
    file(WRITE ${dir}/fuzz/corpus/fuzz_configurations/seed "")
  endif()
  string(APPEND fuzz "skm_fuzz_folder_configured()\n")
  file(WRITE ${dir}/CMakeLists.txt ${top})
  file(WRITE ${dir}/tests/CMakeLists.txt ${tests})
  file(WRITE ${dir}/tests/main.cpp "int main() { return 0; }\n")
  file(WRITE ${dir}/fuzz/CMakeLists.txt ${fuzz})
  file(WRITE ${dir}/fuzz/fuzz.cpp "int main() { return 0; }\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir} -B ${dir}/build -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Debug
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set(failures "")

# Every case together: the configure stops, and names exactly the unrun programs.
configure_case_project(${WORK}/every-case ON result output)
if(result EQUAL 0)
  list(APPEND failures "the project with every case configured without an error")
endif()
if(NOT output MATCHES "These test programs are built but no ctest entry runs them:")
  list(APPEND failures "the project with every case did not say that test programs are not run")
endif()
if(NOT output MATCHES "These fuzz targets' regression tests would not run:")
  list(APPEND failures "the project with every case did not say that fuzz targets are not replayed")
endif()
string(REPLACE "\n" ";" output_lines "${output}")
set(said "")
foreach(line IN LISTS output_lines)
  string(STRIP "${line}" line)
  if(line MATCHES "^(p_|fuzz_)")
    list(APPEND said "${line}")
  endif()
endforeach()
set(expected ${fuzz_unrun_said})
foreach(name IN LISTS names)
  if(expect_${name} STREQUAL "unrun")
    list(APPEND expected "${said_${name}}")
  endif()
endforeach()
foreach(line IN LISTS expected)
  if(NOT line IN_LIST said)
    list(APPEND failures "not said: ${line}")
  endif()
endforeach()
foreach(line IN LISTS said)
  if(NOT line IN_LIST expected)
    list(APPEND failures "said, though not expected: ${line}")
  endif()
endforeach()
if(failures)
  string(APPEND failures ";the configure said:\n${output}")
endif()

# The cases that run their programs alone: the configure passes.
configure_case_project(${WORK}/run-cases OFF result output)
if(NOT result EQUAL 0 OR output MATCHES "CMake Error")
  list(APPEND failures "the project with only the cases that run their programs did not configure:\n${output}")
else()
  # What the check takes for run, ctest runs: an entry it leaves out would pass unseen.
  execute_process(COMMAND ${CTEST} -N WORKING_DIRECTORY ${WORK}/run-cases/build
    RESULT_VARIABLE listed OUTPUT_VARIABLE entries ERROR_VARIABLE entries)
  foreach(name IN LISTS names)
    if(expect_${name} STREQUAL "run" AND code_${name} MATCHES "CONFIGURATIONS"
       AND NOT entries MATCHES "Test +#[0-9]+: t_${name}\n")
      list(APPEND failures "ctest without -C does not list the entry t_${name}, which the check counts as run:\n${entries}")
    endif()
  endforeach()
endif()

if(failures)
  list(JOIN failures "\n" failure_text)
  message(FATAL_ERROR "${failure_text}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "Every case as expected")
