# The user interface runs in one direction: interfaz/ (what every window stands on) includes no
# window folder; the windows' folders include interfaz/ and the logic, never shell/; shell/ (the
# program's top) is included by nothing of the library but itself (its main.cpp is the program).
# Run by the build before the library compiles (cmake -DRAIZ=<source folder> -P this file), and
# by the tests; a wrong include stops both, naming the file and the line.
include(${RAIZ}/tests/comprobacion_fuentes.cmake)

set(ventanas planeditor products_ui objectives_ui report)
set(malos "")
# Every include in the sources of `carpetas` of a folder in `destinos`, onto `malos`.
function(anota_inclusiones carpetas destinos)
  fuentes_carpetas(fuentes ${carpetas})
  list(JOIN destinos "|" destinos)
  foreach(f IN LISTS fuentes)
    file(STRINGS ${f} lineas REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](\\.\\./)*(${destinos})/")
    if(lineas)
      list(APPEND malos "${f}: ${lineas}")
    endif()
  endforeach()
  set(malos "${malos}" PARENT_SCOPE)
endfunction()
# Nothing of the library below the program's top includes it; the base includes no window.
anota_inclusiones("platform;core;database;calculation;interfaz;${ventanas};rtf;dxf" shell)
anota_inclusiones(interfaz "${ventanas}")
falla_si_hay("${malos}" "Includes against the user interface's layering (interfaz below the windows, shell on top)")
