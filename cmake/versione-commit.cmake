# Writes the header that names the commit the programs are built from (empty
# outside a git checkout); the file is left alone when the commit is the same,
# so that nothing is rebuilt for it.
execute_process(COMMAND git -C "${SORGENTI}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE esito ERROR_QUIET)
if(NOT esito EQUAL 0)
  set(commit "")
endif()
execute_process(COMMAND git -C "${SORGENTI}" status --porcelain --untracked-files=no
                OUTPUT_VARIABLE modifiche OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE esito ERROR_QUIET)
if(commit AND esito EQUAL 0 AND NOT modifiche STREQUAL "")
  string(APPEND commit "-modified")
endif()
file(CONFIGURE OUTPUT "${USCITA}"
     CONTENT "// The commit the programs are built from; empty outside a git checkout.\n#pragma once\n#define VALMORANA_COMMIT \"${commit}\"\n"
     @ONLY)
