# Makes the Windows installer and the portable zip from the files of a
# Windows build:
#   cmake -DMAKENSIS=makensis -DSCRIPT=tallivar.nsi -DVERSION=5.0 -DVERSION4=5.0.0.0
#         -DEXE=tallivar.exe -DPRINT=tallivar-print.exe -DHELP=GOLF.HLP -DLICENSE=LICENSE -DICON=tallivar.ico
#         -DOUTDIR=DIR -P setup.cmake
# writes OUTDIR/tallivar-VERSION-setup.exe and OUTDIR/tallivar-VERSION-win64.zip
# (a folder tallivar-VERSION holding the program, its print program, its
# help library and the licence: unpacked anywhere, the program works in the folder it is started
# in).
cmake_minimum_required(VERSION 3.25)
foreach(var MAKENSIS SCRIPT VERSION VERSION4 EXE PRINT HELP LICENSE ICON OUTDIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "setup.cmake: ${var} is not given")
  endif()
endforeach()
foreach(file EXE PRINT HELP LICENSE ICON SCRIPT)
  if(NOT EXISTS "${${file}}")
    message(FATAL_ERROR "setup.cmake: ${${file}} is missing")
  endif()
endforeach()
file(MAKE_DIRECTORY "${OUTDIR}")

set(setup "${OUTDIR}/tallivar-${VERSION}-setup.exe")
file(REMOVE "${setup}")
execute_process(
  COMMAND "${MAKENSIS}" -V2 -NOCD "-DVERSION=${VERSION}" "-DVERSION4=${VERSION4}" "-DEXE=${EXE}"
          "-DPRINT=${PRINT}"
          "-DHELP=${HELP}" "-DLICENSE=${LICENSE}" "-DICON=${ICON}" "-DOUTFILE=${setup}" "${SCRIPT}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS "${setup}")
  message(FATAL_ERROR "makensis could not make ${setup}")
endif()

# The zip holds one folder; its files' times are the program's, so the
# same build gives the same zip.
set(stage "${OUTDIR}/.zip-stage")
set(folder "tallivar-${VERSION}")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}/${folder}")
file(COPY_FILE "${EXE}" "${stage}/${folder}/tallivar.exe")
file(COPY_FILE "${PRINT}" "${stage}/${folder}/tallivar-print.exe")
file(COPY_FILE "${HELP}" "${stage}/${folder}/GOLF.HLP")
file(COPY_FILE "${LICENSE}" "${stage}/${folder}/LICENSE.txt")
file(TIMESTAMP "${EXE}" stamp "%Y-%m-%d %H:%M:%S UTC" UTC)
set(zip "${OUTDIR}/tallivar-${VERSION}-win64.zip")
file(REMOVE "${zip}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip "--mtime=${stamp}" "${folder}"
  WORKING_DIRECTORY "${stage}"
  RESULT_VARIABLE rc)
file(REMOVE_RECURSE "${stage}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not make ${zip}")
endif()
message(STATUS "Made ${setup} and ${zip}")
