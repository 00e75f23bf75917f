cmake_minimum_required(VERSION 3.25)
# Writes a man page from its template and the program's own usage (PROGRAM --help), so the page
# lists exactly the commands the program knows.
#   -DPROGRAM=<exe> -DTEMPLATE=<x.1.in> -DOUT=<x.1> -DVERSION=<v> -DDATE=<yyyy-mm-dd>
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE usage RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR usage STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --help gave no usage (${rc})")
endif()
string(REGEX REPLACE "\n$" "" usage "${usage}")
# Troff: backslashes and minus signs escaped, a line never starts a request.
string(REPLACE "\\" "\\e" usage "${usage}")
string(REPLACE "-" "\\-" usage "${usage}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" usage "${usage}")
set(USAGE "${usage}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
