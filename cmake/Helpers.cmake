# Included once, by the top CMakeLists.txt: add_test below replaces CMake's own, and a second
# definition would make it call itself.
include_guard(GLOBAL)

# add_test as CMake's own (_add_test), which it calls with the same arguments, word for word;
# on the way it keeps the entry's command (the program it runs: the first word after COMMAND,
# or the second word of add_test(n exe ...)) for skm_check_every_test_program_run, since CMake
# gives no way to read a test's command back. Only the command counts: a program named by the
# entry's name or among its arguments is not run by it. Nor is it run by an entry that `ctest`
# without -C leaves out: one restricted to CONFIGURATIONS (the test command gives ctest no
# configuration), or one made DISABLED (read at the end of the entry's folder, where its
# properties are set: skm_settle_test_entries). Every form goes through it: add_test(NAME n
# COMMAND exe ...), add_test(n exe ...), and the entries gtest_add_tests makes.
function(add_test)
  set(call "_add_test(")
  set(name "")
  set(command "")
  set(configurations "")
  set(empty_configuration FALSE)
  if(ARGC GREATER 0)
    math(EXPR last "${ARGC} - 1")
    foreach(i RANGE ${last})
      string(APPEND call " [==[${ARGV${i}}]==]")
    endforeach()
    if(ARGV0 STREQUAL "NAME" AND ARGC GREATER 1)
      # As CMake reads it: after NAME and its value, the keywords stand anywhere, and every
      # other word belongs to the last keyword before it.
      set(doing name)
      set(have_command FALSE)
      foreach(i RANGE 1 ${last})
        set(word "${ARGV${i}}")
        if(word STREQUAL "COMMAND")
          set(doing command)
        elseif(word STREQUAL "CONFIGURATIONS")
          set(doing configurations)
        elseif(word STREQUAL "WORKING_DIRECTORY")
          set(doing directory)
        elseif(word STREQUAL "COMMAND_EXPAND_LISTS")
          set(doing none)
        elseif(doing STREQUAL "name")
          set(name "${word}")
          set(doing none)
        elseif(doing STREQUAL "command")
          if(NOT have_command)
            set(command "${word}")
            set(have_command TRUE)
          endif()
        elseif(doing STREQUAL "configurations")
          if(word STREQUAL "")
            set(empty_configuration TRUE)
          else()
            list(APPEND configurations "${word}")
          endif()
        elseif(doing STREQUAL "directory")
          set(doing none)
        endif()
      endforeach()
    elseif(ARGC GREATER 1)
      set(name "${ARGV0}")
      set(command "${ARGV1}")
    endif()
  endif()
  string(APPEND call ")")
  cmake_language(EVAL CODE "${call}")
  if(command STREQUAL "" OR name STREQUAL "")
    return()
  endif()
  # ctest without -C (CTEST_CONFIGURATION_TYPE empty) runs an entry of CONFIGURATIONS only when
  # one of them is empty.
  list(LENGTH configurations restricted)
  if(restricted GREATER 0 AND NOT empty_configuration)
    list(JOIN configurations " or -C " which)
    skm_note_unrun_entry("${command}" "its entry ${name} runs only under ctest -C ${which} (CONFIGURATIONS)")
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY SKM_UNSETTLED_TEST_NAMES "${name}")
  set_property(DIRECTORY APPEND PROPERTY SKM_UNSETTLED_TEST_COMMANDS "${command}")
  get_property(deferred DIRECTORY PROPERTY SKM_TEST_ENTRIES_SETTLE_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY SKM_TEST_ENTRIES_SETTLE_DEFERRED TRUE)
    cmake_language(DEFER CALL skm_settle_test_entries)
  endif()
endfunction()

# An entry that does not run its command's program, and why, for the message that names the
# program.
function(skm_note_unrun_entry command why)
  set_property(GLOBAL APPEND PROPERTY SKM_UNRUN_TEST_COMMANDS "${command}")
  set_property(GLOBAL APPEND PROPERTY SKM_UNRUN_TEST_REASONS "${why}")
endfunction()

# skm_settle_test_entries(): deferred to the end of every folder that makes a ctest entry, and
# called once more by the check for the top folder. The entries made there so far have their
# properties for good now (a test's properties are set in its own folder only): an entry made
# DISABLED runs nothing; the others run their command (SKM_TEST_COMMANDS) and count by name
# (SKM_RUN_TEST_ENTRIES).
function(skm_settle_test_entries)
  get_property(names DIRECTORY PROPERTY SKM_UNSETTLED_TEST_NAMES)
  get_property(commands DIRECTORY PROPERTY SKM_UNSETTLED_TEST_COMMANDS)
  set_property(DIRECTORY PROPERTY SKM_UNSETTLED_TEST_NAMES "")
  set_property(DIRECTORY PROPERTY SKM_UNSETTLED_TEST_COMMANDS "")
  set_property(DIRECTORY PROPERTY SKM_TEST_ENTRIES_SETTLE_DEFERRED FALSE)
  foreach(name command IN ZIP_LISTS names commands)
    get_test_property("${name}" DISABLED disabled)
    # ctest's own reading: only a true constant (ON, TRUE, 1, ...) disables.
    if("${disabled}")
      skm_note_unrun_entry("${command}" "its entry ${name} is DISABLED")
    else()
      set_property(GLOBAL APPEND PROPERTY SKM_TEST_COMMANDS "${command}")
      set_property(GLOBAL APPEND PROPERTY SKM_RUN_TEST_ENTRIES "${name}")
    endif()
  endforeach()
endfunction()

# skm_automoc_where_needed(): moc runs for the targets that declare a Qt meta-object (Q_OBJECT,
# Q_GADGET, Q_NAMESPACE) in one of their files, or in the header of the same name beside a
# source (the files moc itself would read), and for no other. Every other target would get an
# autogen step that scans its files, a compiled empty moc file, and compilations that wait for
# every library it links to be built before they start. The top CMakeLists.txt defers the call
# to the end of its configuring, when every target has its sources, so that a file declaring a
# meta-object, dropped into any folder, gets its moc.
function(skm_automoc_where_needed)
  skm_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    skm_target_source_paths(${target} sources)
    set(files "")
    foreach(src IN LISTS sources)
      list(APPEND files ${src})
      if(src MATCHES "^(.*)\\.(cpp|cc|cxx|c\\+\\+|C|mm)$")
        foreach(ending h hh hpp hxx h++)
          list(APPEND files "${CMAKE_MATCH_1}.${ending}" "${CMAKE_MATCH_1}_p.${ending}")
        endforeach()
      endif()
    endforeach()
    set(needed FALSE)
    foreach(file IN LISTS files)
      if(file MATCHES "\\.(cpp|cc|cxx|c\\+\\+|C|mm|h|hh|hpp|hxx|h\\+\\+)$" AND EXISTS ${file}
         AND NOT IS_DIRECTORY ${file})
        file(STRINGS ${file} declarations REGEX "Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
        if(declarations)
          set(needed TRUE)
          break()
        endif()
      endif()
    endforeach()
    if(NOT needed)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()

# skm_moc_in_units(NAME SOURCES HEADERS): moc's output for the library's headers that declare a
# Qt meta-object becomes a source of the library, compiled in its units with the files that
# share its headers, instead of in a unit of its own (automoc's) that reads Qt's widgets again.
# A meta-object declared in a source file needs automoc (its moc file is included by that
# source), which then stays on for the library.
function(skm_moc_in_units name srcs hdrs)
  foreach(src IN LISTS srcs)
    file(STRINGS ${src} declarations REGEX "Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
    if(declarations)
      return()
    endif()
  endforeach()
  set(moc_headers "")
  foreach(hdr IN LISTS hdrs)
    file(STRINGS ${hdr} declarations REGEX "Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
    if(declarations)
      list(APPEND moc_headers ${hdr})
    endif()
  endforeach()
  if(moc_headers)
    qt_wrap_cpp(mocs ${moc_headers} TARGET ${name})
    target_sources(${name} PRIVATE ${mocs})
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  # Which headers declare one is read here, at configure time: an edited header makes the
  # configure step run again, so that a meta-object declared in an existing header gets its
  # moc as under automoc (a new file does so anyway, through the folder's glob).
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${hdrs})
endfunction()

# skm_qt_library_pch(NAME): the library of a folder's pages takes the precompiled header of the
# Qt widgets and standard headers its files use, built once (skm_qt_pch) for every such
# library. Reading Qt's headers was half of such a unit's compile time. Every page library is
# compiled with the same options and definitions, which a precompiled header asks for. That a
# page's file includes each widget header it uses is checked without it
# (tests/cmake/page_units_include_their_widgets.cmake).
function(skm_qt_library_pch name)
  if(NOT TARGET skm_qt_pch)
    add_library(skm_qt_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/qt_pch.cpp)
    target_link_libraries(skm_qt_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
    set_target_properties(skm_qt_pch PROPERTIES AUTOMOC OFF)
    target_precompile_headers(skm_qt_pch PRIVATE
      <QApplication> <QButtonGroup> <QCheckBox> <QCloseEvent> <QColor> <QComboBox>
      <QCoreApplication> <QDialog> <QEvent> <QFont> <QFontMetrics> <QFrame> <QGridLayout>
      <QGroupBox> <QGuiApplication> <QHBoxLayout> <QHeaderView> <QImage> <QKeyEvent> <QLabel>
      <QLineEdit> <QMainWindow> <QMenuBar> <QMouseEvent> <QPainter> <QPixmap> <QPlainTextEdit>
      <QPointer> <QPushButton> <QRadioButton> <QResizeEvent> <QScreen> <QScrollBar> <QString>
      <QStringList> <QStyle> <QTableWidget> <QTextCursor> <QTextDocument> <QTextEdit> <QTimer>
      <QVBoxLayout> <QWidget>
      <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
      <stdexcept> <string> <string_view> <utility> <vector>)
  endif()
  target_precompile_headers(${name} REUSE_FROM skm_qt_pch)
endfunction()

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
    # The folder's files are compiled a few to a unit: the headers they share (the standard
    # library's, Qt's) are read and instantiated once per unit instead of once per file. Every
    # build does so, so what the tests test is what ships. The file-local helpers of a folder's
    # files then meet: a name defined twice is a compile error, but overloads of one name with
    # other parameters are not, so helpers get names of their own or one definition in a
    # header of the folder.
    # Up to 32 files to a unit: a unit of a library's files costs little more than its largest
    # file, and each unit more reads the shared headers and instantiates their templates (with
    # the sanitizers' instrumentation) once more; a library of 28 files took a third less in one
    # unit than in four.
    skm_unity_build(${name} 32)
    if(A_QT)
      skm_moc_in_units(${name} "${srcs}" "${hdrs}")
      skm_qt_library_pch(${name})
    endif()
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
# the test framework's headers precompiled once for all programs of a kind (skm_test_pch),
# keeps the build short on a small machine; ctest runs each program once (a sanitizer build
# starts a process in about a third of a second, which for every test on its own cost more
# than the tests); SKELLMAR_TESTS_ONE_BY_ONE=ON lists every
# test with ctest instead. Test data paths: SKM_TEST_DATA_DIR.
# SHARDS n: the GUI program runs as n ctest entries, each a share of its tests (for a folder
# whose tests are long, so that they spread over the cores and no entry runs into the timeout).
# GUI_ENVIRONMENT var=value...: more environment for the GUI program's ctest entries.
# GUI_TIMEOUT s: the GUI program's entries' own timeout, instead of ctest's default.
# GUI_COST c: ctest starts entries of a higher cost first; on a first run (no times kept from
# an earlier one) the long entries then do not start last and keep the others waiting. A page
# program takes longer than a logic program: without GUI_COST its entries cost 10, and start
# before the logic programs' (0), which then fill the last minutes of a run on few cores.
# TESTS_COST c: the same for the logic program, whose run may be as long as a page share's.
function(skm_tests folder)
  cmake_parse_arguments(A "" "SHARDS;GUI_TIMEOUT;GUI_COST;TESTS_COST" "LIBS;GUI_ENVIRONMENT" ${ARGN})
  if(NOT A_GUI_COST)
    set(A_GUI_COST 10)
  endif()
  file(GLOB plain CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB gui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_guitest.cpp)
  if(plain)
    skm_test_program(${folder}_tests OFF "${plain}" ${A_LIBS})
    if(A_TESTS_COST AND NOT SKELLMAR_TESTS_ONE_BY_ONE)
      set_tests_properties(${folder}_tests PROPERTIES COST ${A_TESTS_COST})
    endif()
  endif()
  if(gui)
    skm_test_program(${folder}_guitests ON "${gui}" ${A_LIBS})
    if(SKELLMAR_TESTS_ONE_BY_ONE)
      return()
    endif()
    set(entries ${folder}_guitests)
    if(A_SHARDS)
      set_tests_properties(${folder}_guitests PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=0")
      math(EXPR last "${A_SHARDS} - 1")
      foreach(i RANGE 1 ${last})
        add_test(NAME ${folder}_guitests_${i} COMMAND ${folder}_guitests --gtest_brief=1)
        set_tests_properties(${folder}_guitests_${i} PROPERTIES ENVIRONMENT
          "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${i}")
        list(APPEND entries ${folder}_guitests_${i})
      endforeach()
    endif()
    if(A_GUI_ENVIRONMENT)
      set_property(TEST ${entries} APPEND PROPERTY ENVIRONMENT ${A_GUI_ENVIRONMENT})
    endif()
    if(A_GUI_TIMEOUT)
      set_tests_properties(${entries} PROPERTIES TIMEOUT ${A_GUI_TIMEOUT})
    endif()
    if(A_GUI_COST)
      set_tests_properties(${entries} PROPERTIES COST ${A_GUI_COST})
    endif()
  endif()
endfunction()

# The compile settings every test program shares with the two precompiled headers it reuses
# (a precompiled header is only taken by a compilation with the same settings).
function(skm_test_compile_settings target)
  target_compile_definitions(${target} PRIVATE
    SKM_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    SKM_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Qt's targets ask for position-independent code; the programs that link no Qt ask for it
  # too, so that all of them take the same precompiled header.
  target_compile_options(${target} PRIVATE -fPIC)
  # Qt's test library defines each program's build and source folder (for QFINDTESTDATA,
  # which these tests do not use: their data is found through SKM_TEST_DATA_DIR). Those
  # differ from program to program and would keep the shared header from being taken.
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
  # The tests' own code (their files, their support libraries and the precompiled headers they
  # share) is compiled with the sanitizers, as the libraries are. Each inline member and
  # template instance that a test unit and a library both compile is kept once by the linker,
  # often the test unit's copy: compiled without the sanitizers, it ran the libraries' own code
  # (string helpers, the RTF document's members, every one-line accessor and the compiler's
  # own constructors and assignments) unchecked in the test programs, hundreds of functions a
  # program (bench/instrumented_reach.sh counts them). With the tests instrumented too, every
  # copy the linker may keep checks what the library's own does.
  # No debugging information for the tests' own code in the sanitizer build: a failed
  # assertion names its file and line by itself, and the libraries under test keep their line
  # tables, so a sanitizer's report names the file and line of the fault in the code under
  # test (a frame of an inline member whose kept copy a test unit compiled names its function
  # without a line). Smaller objects (a quarter) and a shorter compile and link.
  if(SKELLMAR_SANITIZE)
    target_compile_options(${target} PRIVATE -g0)
  endif()
  # GCC 12's optimiser also takes a literal put before a temporary string (`"a" + f()`) and a
  # long temporary moved into a string, which the tests write often, for copies out of bounds:
  # libstdc++'s false positives again (GCC bug 105651). Off for the tests of GCC 12's optimised
  # builds only.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds>)
  endif()
endfunction()

# A test program's sources are compiled together, up to 32 files to a unit, so that every
# program is one unit: the headers its files share (the pages, Qt's widgets, the test
# framework's and the standard library's templates) are read and their templates instantiated
# once per program instead of once per unit or file; four small test files took 4.3 s in one
# unit against 6.9 s apart (the libraries do the same, skm_library). The files' file-local
# helpers then meet: each gets a name of its own, or one definition in a header of the folder.
# A file can keep out of the shared unit with the source property SKIP_UNITY_BUILD_INCLUSION.
function(skm_test_unity_build target)
  skm_unity_build(${target} 32)
endfunction()

# skm_unity_build(target most): the target's sources compiled together, at most `most` to a
# unit, in as few units as that allows, of even sizes: 19 files make units of 10 and 9, not
# of 16 and 3, so that no unit is much longer than the others and the last of the build.
function(skm_unity_build target most)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
  list(LENGTH sources n)
  set(size ${most})
  if(n GREATER most)
    math(EXPR units "(${n} + ${most} - 1) / ${most}")
    math(EXPR size "(${n} + ${units} - 1) / ${units}")
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
endfunction()

# skm_test_pch(NAME [GUI]): the precompiled header of the test framework (and, for the page
# tests, Qt's widgets and QTest), built once in NAME and reused by every test program of its
# kind instead of once per program. It brings every test file the printers of
# tests/support/Printers.h, so that a failed assertion prints a QString as its text and an
# enum by its name.
function(skm_test_pch name)
  cmake_parse_arguments(A "GUI" "" "" ${ARGN})
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/tests/support/test_pch.cpp)
  target_link_libraries(${name} PRIVATE GTest::gmock)
  skm_test_compile_settings(${name})
  if(A_GUI)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
    target_precompile_headers(${name} PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> <QApplication> <QWidget> <QTest> <QString>
      <string> <vector> <filesystem> <memory> ${CMAKE_SOURCE_DIR}/tests/support/Printers.h)
  else()
    target_precompile_headers(${name} PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <filesystem> <memory> <map>
      ${CMAKE_SOURCE_DIR}/tests/support/Printers.h)
  endif()
endfunction()

function(skm_test_program exe is_gui sources)
  add_executable(${exe} ${sources})
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${exe} PRIVATE "$<TARGET_NAME_IF_EXISTS:${lib}>")
  endforeach()
  target_link_libraries(${exe} PRIVATE GTest::gmock "$<TARGET_NAME_IF_EXISTS:skm_recording_pages>"
    "$<TARGET_NAME_IF_EXISTS:skm_test_support>")
  if(is_gui)
    target_link_libraries(${exe} PRIVATE skm_qt_test_main Qt6::Test "$<TARGET_NAME_IF_EXISTS:skm_test_gui_support>")
    target_precompile_headers(${exe} REUSE_FROM skm_test_gui_pch)
  else()
    target_link_libraries(${exe} PRIVATE GTest::gtest_main)
    target_precompile_headers(${exe} REUSE_FROM skm_test_pch)
  endif()
  skm_test_compile_settings(${exe})
  skm_test_unity_build(${exe})
  # The moc file of a test program is empty or self-contained: it does not load the header.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${exe}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${exe} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(SKELLMAR_TESTS_ONE_BY_ONE)
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    add_test(NAME ${exe} COMMAND ${exe} --gtest_brief=1)
    set_tests_properties(${exe} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# skm_fuzz_target(NAME SOURCE LIBS ...): a fuzz target with its seed corpus in
# fuzz/corpus/NAME. In the fuzz build (clang, SKELLMAR_FUZZ=ON) it is a libFuzzer program for
# fuzzing at length. In the other builds ctest runs it once over its seed corpus
# (fuzz_regression_NAME), in the test build under AddressSanitizer and UBSan, without a second
# build of the libraries: the program NAME is a small replay driver (skm_fuzz_replay,
# fuzz/CMakeLists.txt) and a line that calls the harness, and the harnesses of every target are
# compiled together, once, in one unit (skm_fuzz_harnesses), each one's entry point under a name
# of its own: each in a unit of its own read the libraries' headers and instantiated their
# templates once per target. The harnesses then meet in that unit: a helper beside the entry
# point needs a name of its own.
function(skm_fuzz_target name src)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  if(SKELLMAR_FUZZ)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    return()
  endif()
  cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE src)
  set_property(GLOBAL APPEND PROPERTY SKM_FUZZ_HARNESS_NAMES ${name})
  set_property(GLOBAL APPEND PROPERTY SKM_FUZZ_HARNESS_SOURCES ${src})
  set_property(GLOBAL APPEND PROPERTY SKM_FUZZ_HARNESS_LIBS ${A_LIBS})
  set(call ${CMAKE_CURRENT_BINARY_DIR}/replay/${name}.cpp)
  skm_write_if_changed(${call}
    "// The entry point of ${name}: its harness, compiled in skm_fuzz_harnesses.\n"
    "#include <cstddef>\n#include <cstdint>\n"
    "extern \"C\" int skm_fuzz_${name}(const std::uint8_t* data, std::size_t size)\;\n"
    "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {\n"
    "    return skm_fuzz_${name}(data, size)\;\n}\n")
  add_executable(${name} ${call})
  target_link_libraries(${name} PRIVATE skm_fuzz_harnesses skm_fuzz_replay)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME fuzz_regression_${name} COMMAND ${name} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
endfunction()

# skm_write_if_changed(FILE TEXT...): writes the text to FILE only when it differs from what the
# file holds, so that a configure run does not make its dependents build again.
function(skm_write_if_changed file)
  string(CONCAT text ${ARGN})
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${file} "${text}")
endfunction()

# skm_fuzz_harnesses(): the unit of every fuzz harness of a test build (skm_fuzz_target), made
# once the fuzz folder has made its targets (skm_fuzz_folder_configured). Each harness keeps its
# source, listed here as the target's (so that the check of built sources sees it) and compiled
# through the unit.
function(skm_fuzz_harnesses)
  get_property(names GLOBAL PROPERTY SKM_FUZZ_HARNESS_NAMES)
  get_property(sources GLOBAL PROPERTY SKM_FUZZ_HARNESS_SOURCES)
  get_property(libs GLOBAL PROPERTY SKM_FUZZ_HARNESS_LIBS)
  if(NOT names)
    return()
  endif()
  list(REMOVE_DUPLICATES libs)
  set(unit "// Every fuzz harness of the build, each entry point under a name of its own.\n")
  foreach(name src IN ZIP_LISTS names sources)
    string(APPEND unit "#define LLVMFuzzerTestOneInput skm_fuzz_${name}\n#include \"${src}\"\n"
      "#undef LLVMFuzzerTestOneInput\n")
  endforeach()
  set(unit_file ${CMAKE_CURRENT_BINARY_DIR}/skm_fuzz_harnesses.cpp)
  skm_write_if_changed(${unit_file} "${unit}")
  add_library(skm_fuzz_harnesses OBJECT ${unit_file} ${sources})
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  target_link_libraries(skm_fuzz_harnesses PUBLIC ${libs})
  set_target_properties(skm_fuzz_harnesses PROPERTIES AUTOMOC OFF)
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

# The endings of the files a C or C++ compiler takes as sources (compared without regard to
# case): a test or fuzz source under any of them is one that some target must build.
set(SKM_SOURCE_ENDINGS c cc cp cpp cxx c++ m mm mpp ixx cppm ccm cxxm c++m cu s asm)

# skm_folders_below(dir out): `dir` and every folder configured beneath it, into `out`.
function(skm_folders_below dir out)
  set(found "")
  set(folders ${dir})
  while(folders)
    list(POP_FRONT folders folder)
    list(APPEND found ${folder})
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# skm_targets_below(dir out [TYPES regex]): the targets that build something (not interface
# libraries or custom targets), made in `dir` or a folder beneath it, into `out`; with TYPES,
# those whose TYPE matches the regex.
function(skm_targets_below dir out)
  cmake_parse_arguments(A "" "TYPES" "" ${ARGN})
  if(NOT A_TYPES)
    set(A_TYPES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
  endif()
  set(found "")
  skm_folders_below(${dir} folders)
  foreach(folder IN LISTS folders)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "${A_TYPES}")
        list(APPEND found ${target})
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# skm_target_source_paths(target out): the target's sources as absolute paths (generator
# expressions left out), into `out`.
function(skm_target_source_paths target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(paths "")
  foreach(src IN LISTS sources)
    if(src MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE src)
    list(APPEND paths ${src})
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

# skm_check_every_source_built(DIR [HINT text]): fails the configure step when a source file
# under DIR, whatever its ending (SKM_SOURCE_ENDINGS), is a source of no target defined in DIR
# or the folders beneath it, and names every such file. Called at the end of the folder's
# CMakeLists.txt, once every target there has its sources. HINT is said after the list. The
# checks go on to the end of the configure step (SEND_ERROR), so that every one of them has
# its say before nothing is generated.
function(skm_check_every_source_built dir)
  cmake_parse_arguments(A "" "HINT" "" ${ARGN})
  set(built "")
  skm_targets_below(${dir} targets)
  foreach(target IN LISTS targets)
    skm_target_source_paths(${target} sources)
    list(APPEND built ${sources})
  endforeach()
  # One pattern per ending that matches it in any case ("*.[cC][cC]"): the glob itself is
  # case-sensitive, and globbing every file would rerun the configure step whenever a test's
  # data changed.
  set(patterns "")
  foreach(ending IN LISTS SKM_SOURCE_ENDINGS)
    set(pattern "")
    string(LENGTH "${ending}" n)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      string(SUBSTRING "${ending}" ${i} 1 ch)
      string(TOUPPER "${ch}" up)
      if(ch STREQUAL up)
        string(APPEND pattern "${ch}")
      else()
        string(APPEND pattern "[${ch}${up}]")
      endif()
    endforeach()
    list(APPEND patterns ${dir}/*.${pattern})
  endforeach()
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${patterns})
  list(REMOVE_DUPLICATES all_sources)
  list(SORT all_sources)
  set(orphans "")
  foreach(src IN LISTS all_sources)
    if(NOT src IN_LIST built)
      list(APPEND orphans ${src})
    endif()
  endforeach()
  if(orphans)
    list(JOIN orphans "\n  " orphan_list)
    message(SEND_ERROR "These source files belong to no target, so they are not built and "
      "their tests would not run:\n  ${orphan_list}\n${A_HINT}")
  endif()
endfunction()

# skm_check_every_fuzz_target_tested(DIR): fails the configure step of a test build and names
# every fuzz target made in DIR (fuzz/) that has no regression entry (fuzz_regression_NAME) or
# no seed corpus to replay, and every seed corpus (fuzz/corpus/NAME) that no fuzz target
# replays.
function(skm_check_every_fuzz_target_tested dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(tests DIRECTORY ${dir} PROPERTY TESTS)
  get_property(run_entries GLOBAL PROPERTY SKM_RUN_TEST_ENTRIES)
  set(problems "")
  set(fuzz_targets "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    list(APPEND fuzz_targets ${target})
    set(corpus ${dir}/corpus/${target})
    file(GLOB_RECURSE seeds LIST_DIRECTORIES false ${corpus}/*)
    if(NOT fuzz_regression_${target} IN_LIST tests)
      list(APPEND problems "${target}: no regression entry fuzz_regression_${target} (make it with skm_fuzz_target)")
    elseif(NOT fuzz_regression_${target} IN_LIST run_entries)
      list(APPEND problems "${target}: its regression entry fuzz_regression_${target} does not run under ctest (DISABLED, or restricted to CONFIGURATIONS)")
    elseif(NOT IS_DIRECTORY ${corpus} OR NOT seeds)
      list(APPEND problems "${target}: no seed in fuzz/corpus/${target} to replay")
    endif()
  endforeach()
  file(GLOB corpora LIST_DIRECTORIES true ${dir}/corpus/*)
  foreach(corpus IN LISTS corpora)
    cmake_path(GET corpus FILENAME name)
    if(IS_DIRECTORY ${corpus} AND NOT name IN_LIST fuzz_targets)
      list(APPEND problems "fuzz/corpus/${name}: a seed corpus that no fuzz target replays (is fuzz/${name}.cmake missing?)")
    endif()
  endforeach()
  if(problems)
    list(JOIN problems "\n  " problem_list)
    message(SEND_ERROR "These fuzz targets' regression tests would not run:\n  ${problem_list}")
  endif()
endfunction()

# skm_fuzz_folder_configured(): the last line of fuzz/CMakeLists.txt, as
# skm_tests_folder_configured() is of tests/: a return() on the way leaves the mark unset.
function(skm_fuzz_folder_configured)
  if(NOT SKELLMAR_FUZZ)
    skm_fuzz_harnesses()
  endif()
  set_property(GLOBAL PROPERTY SKM_FUZZ_FOLDER_CONFIGURED "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

# skm_require_folder_configured(FOLDER KIND MARK MARK_FUNCTION LOST_UNADDED LOST_CUT OUT): sets OUT
# to TRUE when the top folder FOLDER/ was added and configured to its end (its last line,
# MARK_FUNCTION(), set the global property MARK to it); otherwise fails the configure step
# saying what would be lost (LOST_UNADDED when it was never added, LOST_CUT when it stopped
# early) and sets OUT to FALSE.
function(skm_require_folder_configured folder kind mark mark_function lost_unadded lost_cut out)
  set(dir ${CMAKE_SOURCE_DIR}/${folder})
  set(${out} FALSE PARENT_SCOPE)
  get_property(top_folders DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  if(NOT dir IN_LIST top_folders)
    message(SEND_ERROR "The ${kind} folder ${folder}/ is not configured: ${lost_unadded}. The top "
      "CMakeLists.txt adds it with add_subdirectory(${folder}).")
    return()
  endif()
  get_property(configured GLOBAL PROPERTY ${mark})
  if(NOT configured STREQUAL dir)
    message(SEND_ERROR "The ${kind} folder ${folder}/ was not configured to its end: ${folder}/CMakeLists.txt "
      "stopped before its last line, ${mark_function}() (a return() on the way?), so ${lost_cut}.")
    return()
  endif()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# skm_check_every_fuzz_replay_run(): fails the configure step of a test build when the fuzz
# targets' regression entries (fuzz_regression_<target>) would not run without a word: the
# folder fuzz/ is not configured (its add_subdirectory left out, or the top CMakeLists.txt
# returned before it), or not to its end (skm_fuzz_folder_configured, its last line, not
# reached), or one of its sources, targets or seed corpora has no entry that replays it.
function(skm_check_every_fuzz_replay_run)
  set(fuzz_dir ${CMAKE_SOURCE_DIR}/fuzz)
  skm_require_folder_configured(fuzz "fuzz" SKM_FUZZ_FOLDER_CONFIGURED skm_fuzz_folder_configured
    "no fuzz target would be built, and ctest would pass without their regression entries (fuzz_regression_<target>)"
    "the fuzz targets after that point would be neither built nor replayed, and ctest would pass without them"
    configured)
  if(NOT configured)
    return()
  endif()
  skm_check_every_fuzz_target_tested(${fuzz_dir})
  skm_check_every_source_built(${fuzz_dir} HINT
    "A fuzz target fuzz/<target>.cpp is built by its fuzz/<target>.cmake (skm_fuzz_target).")
endfunction()

# skm_tests_folder_configured(): the last line of tests/CMakeLists.txt. It marks the test folder
# as configured to its end, for skm_check_every_test_program_run: a return() (or anything else
# that ends the folder early) leaves the mark unset, and the test programs after it would be
# neither built nor run without a word.
function(skm_tests_folder_configured)
  set_property(GLOBAL PROPERTY SKM_TESTS_FOLDER_CONFIGURED "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

# skm_check_every_test_program_run(): fails the configure step of a test build (every build but
# the clang fuzzing build) when a test program would not run without a word (and, first, when
# a fuzz target's regression entry would not: skm_check_every_fuzz_replay_run):
# - the test folder tests/ is not configured (its add_subdirectory left out, or the top
#   CMakeLists.txt returned before it), or not to its end (skm_tests_folder_configured, its
#   last line, not reached): test programs are missing, and ctest passes on what is left, at
#   worst on the fuzz replays alone;
# - a source file under tests/ belongs to no target (skm_check_every_source_built): a test file
#   named otherwise than the test programs take, or a folder that stopped before it made its
#   programs;
# - a program made under tests/ (add_executable, or a helper's) that no ctest entry runs: it is
#   built and never run. An entry runs a program when its command (the program it starts, not
#   its name or arguments) is the target or its file ($<TARGET_FILE:name>), through add_test or
#   gtest_discover_tests, called in any folder of the project (not only where the program is
#   made), and ctest runs the entry: an entry made DISABLED or restricted to CONFIGURATIONS
#   does not count (the message says so beside the program).
# tests/cmake holds the test of this rule: small projects, each form of entry in turn.
# The top CMakeLists.txt defers the call to the end of its own configuring, so that it runs
# however that ends, once every entry is made.
function(skm_check_every_test_program_run)
  if(SKELLMAR_FUZZ)
    return()
  endif()
  # The entries made in the top folder itself, whose own settling would come after this call.
  skm_settle_test_entries()
  skm_check_every_fuzz_replay_run()
  set(tests_dir ${CMAKE_SOURCE_DIR}/tests)
  skm_require_folder_configured(tests "test" SKM_TESTS_FOLDER_CONFIGURED skm_tests_folder_configured
    "no test program would be built, and ctest would run at most the fuzz replays and pass"
    "the test programs after that point would be neither built nor run, and ctest would pass without them"
    configured)
  if(NOT configured)
    return()
  endif()

  skm_check_every_source_built(${tests_dir} HINT
    "A test file's name ends in _test.cpp or _guitest.cpp, or its folder's CMakeLists.txt adds it by "
    "hand; a folder's CMakeLists.txt that stops early leaves its test files without their program.")

  get_property(commands GLOBAL PROPERTY SKM_TEST_COMMANDS)
  get_property(unrun_commands GLOBAL PROPERTY SKM_UNRUN_TEST_COMMANDS)
  get_property(unrun_reasons GLOBAL PROPERTY SKM_UNRUN_TEST_REASONS)
  # gtest_discover_tests leaves no entry to read at configure time: it gives the folder it is
  # called in a file that lists them when ctest runs, named after the program
  # (NAME[n]_include.cmake). That folder may be another than the program's own.
  skm_folders_below(${CMAKE_SOURCE_DIR} all_folders)
  set(discovered_programs "")
  foreach(folder IN LISTS all_folders)
    get_property(includes DIRECTORY ${folder} PROPERTY TEST_INCLUDE_FILES)
    foreach(include IN LISTS includes)
      cmake_path(GET include FILENAME include_name)
      if(include_name MATCHES "^(.+)\\[[0-9]+\\]_include\\.cmake$")
        list(APPEND discovered_programs "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endforeach()

  set(orphans "")
  skm_targets_below(${tests_dir} programs TYPES "^EXECUTABLE$")
  foreach(target IN LISTS programs)
    if(target IN_LIST commands OR "$<TARGET_FILE:${target}>" IN_LIST commands OR target IN_LIST discovered_programs)
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${folder})
    set(why "")
    foreach(command reason IN ZIP_LISTS unrun_commands unrun_reasons)
      if(command STREQUAL target OR command STREQUAL "$<TARGET_FILE:${target}>")
        string(APPEND why ": ${reason}")
      endif()
    endforeach()
    list(APPEND orphans "${target} (made in ${where}/CMakeLists.txt)${why}")
  endforeach()
  if(orphans)
    list(JOIN orphans "\n  " orphan_list)
    message(SEND_ERROR "These test programs are built but no ctest entry runs them:\n  ${orphan_list}\n"
      "A test program gets its entry from skm_tests or skm_test_program (tests/), or from add_test "
      "or gtest_discover_tests by hand.")
  endif()
endfunction()
