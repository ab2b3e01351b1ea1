# skm_library(NAME SOURCES_GLOB_DIR [QT] DEPS ...)
# A subsystem library made of every .cpp in a folder (not recursive).
function(skm_library name dir)
  cmake_parse_arguments(A "QT" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${dir}/*.h)
  # A folder with headers only (or nothing yet) still gives a library others can name.
  set(kind PUBLIC)
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs})
  else()
    add_library(${name} INTERFACE)
    set(kind INTERFACE)
  endif()
  target_include_directories(${name} ${kind} ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} ${kind} ${A_DEPS})
  if(A_QT)
    target_link_libraries(${name} ${kind} Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
  endif()
endfunction()

# skm_tests(FOLDER LIBS ...)
# The tests/<FOLDER>/*_test.cpp files make one GoogleTest program, FOLDER_tests (plain main);
# the *_guitest.cpp files make one more, FOLDER_guitests, that runs inside a QApplication
# (headless under QT_QPA_PLATFORM=offscreen). LIBS that do not exist in this build are skipped,
# so a folder can name its Qt library before it has one. One program per folder and kind, with
# the test framework's headers precompiled, keeps the build short on a small machine; ctest
# runs each program once (a sanitizer build starts a process in about a third of a second, which
# for every test on its own cost more than the tests); SKELLMAR_TESTS_ONE_BY_ONE=ON lists every
# test with ctest instead. Test data paths: SKM_TEST_DATA_DIR.
# SHARDS n: the GUI program runs as n ctest entries, each a share of its tests (for a folder
# whose tests are long, so that they spread over the cores and no entry runs into the timeout).
function(skm_tests folder)
  cmake_parse_arguments(A "" "SHARDS" "LIBS" ${ARGN})
  file(GLOB plain CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB gui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_guitest.cpp)
  if(plain)
    skm_test_program(${folder}_tests OFF "${plain}" ${A_LIBS})
  endif()
  if(gui)
    skm_test_program(${folder}_guitests ON "${gui}" ${A_LIBS})
    if(A_SHARDS AND NOT SKELLMAR_TESTS_ONE_BY_ONE)
      set_tests_properties(${folder}_guitests PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=0")
      math(EXPR last "${A_SHARDS} - 1")
      foreach(i RANGE 1 ${last})
        add_test(NAME ${folder}_guitests_${i} COMMAND ${folder}_guitests --gtest_brief=1)
        set_tests_properties(${folder}_guitests_${i} PROPERTIES ENVIRONMENT
          "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${i}")
      endforeach()
    endif()
  endif()
endfunction()

function(skm_test_program exe is_gui sources)
  add_executable(${exe} ${sources})
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${exe} PRIVATE "$<TARGET_NAME_IF_EXISTS:${lib}>")
  endforeach()
  target_link_libraries(${exe} PRIVATE GTest::gmock)
  if(is_gui)
    target_link_libraries(${exe} PRIVATE skm_qt_test_main Qt6::Test)
    target_precompile_headers(${exe} PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> <QApplication> <QWidget> <QTest> <QString>
      <string> <vector> <filesystem> <memory>)
  else()
    target_link_libraries(${exe} PRIVATE GTest::gtest_main)
    target_precompile_headers(${exe} PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <filesystem> <memory> <map>)
  endif()
  target_compile_definitions(${exe} PRIVATE
    SKM_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    SKM_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(SKELLMAR_TESTS_ONE_BY_ONE)
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    add_test(NAME ${exe} COMMAND ${exe} --gtest_brief=1)
    set_tests_properties(${exe} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# skm_fuzz_target(NAME SOURCE LIBS ...): a libFuzzer target (fuzz build only), with its
# seed corpus in fuzz/corpus/NAME.
function(skm_fuzz_target name src)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# skm_subsystem(NAME DEPS ... [QT_DEPS ...])
# The folder's Qt-free library NAME from NAME/*.cpp, and, in builds with Qt and when the
# folder has a qt/ subfolder, the library NAME_qt from NAME/qt/*.cpp on top of it.
function(skm_subsystem name)
  cmake_parse_arguments(A "" "" "DEPS;QT_DEPS" ${ARGN})
  skm_library(${name} ${CMAKE_CURRENT_SOURCE_DIR} DEPS ${A_DEPS})
  if(SKELLMAR_WITH_QT AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/qt)
    set(qt_deps "")
    foreach(d IN LISTS A_QT_DEPS)
      list(APPEND qt_deps "$<TARGET_NAME_IF_EXISTS:${d}>")
    endforeach()
    skm_library(${name}_qt ${CMAKE_CURRENT_SOURCE_DIR}/qt QT DEPS ${name} ${qt_deps})
  endif()
endfunction()
