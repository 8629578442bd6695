# Copies the companion's two files into the 64-bit program folder when the
# 32-bit build has made them; a package without them serves 64-bit programs.
#   cmake -DFROM=<dist/companion> -DTO=<program folder> -P CopyCompanion.cmake
foreach(name TrevixH32.exe TrevixH32.dll)
  if(EXISTS ${FROM}/${name})
    file(COPY ${FROM}/${name} DESTINATION ${TO})
  else()
    message(WARNING "no ${FROM}/${name}: the 64-bit package will not serve 32-bit programs")
  endif()
endforeach()
