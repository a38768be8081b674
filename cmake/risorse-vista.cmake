# Writes the header that carries the scenario page's style sheet and script
# into the page writer, each with its SHA-256 in base64 as a
# Content-Security-Policy names it. The script is written in parts, one file
# for each (src/drawing/vista/NN_name.js), joined in the order of their names
# into the page's one inline script: one closure in strict mode, whose scope
# they share, so that a later part uses what an earlier one declares. The hash
# is of the joined script, the bytes the page holds; the lines that are
# comments alone stay in the sources and out of the page. The texts are held to
# ASCII and cut into literals of a size every compiler takes; a text that could
# end its element early is refused, and so is a part that opens without a line
# saying what it holds, declares with `var`, keeps a variable of its own
# outside the page's state record (a `let` at the top of a part), or declares
# at its top a function another part declares (in the one scope the later
# would silently stand for both).
#   cmake -DSTILE=vista.css -DMODULI="vista/10_a.js;vista/20_b.js" -DUSCITA=risorse_vista.h -P risorse-vista.cmake

# Base64 of the bytes a string of hexadecimal digits spells.
function(base64_da_esadecimale esadecimale uscita)
  set(alfabeto "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${esadecimale}" n)
  set(risultato "")
  set(i 0)
  while(i LESS n)
    math(EXPR resto "${n} - ${i}")
    if(resto GREATER 6)
      set(resto 6)
    endif()
    string(SUBSTRING "${esadecimale}" ${i} ${resto} gruppo)
    math(EXPR byte "${resto} / 2")
    while(resto LESS 6)
      string(APPEND gruppo "0")
      math(EXPR resto "${resto} + 1")
    endwhile()
    math(EXPR valore "0x${gruppo}")
    set(quattro "")
    foreach(spostamento 18 12 6 0)
      math(EXPR sei "(${valore} >> ${spostamento}) & 63")
      string(SUBSTRING "${alfabeto}" ${sei} 1 carattere)
      string(APPEND quattro "${carattere}")
    endforeach()
    if(byte EQUAL 1)
      string(SUBSTRING "${quattro}" 0 2 quattro)
      string(APPEND quattro "==")
    elseif(byte EQUAL 2)
      string(SUBSTRING "${quattro}" 0 3 quattro)
      string(APPEND quattro "=")
    endif()
    string(APPEND risultato "${quattro}")
    math(EXPR i "${i} + 6")
  endwhile()
  set(${uscita} "${risultato}" PARENT_SCOPE)
endfunction()

# A text of the page as its element holds it: line ends as the compiler reads
# them, only ASCII, nothing that would end the element or its literal.
function(testo_pagina file uscita)
  file(READ "${file}" testo)
  string(REPLACE "\r" "" testo "${testo}")
  if(testo MATCHES "[^\t\n -~]")
    message(FATAL_ERROR "${file}: only ASCII may stand in the page's texts (write \\uXXXX in strings)")
  endif()
  string(TOLOWER "${testo}" minuscolo)
  if(minuscolo MATCHES "</(script|style)" OR minuscolo MATCHES "<!--" OR testo MATCHES "\\)vista\"")
    message(FATAL_ERROR "${file}: holds text that would end its element or its literal")
  endif()
  set(${uscita} "${testo}" PARENT_SCOPE)
endfunction()

# One part of the script, checked as a part.
function(parte_script file uscita)
  testo_pagina("${file}" testo)
  if(NOT testo MATCHES "^// ")
    message(FATAL_ERROR "${file}: a part of the script opens with a line saying what it holds")
  endif()
  if(testo MATCHES "(^|[\n\t ;{}(])var[ \t]+[A-Za-z_$]")
    message(FATAL_ERROR "${file}: declares with `var`; the script declares with `const` and `let`")
  endif()
  if(testo MATCHES "(^|\n)let[ \t]")
    message(FATAL_ERROR "${file}: keeps a variable of its own; what changes while the page is open belongs in `stato` (10_stato.js)")
  endif()
  set(${uscita} "${testo}" PARENT_SCOPE)
endfunction()

# The literals of one text and its hash, appended to `testo_header`.
function(risorsa testo nome)
  string(SHA256 esadecimale "${testo}")
  base64_da_esadecimale("${esadecimale}" base64)
  string(LENGTH "${testo}" n)
  set(parti "")
  set(i 0)
  while(i LESS n)
    string(SUBSTRING "${testo}" ${i} 16000 parte)
    string(APPEND parti "    R\"vista(${parte})vista\",\n")
    math(EXPR i "${i} + 16000")
  endwhile()
  string(APPEND testo_header "inline constexpr std::string_view parti_${nome}[] = {\n${parti}};\n")
  string(APPEND testo_header "inline constexpr std::string_view hash_${nome} = \"sha256-${base64}\";\n\n")
  set(testo_header "${testo_header}" PARENT_SCOPE)
endfunction()

testo_pagina("${STILE}" stile)
set(codice "(function () {\n'use strict';\n")
set(moduli ${MODULI})
list(SORT moduli)
set(funzioni "")
foreach(modulo ${moduli})
  parte_script("${modulo}" parte)
  string(REGEX MATCHALL "(^|\n)function [A-Za-z_$][A-Za-z0-9_$]*" dichiarate "${parte}")
  foreach(d ${dichiarate})
    string(REGEX REPLACE "^\n?function " "" d "${d}")
    list(FIND funzioni "${d}" gia)
    if(NOT gia EQUAL -1)
      message(FATAL_ERROR "${modulo}: declares the function ${d}, which an earlier part of the script declares already")
    endif()
    list(APPEND funzioni "${d}")
  endforeach()
  # The page carries the code and the name of each part; the comments stay in
  # the sources (a line that is a comment alone is left out, whole).
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" parte "\n${parte}")
  get_filename_component(nome "${modulo}" NAME)
  string(APPEND codice "\n// vista/${nome}${parte}")
endforeach()
string(APPEND codice "})();\n")

set(testo_header "// Written from src/drawing/vista.css and src/drawing/vista/*.js by cmake/risorse-vista.cmake: do not edit.\n#pragma once\n\n#include <string_view>\n\n")
risorsa("${stile}" stile_vista)
risorsa("${codice}" codice_vista)
file(WRITE "${USCITA}.nuovo" "${testo_header}")
file(COPY_FILE "${USCITA}.nuovo" "${USCITA}" ONLY_IF_DIFFERENT)
file(REMOVE "${USCITA}.nuovo")
