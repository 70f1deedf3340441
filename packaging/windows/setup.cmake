# Makes the Windows installer and the portable zip from the files of a
# Windows build:
#   cmake -DMAKENSIS=makensis -DSCRIPT=tallivar.nsi -DVERSION=5.0 -DVERSION4=5.0.0.0
#         -DEXE=tallivar.exe -DPRINT=tallivar-print.exe -DHELP=GOLF.HLP -DLICENSE=LICENSE -DICON=tallivar.ico
#         -DOUTDIR=DIR -P setup.cmake
# writes OUTDIR/tallivar-VERSION-setup.exe and OUTDIR/tallivar-VERSION-win64.zip
# (a folder tallivar-VERSION holding the program, its print program, its
# help library and the licence: unpacked anywhere, the program works in the folder it is started
# in).
# The same files give the same bytes: both archives record each file with
# the time SOURCE_DATE_EPOCH (from the environment; without it, the time of
# EXE) and the zip its entries in a fixed order with fixed modes.
# With TALLIVAR_SIGN_CERT in the environment (and the variables sign.sh
# reads), the two programs, the uninstaller and the installer are signed
# with Authenticode; the zip then holds the signed programs too.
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

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "setup.cmake: SOURCE_DATE_EPOCH is not a number of seconds: ${epoch}")
  endif()
else()
  file(TIMESTAMP "${EXE}" epoch "%s" UTC)
endif()
set(signer "")
if(NOT "$ENV{TALLIVAR_SIGN_CERT}" STREQUAL "")
  set(signer "${CMAKE_CURRENT_LIST_DIR}/sign.sh")
endif()

# The files both archives hold, under their installed names, with one time
# and plain modes whatever the build's were.
set(stage "${OUTDIR}/.stage")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}")
set(names tallivar.exe tallivar-print.exe GOLF.HLP LICENSE.txt)
set(sources "${EXE}" "${PRINT}" "${HELP}" "${LICENSE}")
set(members)
foreach(name source IN ZIP_LISTS names sources)
  file(COPY_FILE "${source}" "${stage}/${name}")
  if(name MATCHES "[.]exe$")
    if(signer)
      execute_process(COMMAND "${signer}" "${stage}/${name}" RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "could not sign ${name}")
      endif()
    endif()
    file(CHMOD "${stage}/${name}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${stage}/${name}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  list(APPEND members "${name}=${stage}/${name}")
endforeach()
execute_process(COMMAND touch -d "@${epoch}" tallivar.exe tallivar-print.exe GOLF.HLP LICENSE.txt
  WORKING_DIRECTORY "${stage}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not set the files' times")
endif()

set(setup "${OUTDIR}/tallivar-${VERSION}-setup.exe")
file(REMOVE "${setup}")
set(sign_uninstaller)
if(signer)
  set(sign_uninstaller "-DSIGN=${signer}")
endif()
execute_process(
  COMMAND "${MAKENSIS}" -V2 -NOCD "-DVERSION=${VERSION}" "-DVERSION4=${VERSION4}" "-DEXE=${stage}/tallivar.exe"
          "-DPRINT=${stage}/tallivar-print.exe" "-DHELP=${stage}/GOLF.HLP" "-DLICENSE=${stage}/LICENSE.txt"
          "-DICON=${ICON}" ${sign_uninstaller} "-DOUTFILE=${setup}" "${SCRIPT}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS "${setup}")
  message(FATAL_ERROR "makensis could not make ${setup}")
endif()
if(signer)
  execute_process(COMMAND "${signer}" "${setup}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not sign ${setup}")
  endif()
endif()

# The zip holds one folder (make-zip.py).
find_program(PYTHON3 python3 REQUIRED)
set(zip "${OUTDIR}/tallivar-${VERSION}-win64.zip")
file(REMOVE "${zip}")
execute_process(
  COMMAND "${PYTHON3}" "${CMAKE_CURRENT_LIST_DIR}/make-zip.py" "${zip}" "${epoch}" "tallivar-${VERSION}" ${members}
  RESULT_VARIABLE rc)
file(REMOVE_RECURSE "${stage}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not make ${zip}")
endif()
message(STATUS "Made ${setup} and ${zip}")
