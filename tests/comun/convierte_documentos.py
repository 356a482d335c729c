#!/usr/bin/python3
# Converts documents through a LibreOffice already running and listening on a pipe (started by the
# test program, see conversion_documentos.cpp): a conversion then costs the load and the export of
# the document, not a start of the whole office.
#
#   convierte_documentos.py <pipe> <office pid> <format> <output folder> <document>...
#
# <format> is what LibreOffice's --convert-to takes: "pdf", or "<extension>:<filter>[:<options>]".
# Exit status: 0 converted; 3 no Python bridge to LibreOffice here (the caller converts otherwise);
# 4 the office never answered on its pipe or stopped meanwhile; 1 a document failed to convert.
import os
import sys
import time

try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
except ImportError:
    sys.exit(3)


def propiedad(nombre, valor):
    p = PropertyValue()
    p.Name = nombre
    p.Value = valor
    return p


def vivo(pid):
    try:
        os.kill(pid, 0)
        return True
    except OSError:
        return False


def conecta(tubo, pid, espera):
    local = uno.getComponentContext()
    resolutor = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    limite = time.monotonic() + espera
    while True:
        try:
            return resolutor.resolve(f"uno:pipe,name={tubo};urp;StarOffice.ComponentContext")
        except NoConnectException:
            if time.monotonic() > limite or not vivo(pid):
                sys.exit(4)
            time.sleep(0.1)


def main():
    tubo, pid, formato, carpeta, *documentos = sys.argv[1:]
    partes = formato.split(":", 2)
    extension = partes[0]
    filtro = partes[1] if len(partes) > 1 else {"pdf": "writer_pdf_Export"}.get(extension)
    opciones = partes[2] if len(partes) > 2 else None
    if not filtro:
        print(f"no filter known for {formato}", file=sys.stderr)
        sys.exit(1)
    contexto = conecta(tubo, int(pid), float(os.environ.get("ORBEL_ESPERA_OFICINA", 180)))
    escritorio = contexto.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", contexto)
    guardar = [propiedad("FilterName", filtro), propiedad("Overwrite", True)]
    if opciones:
        guardar.append(propiedad("FilterOptions", opciones))
    for documento in documentos:
        origen = os.path.abspath(documento)
        destino = os.path.join(os.path.abspath(carpeta), os.path.splitext(os.path.basename(origen))[0] + "." + extension)
        doc = escritorio.loadComponentFromURL(uno.systemPathToFileUrl(origen), "_blank", 0,
                                              (propiedad("Hidden", True), propiedad("ReadOnly", True)))
        if doc is None:
            print(f"LibreOffice did not open {origen}", file=sys.stderr)
            sys.exit(1)
        try:
            doc.storeToURL(uno.systemPathToFileUrl(destino), tuple(guardar))
        finally:
            doc.close(True)
        print(f"convert {origen} -> {destino}")


if __name__ == "__main__":
    main()
