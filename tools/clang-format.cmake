# Formats the C++ sources with clang-format, or checks that they are
# formatted (.clang-format at the top of the tree says how).
#   cmake -DSOURCE=DIR -DMODE=fix   -P tools/clang-format.cmake
#   cmake -DSOURCE=DIR -DMODE=check -P tools/clang-format.cmake
# The files are those git tracks (*.cpp, *.h); outside a git checkout, every
# such file under the source folders. The build's `format` target runs the
# first form, the CTest test `format` the second. Formatting differs between
# clang-format's major versions: the tree is kept in version 14's (Debian
# 12's); with another version the check is skipped (exit 77), not failed.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE OR NOT MODE MATCHES "^(fix|check)$")
  message(FATAL_ERROR "usage: cmake -DSOURCE=DIR -DMODE=fix|check -P clang-format.cmake")
endif()

find_program(CLANG_FORMAT NAMES clang-format-14 clang-format)
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format is not installed (Debian package clang-format)")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCH "version ([0-9]+)" _ "${version}")
set(wanted_major 14)
if(NOT CMAKE_MATCH_1 STREQUAL wanted_major)
  message("${CLANG_FORMAT} is version ${CMAKE_MATCH_1}; the sources are kept in version ${wanted_major}'s format")
  if(MODE STREQUAL check)
    cmake_language(EXIT 77)
  endif()
  message(FATAL_ERROR "install clang-format ${wanted_major} to format them")
endif()

set(files)
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} ls-files -- "*.cpp" "*.h"
                  OUTPUT_VARIABLE tracked RESULT_VARIABLE git_result ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(git_result EQUAL 0 AND tracked)
    string(REPLACE "\n" ";" files "${tracked}")
  endif()
endif()
if(NOT files)
  foreach(folder app bench fuzz platform records registers reports resources rounds stats tests)
    file(GLOB_RECURSE found RELATIVE ${SOURCE} ${SOURCE}/${folder}/*.cpp ${SOURCE}/${folder}/*.h)
    list(APPEND files ${found})
  endforeach()
endif()
list(LENGTH files count)

if(MODE STREQUAL fix)
  execute_process(COMMAND ${CLANG_FORMAT} -i ${files} WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang-format failed")
  endif()
  message("Formatted ${count} files")
else()
  execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files} WORKING_DIRECTORY ${SOURCE}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Some of the ${count} files are not formatted: `cmake --build BUILD --target format` formats them")
  endif()
  message("All ${count} files are formatted")
endif()
