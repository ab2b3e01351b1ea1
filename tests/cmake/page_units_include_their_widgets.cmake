# Every page unit compiles on its own, not only inside its unity group: a widget the unit uses
# through a member of its page (`cboFWDMfg_->setCurrentIndex(...)`, declared `QComboBox*` in the
# page's header, which only names the class) needs the widget's header, and a unit that lacks it
# compiles only while another unit of its group includes it first.
#
# Compiling each unit alone would take minutes of the test run; this reads the sources instead,
# in about a second: for each unit of the widget folders (*/qt/*.cpp and the programs' units),
# every member it dereferences (`name_->`, `name_[i]->`) whose declaration in the unit or the
# project headers it includes (followed through their own includes) has a Qt class type, that
# class's header (`#include <QClass>`) must be included by the unit or by one of those headers.
#
#   cmake -DSOURCE_DIR=<source> -P page_units_include_their_widgets.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

file(GLOB units ${SOURCE_DIR}/*/qt/*.cpp ${SOURCE_DIR}/programs/*/*.cpp)
list(LENGTH units unit_count)
if(unit_count EQUAL 0)
  message(FATAL_ERROR "no page units under ${SOURCE_DIR}")
endif()

# The project headers a file includes, followed through theirs: their paths in `out`.
function(project_header_closure file out)
  set(seen "")
  set(todo "${file}")
  while(todo)
    list(POP_FRONT todo current)
    file(STRINGS "${current}" lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS lines)
      if(line MATCHES "\"([^\"]+)\"")
        set(header "${SOURCE_DIR}/${CMAKE_MATCH_1}")
        if(NOT EXISTS "${header}")
          get_filename_component(here "${current}" DIRECTORY)
          set(header "${here}/${CMAKE_MATCH_1}")
        endif()
        if(EXISTS "${header}" AND NOT header IN_LIST seen)
          list(APPEND seen "${header}")
          list(APPEND todo "${header}")
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

set(faults "")
set(checked 0)
foreach(unit IN LISTS units)
  project_header_closure("${unit}" headers)
  # The Qt headers included by the unit and its project headers, and the text its members are
  # declared in.
  set(included "")
  set(declarations "")
  foreach(source IN ITEMS "${unit}" LISTS headers)
    file(READ "${source}" text)
    string(REGEX MATCHALL "#[ \t]*include[ \t]*<Q[A-Za-z0-9]+>" qt_includes "${text}")
    foreach(inc IN LISTS qt_includes)
      string(REGEX REPLACE ".*<(Q[A-Za-z0-9]+)>" "\\1" class "${inc}")
      list(APPEND included "${class}")
    endforeach()
    string(APPEND declarations "${text}\n")
  endforeach()

  file(READ "${unit}" body)
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*_(\\[[^]\n]*\\])?->" uses "${body}")
  set(members "")
  foreach(use IN LISTS uses)
    string(REGEX REPLACE "^([A-Za-z_][A-Za-z0-9_]*_).*" "\\1" member "${use}")
    list(APPEND members "${member}")
  endforeach()
  list(REMOVE_DUPLICATES members)
  foreach(member IN LISTS members)
    set(class "")
    # `QFoo* member_` (several declared on one line: `QFoo *a_ = nullptr, *b_`), or an array
    # of them (`std::array<QFoo*, 2> member_`).
    if(declarations MATCHES "(Q[A-Za-z0-9]+)[ \t]*\\*[ \t]*${member}[^A-Za-z0-9_]")
      set(class "${CMAKE_MATCH_1}")
    elseif(declarations MATCHES "<[ \t]*(Q[A-Za-z0-9]+)[ \t]*\\*[ \t]*,[^>]*>[ \t]*${member}[^A-Za-z0-9_]")
      set(class "${CMAKE_MATCH_1}")
    endif()
    if(class AND NOT class IN_LIST included)
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${unit}")
      list(APPEND faults "${shown}: uses ${class} through ${member} without #include <${class}>")
    endif()
  endforeach()
  math(EXPR checked "${checked} + 1")
endforeach()

if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "A page unit that compiles only inside its unity group:\n  ${shown}")
endif()
message(STATUS "${checked} page units include the header of every widget they use through a member")
