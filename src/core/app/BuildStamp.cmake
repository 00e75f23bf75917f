# Writes the program's version and the day it was built, read by ProgramVersion. Run at every
# build: -DVERSION=<project version> -DOUT=<file>. The file changes (and one source is compiled
# again) only when the version or the day does. SOURCE_DATE_EPOCH, when set, is the build day.
string(TIMESTAMP day "%Y-%m-%d" UTC)
set(text "// Made at build time.\n")
string(APPEND text "static const char programVersionNumber[] = \"${VERSION}\";\n")
string(APPEND text "static const char programBuildDay[] = \"${day}\";\n")
set(old "")
if(EXISTS ${OUT})
    file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUT} "${text}")
endif()
