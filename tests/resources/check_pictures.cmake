# Draws the pictures again into WORK and compares them with the committed
# files: tools/make-pictures must give the same bytes every time.
#   cmake -DPYTHON=... -DSCRIPT=... -DSOURCE=<resources dir> -DWORK=<dir> -P check_pictures.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${PYTHON}" "${SCRIPT}" "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tools/make-pictures failed: ${rc}")
endif()
foreach(name picture.bmp icon.ico tallivar.png)
  file(SHA256 "${WORK}/${name}" drawn)
  file(SHA256 "${SOURCE}/${name}" committed)
  if(NOT drawn STREQUAL committed)
    message(FATAL_ERROR "${name}: tools/make-pictures draws something else than the committed file")
  endif()
endforeach()
message(STATUS "picture.bmp, icon.ico and tallivar.png are what tools/make-pictures draws")
