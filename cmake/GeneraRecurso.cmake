# cmake -DENTRADA=file -DSALIDA=out.cpp -DSIMBOLO=name -P GeneraRecurso.cmake
file(READ ${ENTRADA} hex HEX)
string(LENGTH "${hex}" largo)
math(EXPR tam "${largo} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${SALIDA} "extern const unsigned char ${SIMBOLO}[] = {\n${bytes}0x00};\nextern const unsigned long ${SIMBOLO}_tam = ${tam};\n")
