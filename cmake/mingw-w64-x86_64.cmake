# Cross-building the native Windows program with Debian's mingw-w64
# compilers, the posix-thread variant (std::thread and std::mutex need it).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The C and C++ runtimes are linked statically, so the executables import
# Windows' own DLLs only; the Win32 backends are chosen.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TALLIVAR_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TALLIVAR_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALLIVAR_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TALLIVAR_MINGW}-windres)

# Headers and libraries come from the cross sysroot only; programs run
# during the build (code generators, the test emulator) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TALLIVAR_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread inside the executable: nothing to ship
# beside it. No link time in the PE header (the linker would write the
# time of the build, or SOURCE_DATE_EPOCH), so a build's bytes depend on
# its sources only.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")

set(TALLIVAR_BACKEND "win32" CACHE STRING "The platform backends: qt-posix or win32")
