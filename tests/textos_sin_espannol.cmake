# Every text a user reads comes from the string table (TextoCadena) or from the named texts
# (TextoNombrado, or the stair editor's QN over it), so that the language module translates it. A
# Spanish string literal anywhere else stays Spanish in every language: this check fails on one.
# A literal counts as Spanish when it holds a letter or sign only Spanish uses among ours, or one of
# its small words between blanks. The Spanish wording given to a named text is where Spanish belongs
# and is not looked at; comments are not either.
include(${CMAKE_CURRENT_LIST_DIR}/comprobacion_fuentes.cmake)
string(REPLACE "," ";" carpetas "${CARPETAS}")
fuentes_carpetas(fuentes ${carpetas})

# The Spanish literals no user reads as a message, each matched against "<file>: <line>" with the
# reason.
set(exentas
  # Each language's own name, shown in its own language in the languages menu.
  "^core/idioma\\.cpp: .*\"Español\""
  # The built-in currency names, which the language module's currency strings replace.
  "^core/tabla_monedas\\.cpp: "
  # The DXF parser's trace, written to stdout for the developer.
  "^dxf/parser_dxf\\.cpp: .*Traza\\("
  # The sample notes page, which no command writes.
  "^rtf/informe_rtf_adicional\\.cpp: .*\"Texto en la "
  # The database layer's diagnostics (SQLite and dBASE failures), below the string table: they
  # name the failed step after the translated message of the operation that failed.
  "ErrorBaseDatos\\(|Falla\\(bd, rc|return Error\\(error, |\"no se puede crear \"")

set(espannol "(á|é|í|ó|ú|ñ|Á|É|Í|Ó|Ú|Ñ|¿|¡)")
set(palabras "(de|del|la|las|los|el|que|por|para|una|un|se|es|en|con|al|De|Del|La|Las|Los|El|Que|Por|Para|Una|Un|\
Se|Es|Con|Al|DE|DEL|LA|LAS|LOS|EL|QUE|POR|PARA|UNA|UN|SE|ES|CON|AL)")
set(literal "\"([^\"\\\\]|\\\\.)*\"")

set(malos "")
foreach(f IN LISTS fuentes)
  file(RELATIVE_PATH ruta ${RAIZ} ${f})
  file(READ ${f} texto)
  # The text is cut into a list of lines below: list separators and brackets are neutralised first.
  string(REPLACE ";" "," texto "${texto}")
  string(REPLACE "[" "(" texto "${texto}")
  string(REPLACE "]" ")" texto "${texto}")
  # A character literal of a double quote would open a string.
  string(REPLACE "'\"'" "'q'" texto "${texto}")
  string(REPLACE "'\\\"'" "'q'" texto "${texto}")
  # The named texts with their Spanish wording, over as many lines as they take.
  string(REGEX REPLACE "(TextoNombrado|QN)\\([ \t\r\n]*\"[A-Za-z0-9_]+\",[ \t\r\n]*(${literal}[ \t\r\n]*)+\\)"
         "TN()" texto "${texto}")
  string(REPLACE "\n" ";" lineas "${texto}")
  foreach(linea IN LISTS lineas)
    if(linea MATCHES "^[ \t]*(//|/\\*|\\*)" OR NOT linea MATCHES "\"")
      continue()
    endif()
    # The literals before a trailing comment: the comment starts at the first // outside them.
    string(REGEX MATCHALL "${literal}" literales "${linea}")
    string(REGEX REPLACE "${literal}" "\"\"" vacia "${linea}")
    string(FIND "${vacia}" "//" comentario)
    if(comentario GREATER -1)
      string(SUBSTRING "${vacia}" 0 ${comentario} codigo)
      string(REGEX MATCHALL "\"\"" antes "${codigo}")
      list(LENGTH antes cuantos)
      list(SUBLIST literales 0 ${cuantos} literales)
    endif()
    foreach(l IN LISTS literales)
      if(l MATCHES "${espannol}" OR l MATCHES "[ \"]${palabras} " OR l MATCHES " ${palabras}\"")
        set(entrada "${ruta}: ${linea}")
        set(exenta FALSE)
        foreach(e IN LISTS exentas)
          if(entrada MATCHES "${e}")
            set(exenta TRUE)
            break()
          endif()
        endforeach()
        if(NOT exenta)
          string(STRIP "${entrada}" entrada)
          list(APPEND malos "${entrada}")
        endif()
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
falla_si_hay("${malos}" "Spanish literals shown to the user outside the string table and the named texts \
(give each a name in TextoNombrado and its English in languages/orbel_en.lng)")
