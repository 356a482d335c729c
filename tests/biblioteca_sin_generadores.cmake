# The program's library holds no generators of sample or invalid files: those belong to tools/
# (when the build runs them) or to tests/ (when only the tests use them).
include(${CMAKE_CURRENT_LIST_DIR}/comprobacion_fuentes.cmake)
set(malos "")
string(REPLACE "," ";" carpetas "${CARPETAS}")
fuentes_carpetas(fuentes ${carpetas})
foreach(f IN LISTS fuentes)
  get_filename_component(nombre ${f} NAME)
  string(TOLOWER "${nombre}" nombre)
  if(nombre MATCHES "muestra|ejemplo|invalid|^genera")
    list(APPEND malos "${f}")
  endif()
endforeach()
falla_si_hay("${malos}" "Sample or invalid-file generators in the library's folders")
