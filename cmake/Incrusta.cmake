# Embeds every file under a folder into the program as a byte array, reachable by its relative
# path through platform/recursos.h (ObtenRecursoIncorporado). No Qt resource system, so the logic
# folders can read the built-in texts without Qt.
function(orbel_incrusta_recursos salida carpeta)
  file(GLOB_RECURSE ficheros CONFIGURE_DEPENDS RELATIVE ${carpeta} ${carpeta}/*)
  list(FILTER ficheros EXCLUDE REGEX "(^|/)README")
  set(generados)
  set(indice "")
  set(n 0)
  foreach(f IN LISTS ficheros)
    set(cpp ${CMAKE_BINARY_DIR}/recursos/recurso_${n}.cpp)
    add_custom_command(OUTPUT ${cpp}
      COMMAND ${CMAKE_COMMAND} -DENTRADA=${carpeta}/${f} -DSALIDA=${cpp} -DSIMBOLO=orbel_recurso_${n}
              -P ${CMAKE_SOURCE_DIR}/cmake/GeneraRecurso.cmake
      DEPENDS ${carpeta}/${f} ${CMAKE_SOURCE_DIR}/cmake/GeneraRecurso.cmake
      VERBATIM)
    list(APPEND generados ${cpp})
    string(APPEND indice "extern const unsigned char orbel_recurso_${n}[]; extern const unsigned long orbel_recurso_${n}_tam;\n")
    math(EXPR n "${n} + 1")
  endforeach()
  string(APPEND indice "struct RecursoIncorporadoEntrada { const char *nombre; const unsigned char *datos; const unsigned long *tam; };\n")
  string(APPEND indice "extern const RecursoIncorporadoEntrada orbel_indice_recursos[] = {\n")
  set(i 0)
  foreach(f IN LISTS ficheros)
    string(APPEND indice "  {\"${f}\", orbel_recurso_${i}, &orbel_recurso_${i}_tam},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  string(APPEND indice "  {nullptr, nullptr, nullptr}};\n")
  set(indice_cpp ${CMAKE_BINARY_DIR}/recursos/indice_recursos.cpp)
  file(CONFIGURE OUTPUT ${indice_cpp} CONTENT "${indice}")
  list(APPEND generados ${indice_cpp})
  set(${salida} ${generados} PARENT_SCOPE)
endfunction()
