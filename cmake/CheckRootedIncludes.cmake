# Fails when a source under src/ includes a header by a relative path ("../sim/..."): such an
# include would step around the layer views that keep each layer from seeing those above it.
#   cmake -DSOURCES=<list> -DSTAMP=<file> -P CheckRootedIncludes.cmake
set(bad)
foreach(f ${SOURCES})
  file(STRINGS ${f} relative REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\\.\\./")
  if(relative)
    list(APPEND bad "${f}: ${relative}")
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "include headers from src/ (\"game/...\"), not by a relative path:\n  ${text}")
endif()
file(TOUCH ${STAMP})
