# The resources of a Windows program: its manifest, the file properties
# Windows shows (product, version x.y.z.0, description, file name) and, when
# one is given, its icon; written from the project's version at configure time
# and compiled by windres.
enable_language(RC)

set(versione_file ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," versione_virgole ${versione_file})

# risorse_windows(PROGRAM DESCRIPTION [ICON])
function(risorse_windows nome_programma descrizione_programma)
  set(generati ${CMAKE_BINARY_DIR}/generati)
  set(manifesto ${generati}/${nome_programma}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/programs/windows/programma.manifest ${manifesto} @ONLY)
  set(riga_icona "")
  set(dipendenze ${manifesto})
  if(ARGC GREATER 2)
    set(riga_icona "1 ICON \"${ARGV2}\"")
    list(APPEND dipendenze ${ARGV2})
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/programs/windows/risorse.rc.in ${generati}/${nome_programma}.rc @ONLY)
  target_sources(${nome_programma} PRIVATE ${generati}/${nome_programma}.rc)
  # windres reads the manifest and the icon: a change to either rebuilds.
  set_source_files_properties(${generati}/${nome_programma}.rc PROPERTIES OBJECT_DEPENDS "${dipendenze}")
endfunction()
