cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...)

# Checks that each of FILES (executables) imports only DLLs that every
# Windows has: no C or C++ runtime, no thread library, nothing to ship.
#   cmake -DOBJDUMP=... -DFILES=a.exe;b.exe -P imports.cmake
set(allowed kernel32.dll user32.dll gdi32.dll winmm.dll winspool.drv advapi32.dll shell32.dll
    comctl32.dll comdlg32.dll ole32.dll oleaut32.dll oleacc.dll msvcrt.dll)
# msvcrt.dll is part of Windows itself (the mingw-w64 C runtime calls it);
# the ones that must not appear are libstdc++, libgcc and libwinpthread.
foreach(file IN LISTS FILES)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${file}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
  if(NOT names)
    message(FATAL_ERROR "${file}: no imports found (not a Windows executable?)")
  endif()
  foreach(entry IN LISTS names)
    string(REPLACE "DLL Name: " "" dll "${entry}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST allowed)
      message(FATAL_ERROR "${file} imports ${dll}, which Windows does not have")
    endif()
    message(STATUS "${file}: ${dll}")
  endforeach()
endforeach()
