# What the source checks run as scripts share: the sources of some folders of the tree, and the
# failure that lists the offending ones.

# The .cpp and .h files below each folder of RAIZ, into the variable `salida`.
function(fuentes_carpetas salida)
  set(fuentes "")
  foreach(carpeta IN LISTS ARGN)
    file(GLOB_RECURSE encontradas ${RAIZ}/${carpeta}/*.cpp ${RAIZ}/${carpeta}/*.h)
    list(APPEND fuentes ${encontradas})
  endforeach()
  set(${salida} "${fuentes}" PARENT_SCOPE)
endfunction()

# Stops the check with the message and one offending entry a line when the list is not empty.
function(falla_si_hay malos mensaje)
  if(malos)
    string(REPLACE ";" "\n" malos "${malos}")
    message(FATAL_ERROR "${mensaje}:\n${malos}")
  endif()
endfunction()
