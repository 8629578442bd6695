# Cross toolchain: 64-bit Windows (XP x64 and Server 2003 x64).
set(TRV_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
