# The logic folders reach the machine only through platform/: no Qt header in them, and no header
# of the user-interface folders either (those call down into the logic, never the other way).
include(${CMAKE_CURRENT_LIST_DIR}/comprobacion_fuentes.cmake)
set(malos "")
fuentes_carpetas(fuentes core database calculation rtf dxf)
foreach(f IN LISTS fuentes)
  file(STRINGS ${f} lineas REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]+|Qt[A-Za-z]*/)")
  if(lineas)
    list(APPEND malos "${f}: ${lineas}")
  endif()
  file(STRINGS ${f} lineas
       REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](\\.\\./)*(interfaz|planeditor|shell|products_ui|objectives_ui|report)/")
  if(lineas)
    list(APPEND malos "${f}: ${lineas}")
  endif()
endforeach()
falla_si_hay("${malos}" "Qt or user-interface headers in the logic folders")
