#!/usr/bin/python3
"""The real program, started as a user starts it, under an X server (xvfb-run -a).

Every folder the program reads or writes (XDG_DATA_HOME, ORBEL_COMMON_DIR, XDG_DOCUMENTS_DIR,
TMPDIR, HOME, XDG_RUNTIME_DIR) lies in a temporary directory, with the stand-in catalogue installed
there by its own set-up run. xdotool finds the main window; the window is closed as the desktop's
close box closes it (WM_DELETE_WINDOW), answering the save question if one is asked; the process
must end with code 0, release its instance lock and remove its working folder. A second start
meanwhile must say "Orbel ya está en ejecución" and end with 0. SIGTERM must end it the same way.
The program writes every message box to stderr (ORBEL_CAJAS_STDERR=1).

Usage: prueba_programa.py <build folder> [scenario …]   (it starts its own xvfb-run; 77 = skipped: no xvfb-run or
xdotool, unless ORBEL_EXIGE_HERRAMIENTAS=1 makes that a failure)
"""
import contextlib
import ctypes
import fcntl
import json
import math
import os
import re
import shutil
import signal
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

def factor_esperas():
    """How many times longer every time-out of the run is: ORBEL_FACTOR_ESPERAS, which the test run
    sets so that a machine busy with other work fails no scenario (the program reads it too, for its
    own waits on the catalogue program), when it holds a whole number from 1 to 1000; else 1."""
    valor = os.environ.get("ORBEL_FACTOR_ESPERAS", "")
    return int(valor) if re.fullmatch(r"[0-9]{1,4}", valor) and 1 <= int(valor) <= 1000 else 1


FACTOR = factor_esperas()
# Seconds; a sanitizer build starts slowly.
ESPERA = int(os.environ.get("ESPERA_DEPURA", 180)) * FACTOR


class Fallo(Exception):
    pass


def comprueba(condicion, texto):
    if not condicion:
        raise Fallo(texto)


def xdotool(*args):
    r = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    return r.stdout.split()


def ventanas(pid, nombre=""):
    """The process's visible windows whose title matches the pattern. xdotool takes a window that
    meets any one of its conditions unless told --all: without it, every window of the display with
    a matching title would come back too, another program's included."""
    return xdotool("search", "--all", "--onlyvisible", "--pid", str(pid), "--name", nombre)


def fin_salida(proceso, lineas=15):
    """The last lines the program wrote to stderr, when they were kept, to say why it ended."""
    salida = getattr(proceso, "salida", None)
    if salida is None:
        return ""
    salida.seek(0)
    texto = salida.read().strip().splitlines()[-lineas:]
    return ("; its last output:\n    " + "\n    ".join(texto)) if texto else "; it wrote nothing to stderr"


def espera_ventana(proceso, nombre):
    fin = time.time() + ESPERA
    while time.time() < fin:
        if proceso.poll() is not None:
            raise Fallo(f"the program ended ({proceso.returncode}) before showing '{nombre}'" + fin_salida(proceso))
        v = ventanas(proceso.pid, nombre)
        if v:
            return v[0]
        time.sleep(0.2)
    raise Fallo(f"no window '{nombre}' within {ESPERA} s")


def hilos_en_marcha(pid):
    """How many of the process's threads run or wait for a core (state R); None once it has ended."""
    try:
        tareas = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return None
    n = 0
    for t in tareas:
        try:
            with open(f"/proc/{pid}/task/{t}/stat") as f:
                n += f.read().rsplit(")", 1)[1].split()[0] == "R"
        except (OSError, IndexError):
            pass  # a thread that has just ended
    return n


def servidor_x():
    """The X server the scenarios run on: the Xvfb that xvfb-run started beside this process."""
    padre = os.getppid()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as f:
                nombre, resto = f.read().rsplit(")", 1)
            if nombre.endswith("(Xvfb") and int(resto.split()[1]) == padre:
                return int(pid)
        except (OSError, IndexError, ValueError):
            pass
    return None


_SERVIDOR_X = []


def espera_quieto(pid=None, ventana=None):
    """Waits until the program (by its process, or by one of its windows) and the X server have
    done what they were given: none of their threads running or waiting for a core in two looks
    0.1 s apart. Where an idle machine has done it in a moment, a busy one may not yet have given
    them a core: this waits for that, where a fixed pause would run out. Never fails: after 5 s
    (times the run's factor) of a program that keeps working, the scenario goes on as before."""
    if pid is None and ventana is not None:
        r = xdotool("getwindowpid", ventana)
        pid = int(r[0]) if r and r[0].isdigit() else None
    if not _SERVIDOR_X:
        _SERVIDOR_X.append(servidor_x())
    procesos = [q for q in (pid, _SERVIDOR_X[0]) if q]
    fin = time.time() + 5 * FACTOR
    quietas = 0
    while quietas < 2 and time.time() < fin:
        quietas = quietas + 1 if not any(hilos_en_marcha(q) for q in procesos) else 0
        time.sleep(0.1)


def pulsa(ventana, *teclas):
    subprocess.run(["xdotool", "windowfocus", "--sync", ventana, "key", *teclas], capture_output=True)


def quieto(pid):
    """Whether the program and the X server come to rest within 5 s (times the run's factor)."""
    if not _SERVIDOR_X:
        _SERVIDOR_X.append(servidor_x())
    procesos = [q for q in (pid, _SERVIDOR_X[0]) if q]
    fin = time.time() + 5 * FACTOR
    quietas = 0
    while time.time() < fin:
        quietas = quietas + 1 if not any(hilos_en_marcha(q) for q in procesos) else 0
        if quietas == 2:
            return True
        time.sleep(0.1)
    return False


def pulsa_hasta_cerrar(p, dialogo, tecla):
    """A key that closes a dialog (its default button): a loaded machine may lose it, which left
    the scenario waiting its whole time-out for what the dialog starts. When the program and the X
    server are at rest and the dialog still shows, the key was lost: it is pressed again, a few
    times at most. A dialog still there while the program works is left to it."""
    for _ in range(3):
        pulsa(dialogo, tecla)
        time.sleep(1)
        if dialogo not in ventanas(p.pid) or not quieto(p.pid) or dialogo not in ventanas(p.pid):
            return


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class _XErrorEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("display", ctypes.c_void_p), ("resourceid", ctypes.c_ulong),
                ("serial", ctypes.c_ulong), ("error_code", ctypes.c_ubyte), ("request_code", ctypes.c_ubyte),
                ("minor_code", ctypes.c_ubyte)]


# Xlib's own handler of an X error ends the process: a window gone by the time a request reaches
# the server would end the whole scenario run without a word and without its retry. The errors are noted here instead, for the caller to report.
_errores_x = []
_TipoManejadorX = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(_XErrorEvent))
_manejador_x = _TipoManejadorX(
    lambda pantalla, error: _errores_x.append((error.contents.error_code, error.contents.request_code,
                                               hex(error.contents.resourceid))) or 0)


def biblioteca_x11():
    """Xlib with the types of the calls every use of it makes: opening and closing the display,
    atoms, flushing, and X errors noted in _errores_x instead of ending the process."""
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XSetErrorHandler.restype = ctypes.c_void_p
    x.XSetErrorHandler.argtypes = [_TipoManejadorX]
    x.XSetErrorHandler(_manejador_x)
    return x


def abre_pantalla(x):
    d = x.XOpenDisplay(None)
    comprueba(d, "cannot open the display")
    return d


def cierra_ventana(ventana):
    """What the desktop's close box sends: WM_PROTOCOLS / WM_DELETE_WINDOW."""
    x = biblioteca_x11()
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_XEvent)]
    d = abre_pantalla(x)
    e = _XEvent()
    e.xclient.type = 33  # ClientMessage
    e.xclient.window = int(ventana)
    e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
    e.xclient.format = 32
    e.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
    e.xclient.data[1] = 0  # CurrentTime
    _errores_x.clear()
    x.XSendEvent(d, int(ventana), 0, 0, ctypes.byref(e))
    x.XSync(d, 0)
    x.XCloseDisplay(d)
    comprueba(not _errores_x, f"the window {ventana} to close was gone (X errors: code, request, id {_errores_x})")


class _XSelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class _XEventoSeleccion(ctypes.Union):
    _fields_ = [("xselection", _XSelectionEvent), ("pad", ctypes.c_long * 24)]


def lee_portapapeles():
    """The text on the clipboard (what a user pastes after Ctrl+C), asked of its owner as UTF-8;
    None when nobody holds it."""
    x = biblioteca_x11()
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x.XConvertSelection.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_ulong]
    x.XCheckTypedWindowEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                         ctypes.POINTER(_XEventoSeleccion)]
    x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                     ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    d = abre_pantalla(x)
    try:
        w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0)
        propiedad = x.XInternAtom(d, b"ORBEL_PORTAPAPELES", 0)
        x.XConvertSelection(d, x.XInternAtom(d, b"CLIPBOARD", 0), x.XInternAtom(d, b"UTF8_STRING", 0), propiedad,
                            w, 0)
        x.XFlush(d)
        evento = _XEventoSeleccion()
        fin = time.time() + 10 * FACTOR
        while not x.XCheckTypedWindowEvent(d, w, 31, ctypes.byref(evento)):  # SelectionNotify
            comprueba(time.time() < fin, "the clipboard's owner did not answer")
            time.sleep(0.05)
        if evento.xselection.property == 0:
            return None
        tipo, formato, n, resto, datos = (ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(),
                                          ctypes.c_void_p())
        x.XGetWindowProperty(d, w, propiedad, 0, 4096, 1, 0, ctypes.byref(tipo), ctypes.byref(formato),
                             ctypes.byref(n), ctypes.byref(resto), ctypes.byref(datos))
        if not datos.value:
            return None
        contenido = ctypes.string_at(datos.value, n.value).decode("utf-8")
        x.XFree(datos)
        x.XDestroyWindow(d, w)
        return contenido
    finally:
        x.XCloseDisplay(d)


RAIZ_FUENTES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

def escribe_comprobado(ventana, valor, espera=0.3):
    """Types the value over the focused field of the window and reads it back through the clipboard
    (Ctrl+A, Ctrl+C), typing it again while the field does not hold it: a loaded machine may lose
    the first keys a new window gets."""
    leido = None
    for _ in range(5):
        subprocess.run(["xdotool", "windowfocus", "--sync", ventana, "key", "ctrl+a", "type", "--delay", "15", valor],
                       capture_output=True)
        time.sleep(espera)
        subprocess.run(["xdotool", "windowfocus", "--sync", ventana, "key", "ctrl+a", "ctrl+c"], capture_output=True)
        time.sleep(espera)
        leido = lee_portapapeles()
        if leido == valor:
            return
        time.sleep(1)
    raise Fallo(f"the field took {leido!r}, not {valor!r}")



def lee_tabla(ruta, seccion=None):
    """number -> text of the Spanish string table or of a language module's [cadenas] section."""
    tabla, dentro = {}, seccion is None
    with open(ruta, encoding="utf-8") as f:
        for linea in f:
            linea = linea.rstrip("\n")
            if linea.startswith("["):
                dentro = linea.strip() == seccion
                continue
            partes = linea.split("\t")
            if dentro and len(partes) >= 2 and partes[0].isdigit():
                tabla[int(partes[0])] = partes[1].replace('\\"', '"').replace("\\n", "\n")
    return tabla


TABLA_ES = lee_tabla(os.path.join(RAIZ_FUENTES, "resources", "textos", "cadenas-es.tsv"))
TABLA_EN = {**TABLA_ES, **lee_tabla(os.path.join(RAIZ_FUENTES, "languages", "orbel_en.lng"), "[cadenas]")}
IDIOMA = {"tabla": TABLA_ES}


def texto(numero):
    """A numbered text as the running program shows it in the scenario's language (window titles,
    buttons, document headings): scenarios name what they wait for by number, so that the same
    steps run in Spanish and in English."""
    return IDIOMA["tabla"][numero]


def texto_caja(titulo, numero):
    """How the program writes a message box to stderr: its title (a number or a text), then its
    text up to the first value put into it, line breaks written as "\\n"."""
    titulo = texto(titulo) if isinstance(titulo, int) else titulo
    return f"[caja] {titulo}: " + texto(numero).split("%s")[0].replace("\n", "\\n")


class Entorno:
    def __init__(self, build, idioma="ES"):
        self.build = build
        self.idioma = idioma
        IDIOMA["tabla"] = TABLA_EN if idioma == "EN" else TABLA_ES
        self.raiz = tempfile.mkdtemp(prefix="orbel-programa-")
        self.env = dict(os.environ)
        self.env.pop("QT_QPA_PLATFORM", None)
        carpetas = {"XDG_DATA_HOME": "datos", "ORBEL_COMMON_DIR": "comun", "XDG_DOCUMENTS_DIR": "documentos",
                    "TMPDIR": "tmp", "HOME": "casa", "XDG_RUNTIME_DIR": "run"}
        for variable, carpeta in carpetas.items():
            ruta = os.path.join(self.raiz, carpeta)
            os.makedirs(ruta, mode=0o700)
            self.env[variable] = ruta
        self.env["ORBEL_CAJAS_STDERR"] = "1"
        self.env.pop("ORBEL_DIR_PROGRAMA", None)
        self.trabajo = os.path.join(self.env["TMPDIR"], f"orbel-{os.getuid()}", "PROYTMP")
        # The instance lock lies beside the working folder, in the user's private temporary folder.
        self.bloqueo = os.path.join(self.env["TMPDIR"], f"orbel-{os.getuid()}", "MUTEX_ORBEL")
        self.proyectos = os.path.join(self.env["XDG_DOCUMENTS_DIR"], "Proyectos")
        # The plan list's "Nuevo" in the PROYECTO tab of the full-screen window (1280 x 800).
        self.boton_nuevo = (628, 566)
        os.makedirs(self.proyectos)
        self.instala_catalogo()

    def instala_catalogo(self):
        env = dict(self.env, QT_QPA_PLATFORM="offscreen")
        r = subprocess.run([os.path.join(self.build, "orbel-catalogo"), "REGISTRO"], env=env, timeout=ESPERA,
                           capture_output=True, text=True)
        comprueba(r.returncode == 0, f"the catalogue's set-up failed: {r.stderr}")
        ini = os.path.join(self.env["XDG_DATA_HOME"], "Travenio", "Orbel", "Orbel.ini")
        with open(ini, encoding="utf-8") as f:
            lineas = f.read().splitlines()
        i = lineas.index("[QORVE]")
        lineas.insert(i + 1, "DIRPROYECTOS=" + self.proyectos)
        lineas.insert(i + 1, "IDIOMA=" + self.idioma)
        with open(ini, "w", encoding="utf-8") as f:
            f.write("\n".join(lineas) + "\n")

    def arranca(self):
        salida = tempfile.TemporaryFile(mode="w+", dir=self.raiz)
        p = subprocess.Popen([os.path.join(self.build, "orbel")], env=self.env, stderr=salida,
                             stdout=subprocess.DEVNULL)
        p.salida = salida
        return p

    @staticmethod
    def lee_salida(p):
        p.salida.seek(0)
        return p.salida.read()

    def espera_fin(self, p, ventana_principal=None):
        """Waits for the end, answering No to a save question should one come up."""
        fin = time.time() + ESPERA
        while p.poll() is None:
            comprueba(time.time() < fin, "the program did not end")
            for v in ventanas(p.pid):
                if v != ventana_principal:
                    pulsa(v, "alt+n")
            time.sleep(0.3)
        return p.returncode

    def comprueba_limpio(self, que):
        comprueba(not os.path.exists(self.trabajo), f"{que}: the working folder {self.trabajo} is left")
        with open(self.bloqueo, "a") as f:
            try:
                fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
                fcntl.flock(f, fcntl.LOCK_UN)
            except BlockingIOError:
                raise Fallo(f"{que}: the instance lock is still held")

    def limpia(self):
        shutil.rmtree(self.raiz, ignore_errors=True)


def cierre_por_ventana(e):
    with programa(e) as p:
        principal = espera_ventana(p, "Orbel v")
        comprueba(os.path.isdir(e.trabajo), "no working folder while the program runs")

        # A second start while it runs.
        q = e.arranca()
        caja = espera_ventana(q, "Módulo de Ejecución")
        pulsa(caja, "Return")
        try:
            rc = q.wait(ESPERA)
        except subprocess.TimeoutExpired:
            q.kill()
            raise Fallo("the second instance did not end")
        texto = e.lee_salida(q)
        comprueba(rc == 0, f"the second instance ended with {rc}: {texto}")
        comprueba("[caja] Módulo de Ejecución: Orbel ya está en ejecución" in texto,
                  f"the second instance did not say it: {texto}")
        comprueba("[aviso]" in texto, "the second instance did not beep")
        comprueba(os.path.isdir(e.trabajo), "the second instance touched the working folder")

        cierra_ventana(principal)
        rc = e.espera_fin(p, principal)
        comprueba(rc == 0, f"closing the window ended with {rc}: {e.lee_salida(p)}")
        e.comprueba_limpio("closing the window")


def cierre_por_sigterm(e):
    with programa(e) as p:
        principal = espera_ventana(p, "Orbel v")
        p.send_signal(signal.SIGTERM)
        rc = e.espera_fin(p, principal)
        comprueba(rc == 0, f"SIGTERM ended it with {rc}: {e.lee_salida(p)}")
        e.comprueba_limpio("SIGTERM")


def cierre_pedido_durante_un_dialogo(e):
    """SIGTERM, as a logout sends it, while a command's dialog is open: a plan made (the project
    modified), Archivo > Guardar of the project never saved, whose folder chooser is up when the
    signal comes. The program goes on with the chooser; once the chooser is cancelled (Escape) and the
    save has ended, the close is served: the save question, No, and the program ends with 0 and
    leaves nothing behind."""
    with programa(e) as p:
        principal, conocidas = ventana_principal(p)
        crea_primer_plano(e, p, principal, conocidas)
        conocidas = set(ventanas(p.pid))
        menu_archivo(e, principal, 3)
        elector = espera_nueva_ventana(p, texto(449), conocidas)
        espera_quieto(p.pid)
        desde = len(e.lee_salida(p))
        p.send_signal(signal.SIGTERM)
        # The signal taken in (the loop reads it at once); the chooser is still there, the program too.
        espera_quieto(p.pid)
        comprueba(p.poll() is None, f"the program ended with its dialog open: {e.lee_salida(p)}")
        comprueba(elector in ventanas(p.pid), "the folder chooser went without the user")
        comprueba("[caja]" not in e.lee_salida(p)[desde:], f"a box came over the chooser: {e.lee_salida(p)[desde:]}")
        espera_cierre(p, elector, "the folder chooser", tecla="Escape")
        pregunta = texto_caja(8, 13)
        espera_texto(p, e, pregunta, "save question of the close asked during the dialog", desde)
        rc = e.espera_fin(p, principal)
        comprueba(rc == 0, f"the close asked during the dialog ended it with {rc}: {e.lee_salida(p)}")
        salida = e.lee_salida(p)[desde:]
        comprueba(salida.count(pregunta) == 1, f"the save question came {salida.count(pregunta)} times: {salida}")
        e.comprueba_limpio("the close asked during the dialog")


def texto_nombrado(nombre, espannol):
    """A named text as the running program shows it in the scenario's language: the Spanish wording
    the program gives, or the English module's text of that name."""
    if IDIOMA["tabla"] is TABLA_ES:
        return espannol
    dentro = False
    with open(os.path.join(RAIZ_FUENTES, "languages", "orbel_en.lng"), encoding="utf-8") as f:
        for linea in f:
            linea = linea.rstrip("\n")
            if linea.startswith("["):
                dentro = linea.strip() == "[textos]"
            elif dentro and linea.startswith(nombre + "\t"):
                return linea.split("\t", 1)[1].replace('\\"', '"').replace("\\n", "\n")
    raise Fallo(f"no text {nombre} in the English module")


class GestorSesion:
    """A real X session manager (xsm) on the scenario's X server, started with the scenario's own
    HOME, where it makes its ICE authority; its start-up file only writes down the address it gives
    its clients (SESSION_MANAGER), which the program is then started with. Its main window (two rows
    of two buttons) has Checkpoint, which saves the session and goes on, and Shutdown, whose menu's
    first item, With Checkpoint, saves the session and ends it. Each asks in a dialog of its own (the
    session's name, the first time; save type, interaction), whose first button, at its lower left
    corner, goes ahead. xsm writes the session file once every client has answered the request to
    save. Places are taken from the windows' sizes, which the fonts at hand decide."""

    NOMBRE = "orbel"

    def __init__(self, e):
        faltan = [p for p in ("xsm", "iceauth") if not shutil.which(p)]
        comprueba(not faltan, f"missing {', '.join(faltan)} (Debian's x11-session-utils, x11-xserver-utils)")
        self.casa = e.env["HOME"]
        direccion = os.path.join(e.raiz, "gestor-sesion")
        with open(os.path.join(self.casa, ".xsmstartup"), "w") as f:
            f.write(f"sh -c 'printf %s \"$SESSION_MANAGER\" > {direccion}'\n")
        self.sesion = os.path.join(self.casa, ".XSM-" + self.NOMBRE)
        self.nombrada = False
        self.proceso = subprocess.Popen(["xsm"], env=e.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        fin = time.time() + ESPERA
        while not (os.path.exists(direccion) and os.path.getsize(direccion)):
            comprueba(self.proceso.poll() is None, f"xsm ended ({self.proceso.returncode}) at its start")
            comprueba(time.time() < fin, f"xsm gave no address within {ESPERA} s")
            time.sleep(0.1)
        with open(direccion) as f:
            e.env["SESSION_MANAGER"] = f.read()
        self.ventana = self.espera_ventana("^xsm: ")

    def espera_ventana(self, nombre):
        fin = time.time() + ESPERA
        while True:
            v = xdotool("search", "--onlyvisible", "--name", nombre)
            if v:
                return v[0]
            comprueba(self.proceso.poll() is None, f"xsm ended ({self.proceso.returncode}) before '{nombre}'")
            comprueba(time.time() < fin, f"xsm showed no '{nombre}' within {ESPERA} s")
            time.sleep(0.2)

    @staticmethod
    def tamanno(ventana):
        valores = dict(l.split("=") for l in xdotool("getwindowgeometry", "--shell", ventana))
        return int(valores["WIDTH"]), int(valores["HEIGHT"])

    def boton(self, columna):
        """The pointer on a button of the main window's second row (0 Checkpoint, 1 Shutdown), over
        the program's window (without a window manager, the last one shown lies on top)."""
        subprocess.run(["xdotool", "windowraise", self.ventana], capture_output=True)
        time.sleep(0.2)
        ancho, alto = self.tamanno(self.ventana)
        subprocess.run(["xdotool", "mousemove", "--window", self.ventana, str(ancho * (1 + 2 * columna) // 4),
                        str(alto * 3 // 4)], capture_output=True)
        time.sleep(0.2)

    def adelante(self, nombre):
        """The first button of xsm's dialog of that name; the session named first, the first time."""
        dialogo = self.espera_ventana(f"^{nombre}$")
        time.sleep(0.3)
        ancho, alto = self.tamanno(dialogo)
        if not self.nombrada:
            # The keys to the dialog: the program, shown since xsm, may hold the keyboard's focus.
            subprocess.run(["xdotool", "windowfocus", "--sync", dialogo, "mousemove", "--window", dialogo,
                            str(ancho * 3 // 5), "15", "click", "1"], capture_output=True)
            time.sleep(0.2)
            subprocess.run(["xdotool", "type", self.NOMBRE], capture_output=True)
            self.nombrada = True
        if os.path.exists(self.sesion):
            os.remove(self.sesion)
        subprocess.run(["xdotool", "mousemove", "--window", dialogo, "30", str(alto - 13), "click", "1"],
                       capture_output=True)

    def checkpoint(self):
        self.boton(0)
        subprocess.run(["xdotool", "click", "1"], capture_output=True)
        self.adelante("Checkpoint")

    def shutdown(self):
        # A menu button: pressed, its menu comes below it; let go on the first item.
        self.boton(1)
        subprocess.run(["xdotool", "mousedown", "1"], capture_output=True)
        time.sleep(0.5)
        ancho, alto = self.tamanno(self.ventana)
        subprocess.run(["xdotool", "mousemove", "--window", self.ventana, str(ancho * 3 // 4), str(alto + 8)],
                       capture_output=True)
        time.sleep(0.3)
        subprocess.run(["xdotool", "mouseup", "1"], capture_output=True)
        self.adelante("Shutdown")

    def shutdown_inmediato(self):
        """Shutdown's second item, Immediately: the session ends without asking its clients to save
        (xsm sends them its end of the program alone). The button's menu is the window that shows
        when it is pressed; the pointer is let go on its lower half."""
        self.boton(1)
        antes = set(xdotool("search", "--onlyvisible", "--name", ""))
        subprocess.run(["xdotool", "mousedown", "1"], capture_output=True)
        fin = time.time() + ESPERA
        while True:
            nuevas = [v for v in xdotool("search", "--onlyvisible", "--name", "") if v not in antes]
            if nuevas:
                break
            comprueba(time.time() < fin, f"xsm showed no Shutdown menu within {ESPERA} s")
            time.sleep(0.1)
        time.sleep(0.3)
        ancho, alto = self.tamanno(nuevas[0])
        subprocess.run(["xdotool", "mousemove", "--window", nuevas[0], str(ancho // 2), str(alto * 3 // 4)],
                       capture_output=True)
        time.sleep(0.3)
        subprocess.run(["xdotool", "mouseup", "1"], capture_output=True)

    def espera_guardada(self, que):
        """Until xsm has written the session down: every client has answered."""
        fin = time.time() + ESPERA
        while not os.path.exists(self.sesion):
            comprueba(time.time() < fin, f"{que}: xsm did not save the session within {ESPERA} s")
            time.sleep(0.2)

    def termina(self):
        if self.proceso.poll() is None:
            self.proceso.kill()
        self.proceso.wait()


def checkpoint_de_un_gestor_de_sesion(e):
    """A real session manager's checkpoint (xsm's Checkpoint: the session saved, the user goes on)
    and then its end. The program keeps running after the checkpoint, with no change (no word) and
    with one (the session's save question, in words about saving, answered No). That No answers the
    checkpoint's question only: SIGTERM, SIGHUP and SIGINT then each ask the close's question
    (Cancel: the program goes on with its changes). In Spanish the session then ends (Shutdown, With
    Checkpoint): its save question once more (the project still modified), No, and the program ends
    with 0 without the close's question. In English a second checkpoint is answered No and the
    session ends without one (Shutdown, Immediately): the close's question, No, and the program ends
    with 0. Nothing is left behind."""
    def espera_pregunta(que, desde, caja_esperada=None, tecla="alt+n"):
        """The session's save question (or the box given), then No (or the key given); any other
        box fails at once."""
        buscada = caja_esperada or pregunta
        fin = time.time() + ESPERA
        while buscada not in e.lee_salida(p)[desde:]:
            salida = e.lee_salida(p)[desde:]
            comprueba(p.poll() is None, f"the program ended ({p.returncode}) before {que}: {salida}")
            comprueba("[caja]" not in salida, f"another box than {que}: {salida}")
            comprueba(time.time() < fin, f"no {que} within {ESPERA} s: {salida}")
            time.sleep(0.1)
        foto(f"checkpoint-pregunta-{e.idioma}")
        caja = espera_nueva_ventana(p, texto(8), conocidas | {principal})
        espera_cierre(p, caja, f"{que}", tecla=tecla)

    def checkpoint_con_no(que):
        desde = len(e.lee_salida(p))
        gestor.checkpoint()
        espera_pregunta(f"the session's save question at {que}", desde)
        gestor.espera_guardada(que)
        espera_quieto(p.pid)
        salida = e.lee_salida(p)[desde:]
        comprueba(p.poll() is None, f"{que} ended the program ({p.returncode}): {salida}")
        comprueba(principal in ventanas(p.pid), f"{que} closed the main window")
        comprueba(salida.count("[caja]") == 1 and cierre not in salida,
                  f"{que} asked other than the session's save question once: {salida}")

    def espera_fin(que, desde, cajas):
        """The program ends with 0 after `cajas` boxes, none more."""
        fin = time.time() + ESPERA
        while p.poll() is None:
            salida = e.lee_salida(p)[desde:]
            comprueba(salida.count("[caja]") == cajas, f"a box more at {que}: {salida}")
            comprueba(time.time() < fin, f"the program did not end at {que}: {salida}")
            time.sleep(0.1)
        rc = p.returncode
        salida = e.lee_salida(p)[desde:]
        comprueba(rc == 0, f"{que} ended it with {rc}: {salida}")
        return salida

    pregunta = f"[caja] {texto(8)}: " + texto_nombrado(
        "SESION_PIDE_GUARDAR", "La sesión del escritorio pide guardar el trabajo.\n").split("\n")[0]
    cierre = texto_caja(8, 13)
    gestor = GestorSesion(e)
    try:
        with programa(e) as p:
            principal, conocidas = ventana_principal(p)
            # Unchanged: the checkpoint passes without a word.
            desde = len(e.lee_salida(p))
            gestor.checkpoint()
            gestor.espera_guardada("the checkpoint with no change")
            espera_quieto(p.pid)
            comprueba(p.poll() is None, f"the checkpoint with no change ended the program ({p.returncode}): "
                      f"{e.lee_salida(p)[desde:]}")
            comprueba(principal in ventanas(p.pid), "the checkpoint with no change closed the main window")
            comprueba("[caja]" not in e.lee_salida(p)[desde:], f"a box at the checkpoint: {e.lee_salida(p)[desde:]}")

            # Changed: the session's question, No; the program goes on.
            crea_primer_plano(e, p, principal, conocidas)
            checkpoint_con_no("the checkpoint with a change")

            # The No answered the checkpoint only: each signal asks the close's question; Cancel.
            for sennal in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
                que = f"the close's question at {signal.Signals(sennal).name} after the checkpoint's No"
                desde = len(e.lee_salida(p))
                p.send_signal(sennal)
                espera_pregunta(que, desde, caja_esperada=cierre, tecla="Escape")
                espera_quieto(p.pid)
                salida = e.lee_salida(p)[desde:]
                comprueba(p.poll() is None, f"{que}: the program ended ({p.returncode}): {salida}")
                comprueba(principal in ventanas(p.pid), f"{que}: the main window closed")
                comprueba(salida.count("[caja]") == 1, f"{que}: other boxes: {salida}")

            desde = len(e.lee_salida(p))
            if e.idioma == "ES":
                # The session's end: one question, No, the end.
                gestor.shutdown()
                espera_pregunta("the session's save question at its end", desde)
                salida = espera_fin("the session's end", desde, 1)
                comprueba(cierre not in salida, f"the session's end asked other than its save question once: {salida}")
            else:
                # A checkpoint's No, then the session's end with no request to save: the close's question.
                checkpoint_con_no("a second checkpoint")
                desde = len(e.lee_salida(p))
                gestor.shutdown_inmediato()
                espera_pregunta("the close's question at the session's end without a checkpoint", desde,
                                caja_esperada=cierre)
                salida = espera_fin("the session's end without a checkpoint", desde, 1)
                comprueba(pregunta not in salida, f"the session's end without a checkpoint asked to save the session: {salida}")
            e.comprueba_limpio("the session's end")
    finally:
        gestor.termina()


def checkpoint_de_un_gestor_de_sesion_ingles(e):
    checkpoint_de_un_gestor_de_sesion(e)


checkpoint_de_un_gestor_de_sesion_ingles.__doc__ = checkpoint_de_un_gestor_de_sesion.__doc__
checkpoint_de_un_gestor_de_sesion_ingles.idioma = "EN"


class PantallaQueCorta:
    """A display of its own for the scenarios' X server that drops the first connection as soon as
    it accepts it, as a busy X server now and then does (the client then reads the end of the
    connection before any reply). It takes a free display number, holding its lock file as an X
    server does so that no other server takes it, and the real display's cookie. The first
    connection reaches its abstract socket, which then closes: the client's next connections find
    none there and go to the socket file, a link to the real server's."""

    def __init__(self, env):
        self.env, self.cortadas = env, 0
        real = env["DISPLAY"].split(":")[1].split(".")[0]
        self.escucha = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.numero = 700
        while True:
            try:
                fd = os.open(f"/tmp/.X{self.numero}-lock", os.O_CREAT | os.O_EXCL | os.O_WRONLY, 0o444)
            except FileExistsError:
                self.numero += 1
                continue
            os.write(fd, f"{os.getpid():10d}\n".encode())
            os.close(fd)
            try:
                self.escucha.bind(f"\0/tmp/.X11-unix/X{self.numero}")
                os.symlink(f"/tmp/.X11-unix/X{real}", f"/tmp/.X11-unix/X{self.numero}")
                break
            except OSError:
                os.unlink(f"/tmp/.X{self.numero}-lock")
                self.numero += 1
        self.escucha.listen(16)
        self.autorizacion = os.path.join(tempfile.mkdtemp(prefix="orbel-pantalla-"), "Xauthority")
        lista = subprocess.run(["xauth", "-f", env["XAUTHORITY"], "list", f":{real}"], capture_output=True,
                               text=True).stdout.split()
        comprueba(len(lista) >= 3, "no cookie for the real display")
        subprocess.run(["xauth", "-f", self.autorizacion, "add", f":{self.numero}", ".", lista[2]], check=True,
                       capture_output=True)
        self.antes = {v: env.get(v) for v in ("DISPLAY", "XAUTHORITY")}
        env["DISPLAY"], env["XAUTHORITY"] = f":{self.numero}", self.autorizacion
        self.hilo = threading.Thread(target=self._corta, daemon=True)
        self.hilo.start()

    def _corta(self):
        with contextlib.suppress(OSError):
            cliente, _ = self.escucha.accept()
            self.cortadas += 1
            cliente.close()
        self.escucha.close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        with contextlib.suppress(OSError):
            self.escucha.shutdown(socket.SHUT_RDWR)  # wakes an accept still waiting
        self.hilo.join()
        for variable, valor in self.antes.items():
            self.env[variable] = valor
        os.unlink(f"/tmp/.X11-unix/X{self.numero}")
        os.unlink(f"/tmp/.X{self.numero}-lock")
        shutil.rmtree(os.path.dirname(self.autorizacion), ignore_errors=True)


def pantalla_que_corta_la_primera_conexion(e):
    """A first start on an X server that drops the program's first connection: the program connects
    again and shows its window, rather than end with Qt's fatal error (SIGABRT) before it."""
    with PantallaQueCorta(e.env) as pantalla:
        with programa(e) as p:
            principal = espera_ventana(p, "Orbel v")
            comprueba(pantalla.cortadas == 1, "the program's first connection did not reach the display")
            p.send_signal(signal.SIGTERM)
            rc = e.espera_fin(p, principal)
            comprueba(rc == 0, f"SIGTERM ended it with {rc}: {e.lee_salida(p)}")
            e.comprueba_limpio("a start after a dropped connection")


def ventana_ajena(titulo):
    """Run as a process of its own (main's --ventana-ajena): a visible top-level window with that
    title and the process's id in _NET_WM_PID, as any other program's window has; it says "lista"
    on stdout once the server has it, and stays until the process is ended."""
    x = biblioteca_x11()
    x.XDefaultScreen.argtypes = [ctypes.c_void_p]
    x.XRootWindow.restype = ctypes.c_ulong
    x.XRootWindow.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
    x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                  ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    d = abre_pantalla(x)
    raiz = x.XRootWindow(d, x.XDefaultScreen(d))
    w = x.XCreateSimpleWindow(d, raiz, 10, 10, 300, 100, 0, 0, 0xFFFFFF)
    x.XStoreName(d, w, titulo.encode())
    pid = ctypes.c_long(os.getpid())
    x.XChangeProperty(d, w, x.XInternAtom(d, b"_NET_WM_PID", 0), 6, 32, 0, ctypes.byref(pid), 1)  # CARDINAL, replace
    x.XMapWindow(d, w)
    x.XSync(d, 0)
    print("lista", flush=True)
    while True:
        time.sleep(60)


def ventanas_de_otro_programa(e):
    """Another program's window titled like the program's main window, shown while the program
    runs: the program's windows found by its process and a title never include it (nor do all its
    windows, found by its process alone), while the main window is still found."""
    with programa(e) as p:
        principal = espera_ventana(p, "Orbel v")
        ajena = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--ventana-ajena", "Orbel v ajena"],
                                 stdout=subprocess.PIPE, text=True)
        try:
            comprueba(ajena.stdout.readline().strip() == "lista", "the other program's window was not made")
            suya = xdotool("search", "--onlyvisible", "--pid", str(ajena.pid))
            comprueba(len(suya) == 1, f"the other program's window is not on the display: {suya}")
            for nombre in ("Orbel v", ""):
                v = ventanas(p.pid, nombre)
                comprueba(suya[0] not in v, f"the program's windows ('{nombre}') include another program's: {v}")
                comprueba(principal in v, f"the program's windows ('{nombre}') miss its main window: {v}")
        finally:
            ajena.kill()
            ajena.wait()
        p.send_signal(signal.SIGTERM)
        rc = e.espera_fin(p, principal)
        comprueba(rc == 0, f"SIGTERM ended it with {rc}: {e.lee_salida(p)}")


def espera_texto(p, e, texto, que, desde=0):
    """Waits until the program has written the text to stderr (at the offset `desde` or later)."""
    fin = time.time() + ESPERA
    while texto not in e.lee_salida(p)[desde:]:
        comprueba(p.poll() is None, f"the program ended ({p.returncode}) before {que}: {e.lee_salida(p)[desde:]}")
        comprueba(time.time() < fin, f"no {que} within {ESPERA} s: {e.lee_salida(p)[desde:]}")
        time.sleep(0.1)


PREGUNTA_INTERRUPCION = "[caja] Módulo de Cálculo: ¿Desea interrumpir el cálculo?"


def interrumpe_calculo(p, e, principal, desde, que):
    """Waits for the Esc question of the calculation started after the offset `desde` of the
    viewer's output and answers Yes; the calculation must then end. The viewer holds each
    calculation until it sees an Esc (`calcular 2`) and says when one ends: a calculation that ends
    without the question saw no Esc, and fails here at once rather than when a time-out runs out."""
    fin = time.time() + ESPERA
    while PREGUNTA_INTERRUPCION not in e.lee_salida(p)[desde:]:
        salida = e.lee_salida(p)[desde:]
        comprueba("[calculo] fin" not in salida, f"the calculation ended without the Esc question ({que}): "
                                                 f"the Esc never reached it: {salida}")
        comprueba(p.poll() is None, f"the viewer ended ({p.returncode}) before the Esc question ({que}): {salida}")
        comprueba(time.time() < fin, f"no Esc question ({que}) within {ESPERA} s: {salida}")
        time.sleep(0.1)
    # The modal box holds the focus: Yes, its default button.
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "Return"], capture_output=True)
    espera_texto(p, e, "[calculo] fin", f"the end of the calculation stopped by Esc ({que})", desde)
    otras = e.lee_salida(p)[desde:].replace(PREGUNTA_INTERRUPCION, "")
    comprueba("[caja]" not in otras, f"the interrupted calculation ({que}) said something else: {otras}")


def calculo_interrumpido(e):
    """The results palette's Calcular on the window viewer's sample plan at its finest cell size,
    the viewer holding each calculation at its first progress step until an Esc comes (so that the
    calculation still runs when the Esc comes, however fast the machine and the build calculate).
    Esc pressed at once after the click, then, after a second Calcular, Esc once the calculation is
    seen under way: each time "¿Desea interrumpir el cálculo?" comes and Yes stops it. The grids stay
    invalid, so the results table's button asks to calculate (the window answers), and the window
    closes cleanly."""
    visor = os.path.join(e.build, "orbel-muestra-ventana")
    salida = tempfile.TemporaryFile(mode="w+", dir=e.raiz)
    p = subprocess.Popen([visor, "calcular", "2", "1280", "800"], env=e.env, stderr=salida,
                         stdout=subprocess.DEVNULL)
    p.salida = salida
    try:
        principal = espera_ventana(p, "Orbel v")
        subprocess.run(["xdotool", "windowmove", "--sync", principal, "0", "0"], capture_output=True)
        time.sleep(1)
        espera_quieto(p.pid)
        # The palette stands at the window's right edge: Calcular, then the illumination tab's Resumen.
        calcular = ["windowfocus", "--sync", principal, "mousemove", "--window", principal, "1191", "212", "click", "1"]
        # Esc at once: it waits among the events until the calculation first looks at them.
        desde = len(e.lee_salida(p))
        subprocess.run(["xdotool", *calcular, "key", "Escape"], capture_output=True)
        interrumpe_calculo(p, e, principal, desde, "Esc pressed at once after Calcular")
        time.sleep(1)
        # Esc once the calculation is seen under way.
        desde = len(e.lee_salida(p))
        subprocess.run(["xdotool", *calcular], capture_output=True)
        espera_texto(p, e, "[calculo] en curso", "the second calculation under way", desde)
        subprocess.run(["xdotool", "key", "Escape"], capture_output=True)
        interrumpe_calculo(p, e, principal, desde, "Esc pressed while the calculation ran")
        time.sleep(1)
        subprocess.run(["xdotool", "windowfocus", "--sync", principal, "mousemove", "--window", principal,
                        "1191", "481", "click", "1"], capture_output=True)
        espera_texto(p, e, "[caja] ORBEL: No hay un cálculo de iluminación disponible", "the calculate-now question")
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "Escape"], capture_output=True)  # No
        time.sleep(0.5)
        comprueba(p.poll() is None, f"the viewer ended: {e.lee_salida(p)}")
        cierra_ventana(principal)
        rc = e.espera_fin(p, principal)
        comprueba(rc == 0, f"closing the viewer ended with {rc}: {e.lee_salida(p)}")
    finally:
        if p.poll() is None:
            p.kill()


def nombre_ventana(v):
    return subprocess.run(["xdotool", "getwindowname", v], capture_output=True, text=True).stdout.strip()


def espera_dialogo_impresion(e, p, principal, conocidas, acepta_opciones):
    """The print dialog that follows the report options: the first titled window, not among
    `conocidas`, that is not the main window, neither by its id nor by its title (which any window
    of the program without a title of its own also shows). With `acepta_opciones`, Enter is pressed
    on the options dialog while it shows (its default button, Aceptar: the focus is on a check box,
    which leaves Enter to the dialog), as a loaded machine may lose the first."""
    fin = time.time() + ESPERA
    titulo = nombre_ventana(principal) or "Orbel v"
    while True:
        comprueba(time.time() < fin, f"no print dialog after the report options; windows "
                  f"{[nombre_ventana(v) for v in ventanas(p.pid)]}; output: {e.lee_salida(p)[-800:]}")
        comprueba(p.poll() is None, "the program ended in the report")
        otras = {v: nombre_ventana(v) for v in ventanas(p.pid) if v != principal and v not in conocidas}
        opciones = [v for v, n in otras.items() if texto(636) in n]
        if opciones:
            if acepta_opciones:
                pulsa(opciones[0], "Return")
        else:
            impresion = [v for v, n in otras.items() if n and not n.startswith(titulo)]
            if impresion:
                return impresion[0]
        time.sleep(0.5)


def clic_barra(p, principal, x, y, nombre, conocidas):
    """A toolbar button that opens a dialog; the pointer then moves off it so that its tooltip
    does not show."""
    dialogo = clic_abre(p, principal, x, y, nombre, conocidas)
    subprocess.run(["xdotool", "mousemove", "--window", principal, "600", "600"], capture_output=True)
    time.sleep(1)
    return dialogo


def comprueba_en_pantalla(v, que):
    """The window lies wholly on the screen, centred across it as on the full-screen main window."""
    r = subprocess.run(["xdotool", "getwindowgeometry", v], capture_output=True, text=True).stdout
    m = re.search(r"Position: (-?\d+),(-?\d+).*Geometry: (\d+)x(\d+)", r, re.S)
    comprueba(m is not None, f"{que}: no geometry ({r!r})")
    x, y, ancho, alto = map(int, m.groups())
    pantalla = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True).stdout.split()
    ancho_p, alto_p = int(pantalla[0]), int(pantalla[1])
    comprueba(x >= 0 and y >= 0 and x + ancho <= ancho_p and y + alto <= alto_p,
              f"{que} is not wholly on the {ancho_p}x{alto_p} screen: {ancho}x{alto} at {x},{y}")
    comprueba(abs((x + ancho / 2) - ancho_p / 2) <= 2, f"{que} is not centred across the screen: {ancho} wide at {x}")


def informe_impreso_cancelado(e):
    """The project report from the toolbar's print button: the report options dialog, accepted,
    then the print dialog, which the user closes; nothing is printed, no failure is reported and
    the program goes on and ends as usual. Then the RTF report's options, cancelled: each options
    dialog opens wholly on the screen, the second as the first."""
    with programa(e) as p:
        principal = espera_ventana(p, "Orbel v")
        # The print button is the fourth of the project tab's toolbar; the pointer then moves off
        # it so that its tooltip does not show.
        subprocess.run(["xdotool", "mousemove", "--window", principal, "140", "90", "click", "1",
                        "mousemove", "--window", principal, "600", "600"], capture_output=True)
        opciones = espera_ventana(p, "Informe del Proyecto")
        time.sleep(1)
        foto("opciones-informe-impreso")
        comprueba_en_pantalla(opciones, "the printed report's options")
        dialogo = espera_dialogo_impresion(e, p, principal, set(), acepta_opciones=True)
        fin = time.time() + ESPERA
        while dialogo in ventanas(p.pid):
            comprueba(time.time() < fin, f"the print dialog '{nombre_ventana(dialogo)}' did not close; "
                      f"windows {[nombre_ventana(v) for v in ventanas(p.pid)]}; output: {e.lee_salida(p)[-800:]}")
            pulsa(dialogo, "Escape")
            time.sleep(0.5)
        comprueba(p.poll() is None, "the program ended after the cancelled print")
        salida = e.lee_salida(p)
        comprueba("[caja]" not in salida, f"a cancelled print showed a message: {salida}")
        # The RTF report's options from the toolbar's RTF button, after the printed report's.
        time.sleep(2)
        subprocess.run(["xdotool", "windowraise", principal], capture_output=True)
        time.sleep(0.5)
        opciones = clic_barra(p, principal, 175, 90, texto(636), set(ventanas(p.pid)))
        foto("opciones-informe-rtf")
        comprueba_en_pantalla(opciones, "the RTF report's options after the printed report's")
        espera_cierre(p, opciones, "the RTF report's options", tecla="Escape")
        cierra_ventana(principal)
        rc = e.espera_fin(p, principal)
        comprueba(rc == 0, f"closing after the report ended with {rc}: {e.lee_salida(p)}")
        e.comprueba_limpio("closing after the report")


def clic(ventana, x, y):
    """A click at a point of the window (the main window fills the screen, without decorations),
    once the program has done what came before, and what it started done."""
    espera_quieto(ventana=ventana)
    subprocess.run(["xdotool", "mousemove", "--window", ventana, str(x), str(y), "click", "1"], capture_output=True)
    time.sleep(0.5)
    espera_quieto(ventana=ventana)


def escribe_bmp(ruta, ancho, alto):
    """A small picture file (24-bit BMP, one of the logo formats): a green band on white."""
    fila = (ancho * 3 + 3) // 4 * 4
    pixeles = b"".join(b"".join(b"\x40\x90\x00" if y < alto // 2 else b"\xff\xff\xff" for _ in range(ancho))
                       .ljust(fila, b"\0") for y in range(alto))
    with open(ruta, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + len(pixeles), 0, 0, 54)
                + struct.pack("<IiiHHIIiiII", 40, ancho, alto, 1, 24, 0, len(pixeles), 2835, 2835, 0, 0) + pixeles)


def doble_clic(ventana, x, y):
    espera_quieto(ventana=ventana)
    subprocess.run(["xdotool", "mousemove", "--window", ventana, str(x), str(y), "click", "--repeat", "2",
                    "--delay", "80", "1"], capture_output=True)
    time.sleep(0.5)
    espera_quieto(ventana=ventana)


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def captura_pantalla(ruta):
    """The root window as a PNG file, read with Xlib (for machines without ImageMagick's import);
    only the 32-bit pixels of a 24-bit screen."""
    x = biblioteca_x11()
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XGetImage.restype = ctypes.POINTER(_XImage)
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XDisplayWidth.argtypes = x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    d = x.XOpenDisplay(None)
    if not d:
        return
    try:
        ancho, alto = x.XDisplayWidth(d, 0), x.XDisplayHeight(d, 0)
        imagen = x.XGetImage(d, x.XDefaultRootWindow(d), 0, 0, ancho, alto, 0xFFFFFFFF, 2).contents
        if imagen.bits_per_pixel != 32:
            return
        datos = ctypes.string_at(imagen.data, imagen.bytes_per_line * alto)
        filas = []
        for y in range(alto):
            fila = datos[y * imagen.bytes_per_line:y * imagen.bytes_per_line + ancho * 4]
            rgb = bytearray(ancho * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = fila[2::4], fila[1::4], fila[0::4]
            filas.append(b"\0" + bytes(rgb))
    finally:
        x.XCloseDisplay(d)

    def bloque(tipo, contenido):
        return struct.pack(">I", len(contenido)) + tipo + contenido + struct.pack(
            ">I", zlib.crc32(tipo + contenido) & 0xFFFFFFFF)

    with open(ruta, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + bloque(b"IHDR", struct.pack(">IIBBBBB", ancho, alto, 8, 2, 0, 0, 0))
                + bloque(b"IDAT", zlib.compress(b"".join(filas), 6)) + bloque(b"IEND", b""))


def foto(nombre):
    """A picture of the screen into ORBEL_FOTOS, when set, to see what a step left."""
    carpeta = os.environ.get("ORBEL_FOTOS")
    if carpeta and shutil.which("import"):
        subprocess.run(["import", "-window", "root", os.path.join(carpeta, nombre + ".png")], capture_output=True)
    elif carpeta:
        captura_pantalla(os.path.join(carpeta, nombre + ".png"))


def espera_nueva_ventana(proceso, nombre, conocidas, espera=ESPERA):
    fin = time.time() + espera
    while time.time() < fin:
        if proceso.poll() is not None:
            raise Fallo(f"the program ended ({proceso.returncode}) before showing '{nombre}'" + fin_salida(proceso))
        for v in ventanas(proceso.pid, nombre):
            if v not in conocidas:
                return v
        time.sleep(0.2)
    # What was on the screen and what the program said, to tell a lost click from a window or a
    # message that stood in the way.
    abiertas = [nombre_ventana(v) for v in ventanas(proceso.pid)]
    raise Fallo(f"no new window '{nombre}' within {espera} s; the program's windows: {abiertas}" + fin_salida(proceso))


def clic_abre(proceso, ventana, x, y, nombre, conocidas):
    """A click that opens a window; on a loaded machine the first click may reach a window that is
    not ready for it yet, so it is repeated while nothing has come up."""
    for intento in range(4):
        clic(ventana, x, y)
        try:
            return espera_nueva_ventana(proceso, nombre, conocidas, ESPERA / 4)
        except Fallo:
            if intento == 3:
                raise


def espera_cierre(proceso, ventana, que, pausa=0.0, tecla=None):
    """Waits until the window is gone, then `pausa` seconds; with `tecla`, that key is pressed on it
    at every turn (a loaded machine may lose the first one). `que` names the window in the failure."""
    fin = time.time() + ESPERA
    while ventana in ventanas(proceso.pid):
        comprueba(time.time() < fin, f"{que} did not close")
        if tecla:
            time.sleep(0.5)
            pulsa(ventana, tecla)
            time.sleep(0.5)
        else:
            time.sleep(0.2)
    time.sleep(pausa)


@contextlib.contextmanager
def programa(e):
    """The program started for the steps of the block; killed after them should it still run (a
    step failed)."""
    p = e.arranca()
    try:
        yield p
    finally:
        if p.poll() is None:
            p.kill()


def ventana_principal(p):
    """The main window of a fresh start once it shows, and the windows known by then."""
    principal = espera_ventana(p, "Orbel v")
    time.sleep(1)
    espera_quieto(p.pid)
    return principal, set(ventanas(p.pid))


def espera_fichero(ruta, proceso):
    fin = time.time() + ESPERA
    while not os.path.exists(ruta):
        comprueba(proceso.poll() is None, f"the program ended before writing {ruta}")
        comprueba(time.time() < fin, f"{ruta} was not written")
        time.sleep(0.2)


def espera_documento(ruta, proceso, final):
    """Waits until a document is written whole: it ends with its closing mark and stops growing."""
    fin = time.time() + ESPERA
    anterior = -1
    while True:
        comprueba(proceso.poll() is None, f"the program ended before writing {ruta}")
        comprueba(time.time() < fin, f"{ruta} was not written whole")
        if os.path.exists(ruta):
            with open(ruta, "rb") as f:
                datos = f.read()
            if datos.rstrip().endswith(final) and len(datos) == anterior:
                return
            anterior = len(datos)
        time.sleep(0.5)


TEXTOS_INFORME = ("Ana Martin Ruiz", "Luminotecnia del Sur", "Sevilla", "Planta baja", "LUM-N60")


def comprueba_texto_pdf(pdf, que):
    """The texts of a project report, read from its PDF as a reader would."""
    r = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True)
    comprueba(r.returncode == 0, f"{que}: pdftotext failed: {r.stderr}")
    faltan = [t for t in TEXTOS_INFORME if t not in r.stdout]
    comprueba(not faltan, f"{que} lacks {faltan}: {r.stdout[:2000]}")
    return r.stdout


def comprueba_rtf(e, rtf):
    """An RTF document as LibreOffice reads it: converted to PDF (with its own profile in the
    temporary folder), its texts read back."""
    if not shutil.which("soffice"):
        print("(no soffice: the RTF report is not read back)")
        return
    salida = os.path.join(e.raiz, "rtf-pdf")
    perfil = "file://" + os.path.join(e.raiz, "perfil-lo")
    r = subprocess.run(["soffice", f"-env:UserInstallation={perfil}", "--headless", "--convert-to", "pdf",
                        "--outdir", salida, rtf], capture_output=True, text=True, timeout=ESPERA, env=e.env)
    pdf = os.path.join(salida, os.path.splitext(os.path.basename(rtf))[0] + ".pdf")
    comprueba(r.returncode == 0 and os.path.exists(pdf), f"LibreOffice did not read {rtf}: {r.stdout} {r.stderr}")
    return comprueba_texto_pdf(pdf, "the RTF report")


def menu_archivo(e, principal, posicion):
    """Archivo, then the item at that position (1 New, 2 Open, 3 Save …) by the keyboard; the
    menu is clicked near its left end, which its caption covers in every language. The main
    window is raised first: with no window manager the catalogue program's window, started over
    the middle of the screen, may lie over the main window."""
    subprocess.run(["xdotool", "windowraise", principal], capture_output=True)
    time.sleep(0.3)
    clic(principal, 15, 8)
    pulsa(principal, *(["Down"] * posicion), "Return")
    time.sleep(0.5)


def cierra_limpio(e, p, principal):
    """Closes the main window and expects the program to end cleanly."""
    cierra_ventana(principal)
    rc = e.espera_fin(p, principal)
    comprueba(rc == 0, f"closing ended with {rc}: {e.lee_salida(p)}")


def abre_proyecto(e, p):
    """A fresh start's main window with Archivo > Abrir asked: the main window, the windows known
    before the open-project dialog, and the dialog."""
    principal = espera_ventana(p, "Orbel v")
    time.sleep(1)
    espera_quieto(p.pid)
    conocidas = set(ventanas(p.pid))
    # On a loaded machine the menu may not take the first click: asked again while nothing came up.
    for intento in range(4):
        menu_archivo(e, principal, 2)
        try:
            return principal, conocidas, espera_nueva_ventana(p, texto(92), conocidas, ESPERA / 4)
        except Fallo:
            if intento == 3:
                raise


def abre_proyecto_guardado(e, p):
    """A fresh start's Archivo > Abrir with Enter on the project offered (the one saved): the main
    window and the windows known before the dialog, once the project's first plan and database are
    in the working folder."""
    principal, conocidas, lista = abre_proyecto(e, p)
    pulsa(lista, "Return")
    for fichero in ("01Planta baja.pln", "proyecto.mdb"):
        espera_fichero(os.path.join(e.trabajo, fichero), p)
    time.sleep(1)
    return principal, conocidas


def guarda_proyecto_nuevo(e, p, principal, conocidas, por_menu=True, fotos=None):
    """Archivo > Guardar (or another command that saves first) of a project never saved: the folder
    chooser (the projects folder, Enter), then the new folder's name "Obra"; returns that folder
    once the project file is written. `fotos` names the pictures of the chooser and of the typed
    name, when wanted."""
    if por_menu:
        menu_archivo(e, principal, 3)
    elector = espera_nueva_ventana(p, texto(449), conocidas)
    if fotos:
        foto(fotos[0])
    # Enter until the chooser closes: on a loaded machine the first may come before it takes keys.
    espera_cierre(p, elector, "the folder chooser", tecla="Return")
    nombre = espera_nueva_ventana(p, texto(449), conocidas | {elector})
    escribe_comprobado(nombre, "Obra")
    if fotos:
        foto(fotos[1])
    pulsa(nombre, "Return")
    carpeta = os.path.join(e.proyectos, "Obra")
    espera_fichero(os.path.join(carpeta, "PROY.DAT"), p)
    return carpeta


def dibuja_area(principal, esquina, opuesta):
    """A calculation area on the floor by the plan-edit palette's "Suelo" rectangle: two opposite
    corners clicked in the areas window."""
    clic(principal, 1147, 414)
    clic(principal, *esquina)
    clic(principal, *opuesta)


def crea_primer_plano(e, p, principal, conocidas, foto_dialogo=None):
    """The first plan of the new project the program starts with: the PLANO tab asks to create one
    (there is none yet), Enter answers Yes, and the plan dialog gets the name "Planta baja"."""
    caja = clic_abre(p, principal, 459, 49, texto(8), conocidas)
    pulsa(caja, "Return")
    dialogo = espera_nueva_ventana(p, texto(800), conocidas)
    if foto_dialogo:
        foto(foto_dialogo)
    escribe_comprobado(dialogo, "Planta baja")
    pulsa(dialogo, "Return")
    espera_fichero(os.path.join(e.trabajo, "01Planta baja.pln"), p)
    time.sleep(1)


def proyecto_con_dos_planos(e):
    """A project with two plans made from the main window, saved, the program closed and started
    again, the project opened: both plans are there."""
    with programa(e) as p:
        principal, conocidas = ventana_principal(p)
        crea_primer_plano(e, p, principal, conocidas, "1-dialogo-plano")
        foto("2-primer-plano")
        # Back to PROYECTO and its plan list's "Nuevo".
        clic(principal, 159, 49)
        foto("3-proyecto")
        clic(principal, *e.boton_nuevo)
        dialogo = espera_nueva_ventana(p, "Creando plano nuevo", conocidas)
        escribe_comprobado(dialogo, "Planta primera")
        pulsa(dialogo, "Return")
        espera_fichero(os.path.join(e.trabajo, "02Planta primera.pln"), p)
        foto("4-segundo-plano")
        # Save: never saved, so the folder chooser and the new folder's name.
        carpeta = guarda_proyecto_nuevo(e, p, principal, conocidas, fotos=("5-elector", "6-nombre"))
        for plano in ("01Planta baja.pln", "02Planta primera.pln"):
            comprueba(os.path.exists(os.path.join(carpeta, plano)), f"{plano} was not saved: {os.listdir(carpeta)}")
        cierra_limpio(e, p, principal)
        e.comprueba_limpio("closing after the save")

    with programa(e) as p:
        principal, conocidas, lista = abre_proyecto(e, p)
        foto("7-abrir")
        pulsa(lista, "Return")
        for plano in ("01Planta baja.pln", "02Planta primera.pln"):
            espera_fichero(os.path.join(e.trabajo, plano), p)
        time.sleep(1)
        foto("8-abierto")
        texto = e.lee_salida(p)
        comprueba("[caja]" not in texto, f"a message came up: {texto}")
        cierra_limpio(e, p, principal)


# The main window's tool bar on the PROYECTO tab: Nuevo, Abrir and Guardar side by side.
BOTON_GUARDAR = (98, 90)


def guardar_tras_abrir_sin_grabar(e):
    """A project saved; then changed (a calculation area drawn in its plan) and not saved; Archivo >
    Abrir, "No" to "¿Desea grabarlo antes?", the same project chosen again, whose folder holds another
    program's ".pln": the opening says so in a box. The box is closed with Enter and Guardar clicked
    at once, on a machine so busy that the program gets both at the same time (it is stopped while
    they are given, then let go on). The click starts nothing in the middle of the opening: the
    project folder never holds the declined area, nor does the working folder, and a Guardar after
    the opening saves the plan as the screen shows it, without the area."""
    esquinas = ((500, 300), (800, 550))
    with programa(e) as p:
        principal, conocidas = ventana_principal(p)
        crea_primer_plano(e, p, principal, conocidas)
        clic(principal, 300, 700)  # the plan search panel folded: the areas window keeps its width
        time.sleep(1)
        carpeta = guarda_proyecto_nuevo(e, p, principal, conocidas)
        plano = os.path.join(carpeta, "01Planta baja.pln")
        time.sleep(1)
        espera_quieto(p.pid)
        comprueba(lee_elementos_plano(plano)[1] == [], "the saved plan is not empty")
        ajeno = os.path.join(carpeta, "calendario.pln")
        with open(ajeno, "wb") as f:
            f.write(b"PLN2\0\x01 planning data of another program")
        guardado = contenido_carpeta(carpeta)

        dibuja_area(principal, *esquinas)
        time.sleep(1)
        espera_quieto(p.pid)
        foto("declinado-1-area")
        clic(principal, 159, 49)  # back to PROYECTO, where the tool bar's Guardar is
        desde = len(e.lee_salida(p))
        menu_archivo(e, principal, 2)
        espera_texto(p, e, f"[caja] {texto(8)}: El proyecto", "the save question", desde)
        time.sleep(0.5)
        espera_quieto(p.pid)
        foto("declinado-2-pregunta")
        subprocess.run(["xdotool", "key", "alt+n"], capture_output=True)
        lista = espera_nueva_ventana(p, texto(92), conocidas)
        pulsa(lista, "Return")
        espera_texto(p, e, "no son planos de Orbel", "the opening's box about the other program's file", desde)
        time.sleep(0.5)
        espera_quieto(p.pid)
        foto("declinado-3-caja-apertura")
        os.kill(p.pid, signal.SIGSTOP)
        try:
            subprocess.run(["xdotool", "key", "Return"], capture_output=True)
            subprocess.run(["xdotool", "mousemove", "--window", principal, *map(str, BOTON_GUARDAR), "click", "1"],
                           capture_output=True)
            espera_quieto()  # the X server has queued both for the stopped program
        finally:
            os.kill(p.pid, signal.SIGCONT)
        time.sleep(1)
        espera_quieto(p.pid)
        foto("declinado-4-abierto")
        comprueba(contenido_carpeta(carpeta) == guardado,
                  f"the project folder changed: {sorted(contenido_carpeta(carpeta))}, the plan's elements "
                  f"{lee_elementos_plano(plano)[1]}")
        trabajo = lee_elementos_plano(os.path.join(e.trabajo, "01Planta baja.pln"))[1]
        comprueba(trabajo == [], f"the working folder's plan holds the declined change: {trabajo}")

        menu_archivo(e, principal, 3)
        time.sleep(1)
        espera_quieto(p.pid)
        comprueba(lee_elementos_plano(plano)[1] == [], "the plan saved is not the one on screen")
        with open(ajeno, "rb") as f:
            comprueba(f.read() == guardado["calendario.pln"], "the other program's file changed")
        texto_salida = e.lee_salida(p)[desde:]
        comprueba(texto_salida.count("no son planos de Orbel") == 1, f"boxes: {texto_salida}")
        cierra_limpio(e, p, principal)


def contenido_carpeta(carpeta):
    """Every entry under a folder with the bytes of each file: what a user would find there."""
    r = {}
    for raiz, carpetas, ficheros in os.walk(carpeta):
        for c in carpetas:
            r[os.path.relpath(os.path.join(raiz, c), carpeta)] = None
        for f in ficheros:
            with open(os.path.join(raiz, f), "rb") as fichero:
                r[os.path.relpath(os.path.join(raiz, f), carpeta)] = fichero.read()
    return r


def acepta_cajas(e, p, esperadas, que, desde, nombre_foto=None):
    """Waits for each box, by the start of its text on stderr, and closes it with Enter (its OK);
    the first one is pictured under `nombre_foto`, when given."""
    for caja in esperadas:
        espera_texto(p, e, caja, que, desde)
        desde = e.lee_salida(p).index(caja, desde) + len(caja)
        time.sleep(0.5)
        if nombre_foto:
            foto(nombre_foto)
            nombre_foto = None
        subprocess.run(["xdotool", "key", "Return"], capture_output=True)
        time.sleep(0.5)
    return desde


def dialogo_segundo_plano(e, p, principal, conocidas):
    """The first plan made as crea_primer_plano makes it, then the plan dialog of a second one from
    the PROYECTO tab's plan list, with the name "Planta primera" typed."""
    crea_primer_plano(e, p, principal, conocidas)
    clic(principal, 159, 49)
    clic(principal, *e.boton_nuevo)
    dialogo = espera_nueva_ventana(p, "Creando plano nuevo", conocidas)
    escribe_comprobado(dialogo, "Planta primera")
    return dialogo


def guardado_contra_limpiadores(e):
    """A project of two plans saved; then, as a cleaner of temporary files or another account on
    the machine would: the working folder's plan files removed, the whole working folder removed,
    and (in a second run) the private temporary folder moved away with a link to another folder put
    in its place. Each Archivo > Guardar says what is wrong and the saved project stays byte for
    byte as it was; the other folder is never written, not even when the program ends. Save as
    with the name ".." is refused and nothing of the documents folder changes."""
    with programa(e) as p:
        principal, conocidas = ventana_principal(p)
        dialogo = dialogo_segundo_plano(e, p, principal, conocidas)
        pulsa(dialogo, "Return")
        espera_fichero(os.path.join(e.trabajo, "02Planta primera.pln"), p)
        carpeta = guarda_proyecto_nuevo(e, p, principal, conocidas)
        time.sleep(1)
        guardado = contenido_carpeta(carpeta)
        comprueba("01Planta baja.pln" in guardado and "02Planta primera.pln" in guardado,
                  f"the plans were not saved: {sorted(guardado)}")

        # Save as "..": refused before anything is asked or made; the chooser comes back.
        documentos = contenido_carpeta(e.env["XDG_DOCUMENTS_DIR"])
        desde = len(e.lee_salida(p))
        menu_archivo(e, principal, 4)
        elector = espera_nueva_ventana(p, texto(449), conocidas)
        espera_cierre(p, elector, "the folder chooser", tecla="Return")
        nombre = espera_nueva_ventana(p, texto(449), conocidas | {elector})
        escribe_comprobado(nombre, "..")
        pulsa(nombre, "Return")
        desde = acepta_cajas(e, p, ["[caja] " + texto(8) + ": El nombre:\\n\\n\"..\""], "the refusal of \"..\"", desde,
                             "guardado-nombre-rechazado")
        otra_vez = espera_nueva_ventana(p, texto(449), conocidas | {elector, nombre})
        espera_cierre(p, otra_vez, "the folder chooser shown again", tecla="Escape")
        comprueba(contenido_carpeta(e.env["XDG_DOCUMENTS_DIR"]) == documentos, "Save as \"..\" changed the documents folder")

        # The plan files of the working folder removed: the plan that is not open is named (the open
        # one is written again by the save).
        for plano in ("01Planta baja.pln", "02Planta primera.pln"):
            os.remove(os.path.join(e.trabajo, plano))
        menu_archivo(e, principal, 3)
        desde = acepta_cajas(e, p, ["[caja] " + texto(8) + ": Faltan en la carpeta de trabajo los planos:\\n Planta primera (02Planta primera.pln)",
                                    texto_caja(8, 81)], "word of the missing plans", desde, "guardado-faltan-planos")
        comprueba(contenido_carpeta(carpeta) == guardado, "the save without the plans changed the saved project")

        # The whole working folder removed.
        shutil.rmtree(e.trabajo)
        menu_archivo(e, principal, 3)
        acepta_cajas(e, p, ["[caja] " + texto(8) + ": Ha desaparecido la carpeta de trabajo del proyecto"],
                     "word that the working folder is gone", desde, "guardado-sin-carpeta-trabajo")
        comprueba(contenido_carpeta(carpeta) == guardado, "the save without a working folder changed the saved project")
        cierre = e.lee_salida(p)
        cierra_ventana(principal)
        rc = e.espera_fin(p, principal)
        comprueba(rc == 0, f"closing ended with {rc}: {e.lee_salida(p)[len(cierre):]}")

    # The private temporary folder moved away, a link to another folder in its place.
    with programa(e) as p:
        principal, conocidas, lista = abre_proyecto(e, p)
        pulsa(lista, "Return")
        for plano in ("01Planta baja.pln", "02Planta primera.pln"):
            espera_fichero(os.path.join(e.trabajo, plano), p)
        time.sleep(1)
        privada = os.path.dirname(e.trabajo)
        vecina = os.path.join(e.raiz, "vecina")
        os.makedirs(os.path.join(vecina, "PROYTMP"))
        with open(os.path.join(vecina, "PROYTMP", "informe.doc"), "w") as f:
            f.write("de la vecina")
        os.rename(privada, os.path.join(e.raiz, "apartada"))
        os.symlink(vecina, privada)
        suya = contenido_carpeta(vecina)
        desde = len(e.lee_salida(p))
        menu_archivo(e, principal, 3)
        acepta_cajas(e, p, ["[caja] " + texto(8) + ": La carpeta temporal de Orbel:"],
                     "word that the temporary folder was replaced", desde, "guardado-carpeta-temporal-sustituida")
        comprueba(contenido_carpeta(carpeta) == guardado, "the save into a replaced folder changed the saved project")
        comprueba(contenido_carpeta(vecina) == suya, "the program wrote into the other folder")
        cierre = e.lee_salida(p)
        cierra_ventana(principal)
        rc = e.espera_fin(p, principal)
        comprueba(rc == 0, f"closing ended with {rc}: {e.lee_salida(p)[len(cierre):]}")
        comprueba(contenido_carpeta(vecina) == suya, "the program's end emptied the other folder")
        os.remove(privada)


RESERVADOS = (".copia-completa", "proyecto.mdb-journal", "Proy.Dat")


def planos_en(carpeta):
    """The bytes of each plan file of a folder (its chunk file mark), by name."""
    r = {}
    for nombre in os.listdir(carpeta):
        ruta = os.path.join(carpeta, nombre)
        if os.path.isfile(ruta):
            with open(ruta, "rb") as f:
                datos = f.read()
            if datos[:4] == b"FORM" and datos[8:12] == b"DSAL":
                r[nombre] = datos
    return r


def nombres_reservados(e):
    """The plan dialog's "Fichero" refuses, one after the other, names the project folder keeps for
    itself (each answered by the bad-name box, the dialog staying open) and takes a plan's name; a
    project whose plans an older version saved under such names ("proyecto.mdb-journal", which the
    database engine takes for its journal, and "PLANO.TMP") opens with both plans, named as renamed,
    and is saved; another user given a copy of the saved folder opens it with every plan byte for
    byte as saved."""
    with programa(e) as p:
        principal, conocidas = ventana_principal(p)
        dialogo = dialogo_segundo_plano(e, p, principal, conocidas)
        pulsa(dialogo, "Tab", "Tab", "Tab")
        desde = len(e.lee_salida(p))
        for nombre in RESERVADOS:
            escribe_comprobado(dialogo, nombre)
            pulsa(dialogo, "Return")
            desde = acepta_cajas(e, p, ["[caja] " + texto(21) + ": El nombre del fichero:\\n\\n\"" + nombre + "\""],
                                 f"the refusal of {nombre}", desde,
                                 "nombre-reservado-rechazado" if nombre == "proyecto.mdb-journal" else None)
            comprueba(dialogo in ventanas(p.pid), f"the plan dialog closed after {nombre} was refused")
        escribe_comprobado(dialogo, "02Planta primera.pln")
        pulsa(dialogo, "Return")
        espera_fichero(os.path.join(e.trabajo, "02Planta primera.pln"), p)
        for nombre in RESERVADOS:
            comprueba(not os.path.exists(os.path.join(e.trabajo, nombre)), f"{nombre} was written")
        carpeta = guarda_proyecto_nuevo(e, p, principal, conocidas)
        time.sleep(1)
        comprueba(sorted(planos_en(carpeta)) == ["01Planta baja.pln", "02Planta primera.pln"],
                  f"the plans saved: {sorted(planos_en(carpeta))}")
        cierra_limpio(e, p, principal)

    # As an older version left it: the plans under names the project keeps for itself.
    os.rename(os.path.join(carpeta, "01Planta baja.pln"), os.path.join(carpeta, "PLANO.TMP"))
    os.rename(os.path.join(carpeta, "02Planta primera.pln"), os.path.join(carpeta, "proyecto.mdb-journal"))
    with programa(e) as p:
        principal, conocidas, lista = abre_proyecto(e, p)
        desde = len(e.lee_salida(p))
        pulsa(lista, "Return")
        acepta_cajas(e, p, ["[caja] " + texto(8) + ": Estos ficheros de planos tenían un nombre que Orbel reserva"],
                     "word of the renamed plans", desde, "nombre-reservado-renombrados")
        for plano in ("PLANO.TMP.pln", "proyecto.mdb-journal.pln"):
            espera_fichero(os.path.join(e.trabajo, plano), p)
        time.sleep(1)
        menu_archivo(e, principal, 3)
        espera_fichero(os.path.join(carpeta, "proyecto.mdb-journal.pln"), p)
        time.sleep(1)
        guardados = planos_en(carpeta)
        comprueba(sorted(guardados) == ["PLANO.TMP.pln", "proyecto.mdb-journal.pln"],
                  f"the plans saved: {sorted(contenido_carpeta(carpeta))}")
        comprueba(b"Planta primera" in guardados["proyecto.mdb-journal.pln"]
                  and b"Planta baja" in guardados["PLANO.TMP.pln"], "a plan saved without its name")
        cierra_limpio(e, p, principal)

    # Another user, with a copy of the saved folder.
    otro = Entorno(e.build, e.idioma)
    try:
        shutil.copytree(carpeta, os.path.join(otro.proyectos, "Obra"))
        with programa(otro) as p:
            principal, conocidas, lista = abre_proyecto(otro, p)
            pulsa(lista, "Return")
            for plano in guardados:
                espera_fichero(os.path.join(otro.trabajo, plano), p)
            time.sleep(2)
            abiertos = planos_en(otro.trabajo)
            comprueba(abiertos == guardados, f"the plans opened differ from those saved: {sorted(abiertos)}")
            salida = otro.lee_salida(p)
            comprueba("[caja]" not in salida, f"a message came up: {salida}")
            cierra_limpio(otro, p, principal)
    finally:
        otro.limpia()


def abre_base(ruta):
    """A project database with the program's text collation (letter case ignored)."""
    con = sqlite3.connect(ruta)
    con.create_collation("ORBEL_TEXTO", lambda a, b: (a.casefold() > b.casefold()) - (a.casefold() < b.casefold()))
    return con


def dos_luminarias_colocadas(e):
    """A new plan with one calculation area drawn in the plan mode, the products mode, a luminaire
    taken from the catalogue's window (opened from the products list window) and chosen in the list,
    placed twice with the mouse; the project saved, the program closed and started again, the
    project opened: both luminaires are in the project's database, on that plan, where they were
    placed."""
    with programa(e) as p:
        principal, conocidas = ventana_principal(p)
        crea_primer_plano(e, p, principal, conocidas)
        dibuja_area(principal, (450, 250), (900, 650))
        foto("p1-area")
        # The products mode, and the reference from the products list window: its only row.
        clic(principal, 1191, 78)
        conocidas = set(ventanas(p.pid))
        ubica_desde_lista(p, principal, conocidas, "LUM-N60", fila=65, nombre_foto="p2-lista",
                          catalogo=[("LUM-N60", "doble")], e=e)
        foto("p3-referencia")
        coloca_con_insert(p, principal, ((550, 350), (800, 550)))
        foto("p4-colocadas")
        editor_por_doble_clic(e, p, principal, conocidas, (385, 275))
        texto = e.lee_salida(p)
        comprueba("[caja]" not in texto.split("¿Deseas crear un plano?")[-1], f"a message came up: {texto}")
        guarda_proyecto_nuevo(e, p, principal, conocidas)
        cierra_limpio(e, p, principal)

    with programa(e) as p:
        principal, conocidas = abre_proyecto_guardado(e, p)
        con = abre_base(os.path.join(e.trabajo, "proyecto.mdb"))
        filas = con.execute("SELECT u.Ref, u.CoordenadaX, u.CoordenadaY FROM PRODUCTOSUTILIZADOS u JOIN PLANOS p "
                            "ON p.IdPlano = u.IdPlano WHERE p.NombrePlano = 'Planta baja' ORDER BY u.CoordenadaX"
                            ).fetchall()
        con.close()
        comprueba([f[0] for f in filas] == ["LUM-N60", "LUM-N60"], f"the placed luminaires' rows: {filas}")
        comprueba(filas[0][1] < filas[1][1] and filas[0][2] > filas[1][2],
                  f"the luminaires are not where they were placed: {filas}")
        cierra_limpio(e, p, principal)


def editor_por_doble_clic(e, p, principal, conocidas, producto):
    """In the products mode, a double click on a placed product opens the product editor on it,
    closed with Esc; the product stays selected, pointed at. The plan search panel is folded first
    (a press on the plan while it is open only folds it), which widens the plan: `producto` is the
    product's window point then."""
    clic(principal, 300, 700)
    time.sleep(1)
    doble_clic(principal, *producto)
    editor = espera_nueva_ventana(p, texto(588), conocidas)
    time.sleep(0.5)
    foto("p5-doble-clic-producto")
    pulsa(editor, "Escape")
    espera_cierre(p, editor, "the product editor of the double click", 0.5, tecla="Escape")
    subprocess.run(["xdotool", "mousemove", "--window", principal, str(producto[0] + 4), str(producto[1])],
                   capture_output=True)
    time.sleep(0.8)
    foto("p6-producto-seleccionado")
    pulsa(principal, "Escape")


def paleta_productos_elige_referencia(e):
    """A new project with a plan, the work area in products mode: the placement palette, laid out in
    the tools column, opens the products list window from its "..." button; Escape closes it and the
    program closes cleanly, with no message."""
    with programa(e) as p:
        principal, conocidas = ventana_principal(p)
        crea_primer_plano(e, p, principal, conocidas)
        # A floor area, as products need one.
        dibuja_area(principal, (500, 300), (800, 500))
        foto("paleta-0-area")
        inicio = len(e.lee_salida(p))
        # The tools column's "Prod." tab, then the palette's "..." beside "Elegir Ref.".
        clic(principal, 1190, 78)
        foto("paleta-1-productos")
        clic(principal, 1237, 217)
        lista = espera_nueva_ventana(p, "LISTA DE PRODUCTOS", conocidas)
        foto("paleta-2-lista")
        pulsa(lista, "Escape")
        time.sleep(1)
        comprueba(lista not in ventanas(p.pid, "LISTA DE PRODUCTOS"), "Escape left the products list open")
        texto = e.lee_salida(p)[inicio:]
        comprueba("[caja]" not in texto, f"a message came up: {texto}")
        cierra_limpio(e, p, principal)


def bloques(datos, inicio, fin):
    """The chunks of a chunk file between two offsets: (tag, offset of the data, data length)."""
    i = inicio
    while i + 8 <= fin:
        largo = struct.unpack_from("<I", datos, i + 4)[0]
        comprueba(i + 8 + largo <= fin, f"a chunk at {i} runs past its group")
        yield datos[i:i + 4].decode("latin-1"), i + 8, largo
        i += 8 + largo


def lee_elementos_plano(ruta):
    """The scale (metres per pixel) and the elements of a plan file (form DSAL): each element as its
    kind and its points, from the SLRE group (SREC = SRED with the kind at 2, SLPU of SPUN x, y)."""
    with open(ruta, "rb") as f:
        datos = f.read()
    comprueba(datos[:4] == b"FORM" and datos[8:12] == b"DSAL", f"{ruta} is not a plan file")
    escala, elementos = None, []
    for etiqueta, inicio, largo in bloques(datos, 12, len(datos)):
        if etiqueta == "SDT2":
            escala = struct.unpack_from("<d", datos, inicio + 26)[0]
        elif etiqueta == "SLRE":
            for grupo, i, n in bloques(datos, inicio, inicio + largo):
                if grupo != "SREC":
                    continue
                tipo, puntos = None, []
                for parte, j, m in bloques(datos, i, i + n):
                    if parte == "SRED":
                        tipo = struct.unpack_from("<h", datos, j + 2)[0]
                    elif parte == "SLPU":
                        puntos += [struct.unpack_from("<dd", datos, k) for t, k, _ in bloques(datos, j, j + m)
                                   if t == "SPUN"]
                elementos.append((tipo, puntos))
    return escala, elementos


def menu_salida(p, principal, salida, copia):
    """In the areas window (signage on), the palette's usual exit placed at `salida` inside an area;
    a click on it selects it, a right click on the selected exit opens the exit menu (a popup of
    the program's own), whose "Duplicar" (its second item) starts placing another exit of its type,
    placed by a click at `copia`."""
    clic(principal, 1147, 604)
    clic(principal, *salida)
    clic(principal, *salida)
    foto("salida-seleccionada")
    antes = set(ventanas(p.pid))
    subprocess.run(["xdotool", "mousemove", "--window", principal, str(salida[0]), str(salida[1]), "click", "3"],
                   capture_output=True)
    fin = time.time() + 10 * FACTOR
    while not set(ventanas(p.pid)) - antes:
        comprueba(time.time() < fin, "a right click on the selected exit opened no menu")
        time.sleep(0.2)
    menu = (set(ventanas(p.pid)) - antes).pop()
    time.sleep(0.5)
    foto("salida-menu")
    # The menu's middle item of its three, clicked on the screen (the menu is a window of its own).
    geometria = subprocess.run(["xdotool", "getwindowgeometry", "--shell", menu], capture_output=True,
                               text=True).stdout
    g = dict(linea.split("=", 1) for linea in geometria.split() if "=" in linea)
    comprueba({"X", "Y", "WIDTH", "HEIGHT"} <= g.keys(), f"the exit menu's place: {geometria}")
    subprocess.run(["xdotool", "mousemove", str(int(g["X"]) + int(g["WIDTH"]) // 2),
                    str(int(g["Y"]) + int(g["HEIGHT"]) // 2), "click", "1"], capture_output=True)
    time.sleep(0.5)
    clic(principal, *copia)
    foto("salida-duplicada")


# A plan's stairs group (ESLS) holding one straight stair, of the file of a project that came with
# stairs (the program has no tool to draw one): its base from (2.5, 4.12) to (7.5, 4.12) m, 2.2 m
# wide, 3 m high in 18 steps, named "Escalera norte", its beacons of the marker light BAL-LED-A.
# Its base line crosses the middle of the area that area_dibujada draws (9.88 by 8.23 m).
ESCALERA_FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "planos",
                                "escalera_recta.esls")


def anade_escalera(ruta):
    """The fixture's stairs group put into a plan file in place of the one it has (or added), the
    file's length brought up to date."""
    with open(ruta, "rb") as f:
        datos = f.read()
    with open(ESCALERA_FIXTURE, "rb") as f:
        escaleras = f.read()
    comprueba(datos[:4] == b"FORM" and escaleras[:4] == b"ESLS", f"{ruta} or the stair fixture is not a chunk file")
    resto = b"".join(datos[i - 8:i + n] for t, i, n in bloques(datos, 12, len(datos)) if t != "ESLS")
    cuerpo = datos[8:12] + resto + escaleras
    with open(ruta, "wb") as f:
        f.write(b"FORM" + struct.pack("<I", len(cuerpo)) + cuerpo)


def escalera_en_productos(e, p, principal, conocidas):
    """The reopened plan with the fixture's stair, in the products mode with the whole plan shown
    (the stair's base line crosses the middle of the area, so the middle of the window): the pointer
    on the stair hints at its beacons' reference, and a double click opens the stair editor, closed
    with Esc."""
    clic(principal, 459, 49)
    clic(principal, 1191, 78)
    clic(principal, 300, 700)  # the plan search panel folded
    time.sleep(1)
    clic(principal, 1179, 161)  # the palette's "=": the whole plan
    centro = (575, 427)
    subprocess.run(["xdotool", "mousemove", "--window", principal, str(centro[0]), str(centro[1])],
                   capture_output=True)
    time.sleep(0.3)
    subprocess.run(["xdotool", "mousemove", "--window", principal, str(centro[0] + 3), str(centro[1])],
                   capture_output=True)
    time.sleep(1)
    foto("escalera-pista")
    doble_clic(principal, *centro)
    editor = espera_nueva_ventana(p, "Editando Escalera", conocidas)
    time.sleep(1)
    foto("escalera-editor")
    espera_cierre(p, editor, "the stair editor of the double click", 0.5, tecla="Escape")


def area_dibujada(e):
    """In a new project's plan, signage on, the plan-edit palette's rectangular calculation area and
    two clicks in the areas window, and in it a usual exit duplicated from its menu; the project
    saved into a new folder and the program closed: the saved plan holds that one area, its four
    corners the clicked rectangle (the plan's scale), moved so that its lower-left corner is the
    origin, and the two usual exits where they were clicked. Then the plan given a stair, as a
    project that came with one: opened again, the stair hints and opens its editor in the products
    window."""
    activa_sennalizacion(e)
    # Two corners in the areas window (300 x 250 pixels); the exits inside, away from its sides.
    esquinas = ((500, 300), (800, 550))
    salidas = ((600, 400), (700, 460))
    with programa(e) as p:
        principal, conocidas = ventana_principal(p)
        crea_primer_plano(e, p, principal, conocidas)
        # The plan search panel folded first (a press on the plan while it is open folds it), so
        # that the areas window keeps its width, and the view its scale, from here on.
        clic(principal, 300, 700)
        time.sleep(1)
        dibuja_area(principal, *esquinas)
        foto("area-dibujada")
        menu_salida(p, principal, *salidas)
        guarda_proyecto_nuevo(e, p, principal, conocidas)
        texto = e.lee_salida(p)
        comprueba("[caja]" not in texto.replace("[caja] Gestor de Proyectos: No hay ningún plano", ""),
                  f"a message came up: {texto}")
        cierra_limpio(e, p, principal)

    escala, elementos = lee_elementos_plano(os.path.join(e.proyectos, "Obra", "01Planta baja.pln"))
    comprueba(len(elementos) == 1, f"{len(elementos)} elements in the saved plan: {elementos}")
    tipo, puntos = elementos[0]
    comprueba(tipo == 0 and len(puntos) == 4, f"not a four-cornered calculation area: kind {tipo}, {puntos}")
    xs, ys = sorted({round(x, 6) for x, _ in puntos}), sorted({round(y, 6) for _, y in puntos})
    comprueba(len(xs) == 2 and len(ys) == 2 and len(set(puntos)) == 4, f"not a rectangle: {puntos}")
    comprueba(xs[0] == 0 and ys[0] == 0, f"the lower-left corner is not the origin: {puntos}")
    (x1, y1), (x2, y2) = esquinas
    for medida, pixeles in ((xs[1], abs(x2 - x1)), (ys[1], abs(y2 - y1))):
        comprueba(abs(medida - pixeles * escala) <= 1.5 * escala,
                  f"a side of {medida} m, not {pixeles} pixels of {escala} m: {puntos}")
    # The exits, in plan metres from the area's lower-left corner (the window's y grows downwards).
    _, _, exits = lee_objetos_plano(os.path.join(e.proyectos, "Obra", "01Planta baja.pln"))
    comprueba([t for t, _, _ in exits] == [0, 0], f"not two usual exits: {exits}")
    for (_, x, y), (px, py) in zip(sorted(exits), sorted(salidas, key=lambda s: s[0])):
        comprueba(abs(x - (px - x1) * escala) <= 1.5 * escala and abs(y - (y2 - py) * escala) <= 1.5 * escala,
                  f"an exit at ({x}, {y}) m, not at the pixel {px, py}: {exits}")

    # The plan given a stair, as a project that came with one: opened again, the stair in the
    # products window.
    anade_escalera(os.path.join(e.proyectos, "Obra", "01Planta baja.pln"))
    with programa(e) as p:
        principal, conocidas = abre_proyecto_guardado(e, p)
        escalera_en_productos(e, p, principal, conocidas)
        texto = e.lee_salida(p)
        comprueba("[caja]" not in texto, f"a message came up: {texto}")
        cierra_limpio(e, p, principal)


# The whole job's signage, runs, objectives and heights steps. Signage is on for the whole job (a
# designer who does signage has it on): the areas window shows its exit tools, the placement
# palette its signage controls, the objectives dialog its signage tab and the results palette its
# signage tab.

# The products list window sorts its rows by reference: the row (window coordinates) of each
# product the whole job preselects.
FILAS_LISTA_PRODUCTOS = {"BAL-LED-A": 65, "LUM-N60": 85, "LUM-SALIDA": 105}
# The second measuring height the whole job sets in the plan's objectives (the first stays 0).
SEGUNDA_ALTURA = 1.0
# The room's usual exit, where the evacuation route ends (the areas window's pixel), and the
# largest distance from an exit to its sign the plan's signage objective allows (metres; the
# standard's 0.00 asks for the sign exactly over the exit).
SALIDA = (935, 464)
DISTANCIA_SALIDA_ROTULO = 1.0
# The exit-sign luminaires, mounted on the wall: each placed at a wall of the room (the window's
# pixel) with the direction its sign is to face (degrees counter-clockwise from the plan's +x): one
# over the exit, looking down the route's last leg, one on the left wall, looking along its first
# leg. The mouse turns a luminaire's body, which lies along the wall: a wall-mounted body shows its
# sign a quarter turn counter-clockwise from the direction it is turned to (the zone the window
# draws shows it), so each is turned a quarter turn clockwise from where its sign is to face.
ROTULOS = (((950, 466), -90), ((750, 650), 0))


def giro_rotulo(direccion):
    """The turn of a wall-mounted exit-sign luminaire's body whose sign faces the direction
    (degrees), in radians within -pi … pi."""
    return math.remainder(math.radians(direccion - 90), 2 * math.pi)


def destino_giro(punto, direccion, largo=80):
    """Where the mouse is dragged from the luminaire's place to turn its body so that its sign faces
    the direction (the window's y grows downwards)."""
    giro = giro_rotulo(direccion)
    return round(punto[0] + largo * math.cos(giro)), round(punto[1] - largo * math.sin(giro))


def activa_sennalizacion(e):
    """Signage switched on for new projects in the user INI's QORVE section."""
    ini = os.path.join(e.env["XDG_DATA_HOME"], "Travenio", "Orbel", "Orbel.ini")
    with open(ini, encoding="utf-8") as f:
        lineas = f.read().splitlines()
    lineas.insert(lineas.index("[QORVE]") + 1, "SENNALIZACION=SI")
    with open(ini, "w", encoding="utf-8") as f:
        f.write("\n".join(lineas) + "\n")


def base_intercambio(e):
    """The exchange database the program works on (it names it to the catalogue in its INI)."""
    return os.path.join(os.path.dirname(e.trabajo), "proyecto.mdb")


def referencias_intercambio(e):
    """The references the exchange database holds, read as the catalogue left them (a check: the
    scenarios never write products)."""
    con = abre_base(base_intercambio(e))
    try:
        return [r for r, in con.execute("SELECT Referencia FROM PRODUCTOS ORDER BY Referencia")]
    finally:
        con.close()


def espera_ventana_catalogo():
    """The catalogue program's window (a process of its own), found by its title, once shown."""
    fin = time.time() + ESPERA
    while time.time() < fin:
        v = xdotool("search", "--onlyvisible", "--name", "^EUR_710 - ")
        if v:
            time.sleep(1)
            espera_quieto(ventana=v[0])
            return v[0]
        time.sleep(0.3)
    raise Fallo(f"the catalogue's window did not show within {ESPERA} s")


# Where the catalogue's window (1100 x 640, centred on the 1280 x 800 screen) has its search field,
# the first product found and its "Añadir al proyecto" button (window coordinates).
CATALOGO_BUSCAR = (400, 22)
CATALOGO_PRIMERA_FILA = (300, 67)
CATALOGO_ANADIR = (1030, 593)
# The products list window's "Abrir catálogo".
LISTA_ABRIR_CATALOGO = (870, 45)


def elige_en_catalogo(e, p, lista, elecciones, nombre_foto=None):
    """In the products list window, "Abrir catálogo"; in the catalogue's window, each reference
    searched (typed into its search field) and added to the project as `elecciones` says: "intro"
    (Enter takes the search to the product found, Enter adds it), "doble" (a double click on it) or
    "boton" (its Añadir al proyecto button). Each must reach the exchange database and, without a
    restart, the list window's grid; the catalogue's window is then closed."""
    inicio = len(e.lee_salida(p))
    clic(lista, *LISTA_ABRIR_CATALOGO)
    catalogo = espera_ventana_catalogo()
    for referencia, modo in elecciones:
        clic(catalogo, *CATALOGO_BUSCAR)
        subprocess.run(["xdotool", "key", "ctrl+a", "type", "--delay", "15", referencia], capture_output=True)
        time.sleep(0.5)
        if modo == "intro":
            pulsa(catalogo, "Return")
            time.sleep(0.3)
            pulsa(catalogo, "Return")
        elif modo == "doble":
            doble_clic(catalogo, *CATALOGO_PRIMERA_FILA)
        else:
            clic(catalogo, *CATALOGO_ANADIR)
        fin = time.time() + ESPERA / 4
        while referencia not in referencias_intercambio(e):
            comprueba(time.time() < fin, f"{referencia} ({modo}) did not reach the exchange database: "
                                         f"{referencias_intercambio(e)}")
            time.sleep(0.3)
    time.sleep(1)
    if nombre_foto:
        foto(nombre_foto + "-catalogo")
    cierra_ventana(catalogo)
    fin = time.time() + ESPERA / 4
    while catalogo in xdotool("search", "--onlyvisible", "--name", "^EUR_710 - "):
        comprueba(time.time() < fin, "the catalogue's window did not close")
        time.sleep(0.3)
    time.sleep(1)
    if nombre_foto:
        foto(nombre_foto + "-lista")
    elegidas = sorted(r for r, _ in elecciones)
    comprueba(referencias_intercambio(e) == elegidas,
              f"the exchange database holds {referencias_intercambio(e)}, not {elegidas}")
    texto_nuevo = e.lee_salida(p)[inicio:]
    comprueba("[caja]" not in texto_nuevo, f"taking products from the catalogue showed a message: {texto_nuevo}")


def ubica_desde_lista(p, principal, conocidas, referencia, fila=None, nombre_foto=None, catalogo=None, e=None):
    """The placement palette's "..." and, in the products list window, the reference's row (by
    default its place among the whole job's products) and its Ubicar, which closes the window and
    starts placing the reference. With `catalogo`, the products are first taken from the
    catalogue's window (`elige_en_catalogo`). (With signage on too, the palette fits its column
    without a scroll bar: the "..." stays in its place.)"""
    lista = clic_abre(p, principal, 1237, 217, texto(526), conocidas)
    time.sleep(0.5)
    if catalogo:
        elige_en_catalogo(e, p, lista, catalogo, nombre_foto)
    if nombre_foto:
        foto(nombre_foto)
    # The row, then Ubicar; again while the window stays: a loaded machine may lose the click on
    # the row, or refill the grid after it (a late refresh stands it on its first row).
    for intento in range(3):
        clic(lista, 340, fila or FILAS_LISTA_PRODUCTOS[referencia])
        clic(lista, 952, 45)
        fin = time.time() + ESPERA / 6
        while lista in ventanas(p.pid) and time.time() < fin:
            time.sleep(0.2)
        if lista not in ventanas(p.pid):
            break
    espera_cierre(p, lista, f"the products list, on Ubicar for {referencia},", 0.5)


def arrastra(ventana, desde, hasta):
    """The left button pressed at one point of the window, the pointer taken in steps to another,
    and released there."""
    pasos = [(desde[0] + (hasta[0] - desde[0]) * i // 4, desde[1] + (hasta[1] - desde[1]) * i // 4)
             for i in range(1, 5)]
    orden = ["mousemove", "--window", ventana, str(desde[0]), str(desde[1]), "mousedown", "1"]
    for x, y in pasos:
        orden += ["sleep", "0.1", "mousemove", "--window", ventana, str(x), str(y)]
    subprocess.run(["xdotool", *orden, "sleep", "0.1", "mouseup", "1"], capture_output=True)
    time.sleep(0.5)


def coloca_con_insert(p, principal, puntos, orientaciones=None):
    """Each placement of the chosen reference: the pointer at the point, Insert starts the placement
    there and a click places the product. A wall-mounted luminaire is then turned: dragged from its
    place towards the point of `orientaciones` it is to face. Esc leaves the new product, which
    stays selected, before the next one."""
    for i, (x, y) in enumerate(puntos):
        subprocess.run(["xdotool", "mousemove", "--window", principal, str(x), str(y)], capture_output=True)
        time.sleep(0.3)
        pulsa(principal, "Insert")
        time.sleep(0.5)
        clic(principal, x, y)
        if orientaciones:
            arrastra(principal, (x, y), orientaciones[i])
        pulsa(principal, "Escape")
        time.sleep(0.3)


def dibuja_salida_peana_y_punto_seguridad(e, p, principal):
    """The plan-edit palette's usual exit, clicked where the route ends; its pedestal rectangle (two
    corners inside the room's calculation area) and its safety point, clicked on the room's floor."""
    clic(principal, 1147, 604)
    clic(principal, *SALIDA)
    clic(principal, 1147, 480)
    clic(principal, 860, 478)
    clic(principal, 900, 508)
    clic(principal, 1147, 544)
    clic(principal, 850, 600)
    time.sleep(0.5)
    foto("t8b-salida-peana-punto")


def coloca_tramo_y_rotulos(e, p, principal, conocidas):
    """In the products mode: the marker light from the products list, placed as a run of 6 units
    (the placement-mode dialog) drawn as a polyline of three vertices ended by a double click; then
    the exit-sign luminaire, set to the wall by the palette's Pared, placed twice with its sign
    turned into the room."""
    ubica_desde_lista(p, principal, conocidas, "BAL-LED-A")
    modo = espera_nueva_ventana(p, texto(1101), conocidas)
    time.sleep(0.5)
    subprocess.run(["xdotool", "windowfocus", "--sync", modo, "key", "ctrl+a", "type", "6"], capture_output=True)
    foto("t9b-modo-tramo")
    pulsa(modo, "Return")
    espera_cierre(p, modo, "the placement-mode dialog", 0.5)
    clic(principal, 770, 655)
    clic(principal, 850, 655)
    doble_clic(principal, 930, 655)
    pulsa(principal, "Escape")
    time.sleep(0.3)
    foto("t9c-tramo")
    ubica_desde_lista(p, principal, conocidas, "LUM-SALIDA")
    clic(principal, 1142, 509)  # Pared
    foto("t9d-pared")
    coloca_con_insert(p, principal, [r for r, _ in ROTULOS], [destino_giro(r, d) for r, d in ROTULOS])
    foto("t9d-rotulos")
    # The palette's Rótulo on the exit-sign reference: the sign dialog shows its faces.
    inicio = len(e.lee_salida(p))
    caras = clic_abre(p, principal, 1187, 337, texto(1249), conocidas)
    time.sleep(1)
    foto("t9e-caras-rotulo")
    pulsa(caras, "Escape")
    espera_cierre(p, caras, "the sign dialog")
    texto_nuevo = e.lee_salida(p)[inicio:]
    comprueba("[caja]" not in texto_nuevo, f"the sign dialog showed a message: {texto_nuevo}")


def fija_objetivos_plano(e, p, principal, conocidas):
    """The placement palette's Objetivos: in the plan objectives dialog, the lighting tab's
    Modificar, the second measuring plane enabled at SEGUNDA_ALTURA and Enter (its Aceptar); then
    the signage tab's Modificar, the standard "CTE" chosen from its list (typed), the exit's largest
    distance to its sign set to DISTANCIA_SALIDA_ROTULO, the tick that accepts it, and Cerrar."""
    dialogo = clic_abre(p, principal, 1194, 101, texto(999), conocidas)
    time.sleep(1)
    clic(principal, 750, 518)  # Modificar (the dialog keeps its width while a tab edits)
    time.sleep(0.5)
    clic(principal, 506, 410)  # Habilitar 2º plano de medida
    clic(principal, 822, 442)
    escribe_comprobado(dialogo, f"{SEGUNDA_ALTURA:.2f}")
    foto("t9f-objetivos")
    pulsa(dialogo, "Return")
    time.sleep(1)
    foto("t9g-objetivos-aceptados")
    clic(principal, 620, 68)  # the signage tab ("Señalización", "Signage")
    clic(principal, 755, 693)  # Modificar
    clic(principal, 642, 139)  # the standards' list
    pulsa(dialogo, "c", "Return")
    time.sleep(0.5)
    clic(principal, 750, 322)  # Distancia Horizontal entre Salida y Rótulo
    escribe_comprobado(dialogo, f"{DISTANCIA_SALIDA_ROTULO:.2f}")
    foto("t9h-objetivo-sennalizacion")
    clic(principal, 725, 693)  # the tick
    time.sleep(0.5)
    foto("t9i-sennalizacion-aceptada")
    clic(principal, 756, 733)  # Cerrar
    espera_cierre(p, dialogo, "the plan objectives dialog", 0.5)


def pregunta_altura(altura):
    """The results frame's question about a measuring plane not calculated, as the program writes
    it to stderr (its caption "h = %.2lf m.", the line break as \\n)."""
    return "[caja] ORBEL: " + texto(1185).replace("\n", "\\n") % ("h = %.2f m." % altura)


def pregunta_segunda_altura(e, p, principal):
    """Before the calculation, in the results mode: the second height's radio now reads that height
    and asks to calculate its plane, whose grid is not calculated yet; No (Escape) leaves it so."""
    inicio = len(e.lee_salida(p))
    clic(principal, 1142, 352)
    pregunta = pregunta_altura(SEGUNDA_ALTURA)
    espera_texto(p, e, pregunta, "the second height's calculate-now question")
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "Escape"], capture_output=True)  # No
    time.sleep(0.5)
    otras = e.lee_salida(p)[inicio:].replace(pregunta, "")
    comprueba("[caja]" not in otras, f"the second height asked something else: {otras}")


def comprueba_dos_alturas_calculadas(e, p, principal):
    """After Calcular both heights' radios find their grids calculated: neither asks to calculate."""
    inicio = len(e.lee_salida(p))
    clic(principal, 1142, 332)
    clic(principal, 1142, 352)
    time.sleep(1)
    foto("t11b-segunda-altura")
    texto_nuevo = e.lee_salida(p)[inicio:]
    comprueba("[caja]" not in texto_nuevo, f"a height was not calculated: {texto_nuevo}")


def lee_resumen_sennalizacion(registro):
    """The signage summary's figures as its window showed them, read from the record of the windows'
    texts: row label -> the first figure written after it (the record keeps each window's widgets in
    their order, a row's label before its cells). The record does not write a line twice: a row whose
    figure repeats an earlier one of the window has none of its own, and takes the figure of the row
    before it in its group (the only earlier figure of that shape)."""
    titulo = texto(1630)
    etiquetas = {texto(n): n for n in (*range(1640, 1657), *range(1658, 1662))}
    # What a figure cell holds (a label's hint and the window's button are not figures).
    cifra = re.compile(r"--|[<>]=|[0-9]")
    valores, fila = {}, None
    with open(registro, encoding="utf-8") as f:
        for linea in f.read().splitlines():
            ventana, _, t = linea.partition("\t")
            if ventana != titulo:
                continue
            if t in etiquetas:
                fila = etiquetas[t]
            elif fila is not None and fila not in valores and cifra.match(t):
                valores[fila] = t
    for fila in (*range(1647, 1651), 1660, 1661):
        if fila not in valores and fila - 1 in valores:
            valores[fila] = valores[fila - 1]
    return valores


def comprueba_resumen_sennalizacion(e, p, principal, conocidas):
    """The results palette's signage tab and its Resumen: the plan's signage summary, its figures
    read as a user reads them. With the signs turned into the room, the route is partly in sight of
    a sign, the usual exit has its sign within the objective's distance and the evacuation signs
    cover part of the floor; no fire or information sign covers any."""
    registro = e.env["ORBEL_REGISTRO_TEXTOS"]
    clic(principal, 1216, 312)
    foto("t12b-pestana-sennalizacion")
    resumen = clic_abre(p, principal, 1191, 399, texto(1630), conocidas)
    time.sleep(1)
    foto("t12c-resumen-sennalizacion")
    pulsa(resumen, "Escape")
    espera_cierre(p, resumen, "the signage summary", 0.5)
    clic(principal, 1160, 312)  # back to the illumination tab
    valores = lee_resumen_sennalizacion(registro)
    porcentaje = re.compile(r"([0-9]+(?:\.[0-9]+)?) %$")
    superficie = re.compile(r"([0-9]+(?:\.[0-9]+)?) m²\s+\(([0-9]+(?:\.[0-9]+)?) %\)$")
    recorridos = porcentaje.match(valores.get(1646, ""))
    comprueba(recorridos and 0 < float(recorridos[1]) <= 100,
              f"the summary's evacuation routes in sight of a sign: {valores}")
    comprueba(valores.get(1647) == "100.0 %", f"the summary's usual exits with their sign: {valores}")
    cubiertas = [superficie.match(valores.get(n, "")) for n in (1659, 1660, 1661)]
    comprueba(all(cubiertas), f"the summary's covered surfaces: {valores}")
    evacuacion, incendios, informacion = [(float(m[1]), float(m[2])) for m in cubiertas]
    comprueba(evacuacion[0] > 0 and 0 < evacuacion[1] <= 100,
              f"the evacuation signs cover {evacuacion[0]} m² ({evacuacion[1]} %): {valores}")
    comprueba(incendios == informacion == (0.0, 0.0), f"no fire or information sign, yet: {valores}")
    print(f"(the signage summary: routes {recorridos[1]} % in sight, usual exit {valores[1647]}, "
          f"{evacuacion[0]} m² ({evacuacion[1]} %) covered by evacuation signs)")
    return valores


def comprueba_sennalizacion_informe(texto_informe, que):
    """The report's signage chapter of the evacuation signs, with its coverage: the usual exit
    signed."""
    faltan = [t for t in (texto(1720), texto(1738)) if t not in texto_informe]
    salida = f"{texto(1740)}: 1 {texto(389)} 1 (100 %) {texto(1724)}"
    if not re.search(re.escape(salida).replace(r"\ ", r"\s+"), texto_informe):
        faltan.append(salida)
    comprueba(not faltan, f"{que} lacks its signage chapter's {faltan}: {texto_informe[:4000]}")


def comprueba_anexo_fichas(pdf, p):
    """The annex of data sheets the catalogue program printed beside the report, named after it:
    one page for each product the job uses, in reference order, each with its reference, the
    luminaires' with their photometric curve, the sign luminaire's with its pictogram too."""
    anexo = os.path.join(os.path.dirname(pdf), f"informe - {texto(1509)}.pdf")
    espera_documento(anexo, p, b"%%EOF")
    paginas = []
    for n in (1, 2, 3, 4):
        r = subprocess.run(["pdftotext", "-f", str(n), "-l", str(n), "-layout", anexo, "-"], capture_output=True,
                           text=True)
        if r.returncode != 0:
            break
        paginas.append(r.stdout)
    referencias = ["BAL-LED-A", "LUM-N60", "LUM-SALIDA"]
    comprueba(len(paginas) == 3 and all(ref in t for ref, t in zip(referencias, paginas)),
              f"the annex's pages do not hold {referencias} one each: {paginas}")
    r = subprocess.run(["pdfimages", "-list", anexo], capture_output=True, text=True)
    imagenes = [int(l.split()[0]) for l in r.stdout.splitlines()[2:] if l.split()[2:3] == ["image"]]
    comprueba(sorted(imagenes) == [2, 3, 3], f"the annex's pictures by page: {imagenes}")
    return anexo


def comprueba_informe_trabajo(pdf):
    """What the printed report tells of the job's steps: the uniformity at each measuring height,
    the marker-light runs' table with the run of 6 units, and the product list counting the run's
    6 marker lights and the 2 exit-sign luminaires."""
    r = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True)
    comprueba(r.returncode == 0, f"pdftotext failed: {r.stderr}")
    faltan = [texto(1750).replace("%.2lf", "%.2f") % altura for altura in (0.0, SEGUNDA_ALTURA)]
    faltan = [t for t in faltan + [texto(1729)] if t not in r.stdout]
    for patron in (r"\bBAL-LED-A\s+[0-9.]+\s+6\s*$", r"^\s*6\s+BAL-LED-A\b", r"^\s*2\s+LUM-SALIDA\b"):
        if not re.search(patron, r.stdout, re.MULTILINE):
            faltan.append(patron)
    comprueba(not faltan, f"the printed report lacks {faltan}: {r.stdout[:4000]}")


def lee_objetos_plano(ruta):
    """What a plan file holds besides its elements: the measuring heights of its lighting objective
    (DOBJ: the first at 44, the second at 64), its point objects (LPTS of DPTS: kind at 2, x, y)
    and its exits (LEXI of EXIT: kind at 2, x, y)."""
    with open(ruta, "rb") as f:
        datos = f.read()
    alturas, puntos, salidas = None, [], []
    for etiqueta, inicio, largo in bloques(datos, 12, len(datos)):
        if etiqueta == "DOBJ":
            alturas = struct.unpack_from("<d", datos, inicio + 44)[0], struct.unpack_from("<d", datos, inicio + 64)[0]
        elif etiqueta in ("LPTS", "LEXI"):
            for parte, i, _ in bloques(datos, inicio, inicio + largo):
                if parte in ("DPTS", "EXIT"):
                    (puntos if parte == "DPTS" else salidas).append(struct.unpack_from("<hdd", datos, i + 2))
    return alturas, puntos, salidas


def comprueba_senalizacion_reabierta(e):
    """The reopened project as the working folder holds it: the plan file keeps the pedestal, the
    safety point, the usual exit, both measuring heights and the signage objective (the standard
    CTE with the exit's distance set); the database keeps the run of 6 marker lights with its three
    vertices and the two exit-sign luminaires, each with its sign on a face, mounted on the wall
    and turned as they were."""
    plano = os.path.join(e.trabajo, "01Planta baja.pln")
    _, elementos = lee_elementos_plano(plano)
    peanas = [pts for t, pts in elementos if t == 2]
    comprueba(len(peanas) == 1 and len(peanas[0]) == 4, f"the pedestal is not saved: {[t for t, _ in elementos]}")
    alturas, puntos, salidas = lee_objetos_plano(plano)
    comprueba(alturas is not None and abs(alturas[0]) < 1e-9 and abs(alturas[1] - SEGUNDA_ALTURA) < 1e-9,
              f"the plan's measuring heights: {alturas}")
    comprueba([t for t, _, _ in puntos] == [0], f"the plan's point objects: {puntos}")
    comprueba([t for t, _, _ in salidas] == [0], f"the plan's exits: {salidas}")
    objetivo = objetivo_sennalizacion_plano(plano)
    comprueba(objetivo is not None and b"CTE" in objetivo and struct.unpack_from("<I", objetivo, 6)[0] == 3
              and struct.unpack_from("<d", objetivo, 32)[0] == DISTANCIA_SALIDA_ROTULO,
              f"the plan's signage objective: {objetivo}")
    con = abre_base(os.path.join(e.trabajo, "proyecto.mdb"))
    try:
        tramos = con.execute("SELECT t.CodTramoProducto, t.nombreRef, t.Unidades FROM TRAMOSPRODUCTOS1 t JOIN PLANOS p "
                             "ON p.IdPlano = t.CodPlano WHERE p.NombrePlano = 'Planta baja'").fetchall()
        comprueba([(r, u) for _, r, u in tramos] == [("BAL-LED-A", 6)], f"the plan's runs: {tramos}")
        vertices = con.execute("SELECT X, Y FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? ORDER BY Orden",
                               (tramos[0][0],)).fetchall()
        comprueba(len(vertices) == 3 and vertices[0][0] < vertices[1][0] < vertices[2][0]
                  and len({round(y, 6) for _, y in vertices}) == 1, f"the run's vertices: {vertices}")
        rotulos = con.execute("SELECT u.Rotulo, u.PosicionRotulo, u.Alfa, u.Gamma FROM PRODUCTOSUTILIZADOS u JOIN "
                              "PLANOS p ON p.IdPlano = u.IdPlano WHERE p.NombrePlano = 'Planta baja' AND "
                              "u.Ref = 'LUM-SALIDA' ORDER BY u.CoordenadaY DESC").fetchall()
    finally:
        con.close()
    comprueba(len(rotulos) == 2 and all(n == 1 and caras and int(caras) != 0 for n, caras, _, _ in rotulos),
              f"the exit-sign luminaires and their faces: {rotulos}")
    # Turned so that each sign faces into the room, in steps of 5 degrees.
    giros = [giro_rotulo(d) for _, d in ROTULOS]
    comprueba(all(abs(alfa - math.pi / 2) < 1e-6 and abs(math.remainder(gamma - giro, 2 * math.pi)) < 0.05
                  for (_, _, alfa, gamma), giro in zip(rotulos, giros)),
              f"the exit-sign luminaires are not on the wall, turned {giros}: {rotulos}")


PULGADA = 0.0254  # metres


def escala_plantilla_a_metros(e, p, principal, conocidas):
    """The shared floor plan is drawn in inches (its dimensions read 37, 192, 266 ...) and the
    import takes drawing units as metres, so the template first lies at a size no building has.
    As a user sets it right: the palette's scale tool, a segment drawn across the plan, and in the
    scale dialog the segment's real length, the length it shows (copied, as a user reads it) in
    inches given in metres. "Plano completo" then shows the whole plan again, filling the window,
    now at a building's size."""
    clic(principal, 1228, 132)  # Escalar
    clic(principal, 400, 720)
    dialogo = clic_abre(p, principal, 1000, 720, texto(834), conocidas)
    time.sleep(1)
    foto("t5c-escala")
    medido = None
    for _ in range(5):  # the copy may come before the dialog takes keys on a loaded machine
        pulsa(dialogo, "ctrl+a", "ctrl+c")
        time.sleep(0.5)
        medido = lee_portapapeles()
        if medido:
            break
    comprueba(medido, "the scale dialog's length could not be copied")
    medida = float(medido.replace(",", "."))
    # 600 pixels across a drawing some 960 by 940 units shown in a window 670 pixels high.
    comprueba(300 < medida < 3000, f"a segment across the template measures {medida} m: not the drawing's units")
    real = f"{medida * PULGADA:.4f}"
    subprocess.run(["xdotool", "windowfocus", "--sync", dialogo, "key", "ctrl+a", "type", "--delay", "20", real],
                   capture_output=True)
    pulsa(dialogo, "Return")
    espera_cierre(p, dialogo, "the scale dialog", 0.5)
    clic(principal, 1174, 132)  # Plano completo
    time.sleep(1)
    foto("t5d-escalado")


ORDEN_DXF = """
import ezdxf, json, sys
d = ezdxf.readfile(sys.argv[1])
auditoria = d.audit()
msp = d.modelspace()
tipos, capas, curvas, referencias, area, leyenda = {}, {}, [], [], [], []
for entidad in msp:
    tipos[entidad.dxftype()] = tipos.get(entidad.dxftype(), 0) + 1
    capas[entidad.dxf.layer] = capas.get(entidad.dxf.layer, 0) + 1
    if entidad.dxf.layer.startswith(sys.argv[2]):
        if entidad.dxftype() == "POLYLINE":
            curvas.append([entidad.dxf.color, [[round(c, 4) for c in v.dxf.location] for v in entidad.vertices]])
        elif entidad.dxftype() == "TEXT":
            curvas.append([entidad.dxf.color, entidad.dxf.text])
    if entidad.dxf.layer == "REF_PRODUCTOS" and entidad.dxftype() == "TEXT":
        referencias.append(entidad.dxf.text)
    if entidad.dxf.layer == sys.argv[3] and entidad.dxftype() == "TEXT":
        leyenda.append(entidad.dxf.text)
    if entidad.dxf.layer == "AREAS_DE_CALCULO" and entidad.dxftype() == "POLYLINE":
        area = [[round(c, 4) for c in v.dxf.location] for v in entidad.vertices]
print(json.dumps({"tipos": tipos, "capas": capas, "tabla": [c.dxf.name for c in d.layers], "curvas": curvas,
                  "referencias": referencias, "area": area, "leyenda": leyenda,
                  "errores": [str(x.message) for x in auditoria.errors],
                  "bloques": [b.name for b in d.blocks]}))
"""


def lee_dxf(ruta):
    """A DXF file as ezdxf reads it: entity counts by kind and by layer, the layer table, the
    blocks, the products' reference texts, the calculation area's vertices, the legend's texts,
    the isolux layers' curves (colour and vertices) and labels, and the errors ezdxf's audit
    finds; None without ezdxf."""
    r = subprocess.run(["/usr/bin/python3", "-c", "import ezdxf"], capture_output=True)
    if r.returncode != 0:
        print("(no ezdxf: the DXF results are not read back)")
        return None
    r = subprocess.run(["/usr/bin/python3", "-c", ORDEN_DXF, ruta, texto(431).split("%")[0], texto(432)],
                       capture_output=True, text=True, timeout=ESPERA)
    comprueba(r.returncode == 0, f"ezdxf did not read {ruta}: {r.stderr[-2000:]}")
    return json.loads(r.stdout)


def exporta_resultados_dxf(e, p, principal, conocidas, nombre):
    """The results palette's DXF export of the calculated plan: the save dialog, where the path is
    typed, and the outcome's box, answered with its OK. The file read back: the calculation area,
    the luminaires and the route as entities on their layers, and an isolux layer of the
    calculation height holding curves and their level labels. Returns what ezdxf read."""
    clic(principal, 1233, 78)
    dialogo = clic_abre(p, principal, 1222, 592, texto(332), conocidas)
    time.sleep(1)
    ruta = os.path.join(e.env["XDG_DOCUMENTS_DIR"], nombre)
    escribe_comprobado(dialogo, ruta)
    inicio = len(e.lee_salida(p))
    pulsa(dialogo, "Return")
    hecho = f"[caja] {texto(335)}: {texto(333)}"
    espera_texto(p, e, hecho, "word that the DXF was exported", inicio)
    foto("dxf-" + nombre)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "Return"], capture_output=True)
    time.sleep(0.5)
    otros = e.lee_salida(p)[inicio:].replace(hecho, "")
    comprueba("[caja]" not in otros, f"the DXF export showed another message: {otros}")
    dxf = lee_dxf(ruta)
    if dxf is None:
        return None
    capas = dxf["capas"]
    isolux = [c for c in capas if c.startswith(texto(431).split("%")[0])]
    comprueba(capas.get("AREAS_DE_CALCULO") == 1, f"the calculation area is not in the DXF: {capas}")
    comprueba(dxf["referencias"].count("LUM-N60") == 2 and capas.get("POSICION_PRODUCTOS", 0) >= 2,
              f"the two luminaires are not in the DXF: {capas} {dxf['referencias']}")
    comprueba(capas.get("RECORRIDOS_DE_EVACUACION", 0) >= 2,
              f"the route and its arrowhead are not in the DXF: {capas}")
    comprueba(isolux and all(c in dxf["tabla"] for c in isolux), f"no isolux layer in the DXF: {capas}")
    # The legend: its title, the route's line and name (a text beyond ASCII, in the file's code
    # page), the luminaire's symbol and reference.
    leyenda = dxf["leyenda"]
    comprueba(capas.get(texto(432), 0) >= 5 and leyenda[:1] == [texto(432)] and texto(1164) in leyenda
              and "LUM-N60" in leyenda, f"the DXF's legend: {leyenda}")
    comprueba(not dxf["errores"], f"ezdxf's audit finds errors in the DXF: {dxf['errores']}")
    lineas = [c for c in dxf["curvas"] if isinstance(c[1], list)]
    etiquetas = [c for c in dxf["curvas"] if isinstance(c[1], str)]
    comprueba(lineas and all(len(v) >= 2 for _, v in lineas), f"the isolux layer holds no curves: {dxf['curvas']}")
    comprueba(etiquetas and all(float(t) > 0 for _, t in etiquetas), f"the isolux curves have no levels: {etiquetas}")
    comprueba(dxf["tipos"].get("INSERT", 0) >= 2 and dxf["tipos"].get("POLYLINE", 0) >= 3 + len(lineas),
              f"the DXF's entities: {dxf['tipos']}")
    print(f"({nombre}: {dxf['tipos']}; {len(lineas)} isolux curves at {sorted({float(t) for _, t in etiquetas})} lx)")
    return dxf


def exporta_presupuesto(e, p, principal, conocidas, unidades):
    """The project tab's budget button: the format dialog, its plain text option, OK; the catalogue
    program asks where to save the budget (its own save dialog) and writes it there. Read back: the
    project's name, the luminaire with its reference code and as many units as were placed, and a
    total; nothing in the hidden work folder."""
    clic(principal, 159, 49)
    dialogo = clic_barra(p, principal, 210, 90, texto(519), conocidas)
    presupuesto = os.path.join(e.proyectos, "Presupuesto exportado.txt")
    comprueba(not os.path.exists(presupuesto), "a budget was there before it was asked for")
    subprocess.run(["xdotool", "mousemove", "--window", dialogo, "40", "71", "click", "1"], capture_output=True)
    time.sleep(0.5)
    foto("t20-presupuesto")
    inicio = len(e.lee_salida(p))
    pulsa(dialogo, "Return")
    # The catalogue's save dialog (a process of its own), in the program's language.
    fin = time.time() + ESPERA
    guardar = []
    while not guardar and time.time() < fin:
        guardar = xdotool("search", "--onlyvisible", "--name", "^(Exportar el presupuesto|Export the budget)$")
        time.sleep(0.3)
    comprueba(guardar, "the catalogue did not ask where to save the budget")
    time.sleep(1)
    espera_quieto(ventana=guardar[0])
    foto("t20-presupuesto-guardar")
    escribe_comprobado(guardar[0], presupuesto)
    pulsa(guardar[0], "Return")
    espera_documento(presupuesto, p, b"")
    comprueba(not os.path.exists(os.path.join(e.trabajo, "PRESUPUESTO.TXT")),
              "the budget was also written into the hidden work folder")
    with open(presupuesto, encoding="utf-8") as f:
        lineas = [l.split("\t") for l in f.read().splitlines()]
    comprueba(lineas and lineas[0] == ["Presupuesto", texto(2)], f"the budget's heading: {lineas}")
    partidas = {l[0]: l[1:] for l in lineas[2:] if len(l) == 5}
    comprueba(partidas.get("LUM-N60", [None])[:2] == ["C0001", str(unidades)],
              f"the budget does not hold {unidades} units of LUM-N60: {lineas}")
    comprueba("Total" in partidas, f"the budget has no total: {lineas}")
    salida = e.lee_salida(p)[inicio:]
    comprueba("[caja]" not in salida, f"the budget showed a message: {salida}")
    subprocess.run(["xdotool", "windowraise", principal], capture_output=True)
    time.sleep(0.5)


def valor_informe(texto_informe, rotulo, unidad):
    """The last figure before the unit on the report's line that carries the label."""
    for linea in texto_informe.splitlines():
        if rotulo in linea:
            cifras = re.findall(r"([0-9]+(?:[.,][0-9]+)?)\s*" + re.escape(unidad), linea.split(rotulo, 1)[1])
            if cifras:
                return float(cifras[-1].replace(",", "."))
    raise Fallo(f"no '{rotulo}' with a value in {unidad} in the report: {texto_informe[:3000]}")


def comprueba_resultados_informe(texto_informe, que):
    """The lighting the report gives for the calculated room, as a designer would check it: a
    mean illuminance of a few lux on the floor and a minimum above 0 (uniformity max/min finite),
    light on the evacuation route everywhere, as two emergency luminaires of 60 lm under a 2.5 m
    ceiling give in a room of some 35 m2."""
    media = valor_informe(texto_informe, texto(370), "lx")
    uniformidad = valor_informe(texto_informe, texto(368), "mx/mn")
    minimo_recorrido = valor_informe(texto_informe, texto(366), "lx")
    comprueba(0.3 < media < 10, f"{que}: a mean illuminance of {media} lx in the room")
    comprueba(1 <= uniformidad < 100, f"{que}: uniformity {uniformidad} on the floor: its minimum is not above 0")
    comprueba(0 < minimo_recorrido < media * 3, f"{que}: {minimo_recorrido} lx at least on the route")
    print(f"({que}: mean {media} lx, uniformity {uniformidad} max/min, {minimo_recorrido} lx at least on the route)")
    return media, uniformidad, minimo_recorrido


def comprueba_tamano_edificio(elementos, dxf):
    """The saved plan at a building's size: the walls of the converted layer span the drawing's
    796 by 564 inches (20.2 by 14.3 m), and the calculation area is a room of a few metres a side,
    the one the DXF results drew (closed: its first corner again at the end)."""
    def extension(puntos):
        xs, ys = [x for x, _ in puntos], [y for _, y in puntos]
        return max(xs) - min(xs), max(ys) - min(ys)
    ancho, alto = extension([pt for t, pts in elementos if t == 4 for pt in pts])
    comprueba(abs(ancho - 796 * PULGADA) < 0.2 and abs(alto - 564 * PULGADA) < 0.2,
              f"the walls span {ancho:.2f} by {alto:.2f} m, not the drawing's 20.2 by 14.3 m")
    lados = extension([pt for t, pts in elementos if t == 0 for pt in pts])
    comprueba(all(3 < lado < 12 for lado in lados), f"the calculation area is {lados} m: not a room")
    if dxf:
        area = dxf["area"]
        comprueba(len(area) == 5 and area[0] == area[-1], f"the DXF's calculation area: {area}")
        en_dxf = extension([(x, y) for x, y, _ in area])
        comprueba(all(abs(a - b) < 1e-3 for a, b in zip(en_dxf, lados)),
                  f"the DXF's calculation area is {en_dxf} m, the plan's {lados} m")


def compara_resultados_rtf(texto_rtf, resultados):
    """The RTF report gives the room the figures the printed report gave."""
    if texto_rtf is None:
        return
    en_rtf = comprueba_resultados_informe(texto_rtf, "the RTF report")
    comprueba(en_rtf == resultados, f"the RTF report gives {en_rtf}, the printed one {resultados}")


def compara_resultados_reabiertos(e, p, principal, conocidas, antes):
    """The reopened project calculated again (the grids are not kept): its DXF results hold the same
    isolux curves, levels and vertices, as before the save."""
    despues = exporta_resultados_dxf(e, p, principal, conocidas, "resultados-reabierto.dxf")
    if antes is None or despues is None:
        return
    comprueba(despues["curvas"] == antes["curvas"],
              f"the reopened plan's isolux curves differ: {len(antes['curvas'])} before, {len(despues['curvas'])} "
              f"after: {antes['curvas'][:3]} / {despues['curvas'][:3]}")


def trabajo_completo(e):
    """The designer's whole job, signage on (as a designer who does signage has it): a new project
    with a plan and the designer's particulars and logo (accepting them saves the project into its
    folder); the largest shared floor plan imported as template, its walls layer turned into walls
    and the plan scaled from the drawing's inches to metres; in one room a calculation area, a
    wall, an evacuation route, a usual exit, a pedestal and a safety point drawn; the luminaire, the
    marker light and the exit-sign luminaire taken from the catalogue's window into the project; two
    luminaires, a run of marker lights and two exit-sign luminaires on the walls, their signs turned
    into the room, placed; the plan's lighting objective with a second height and its signage objective
    (CTE); the calculation at both heights, its results table and the signage summary, whose
    figures are read; the results exported as DXF (read back through ezdxf); the project report
    printed to a PDF file, with the room's illuminance and its signage chapter, and exported as RTF
    (read back through LibreOffice), both with the designer, the plan and the product; the budget
    exported as text with the luminaire's units; saved, closed, started again and opened, asking
    nothing: the logo, the plan's elements at a building's size, the exit, the objectives and the
    placed products are there, and the results table (the grids are not kept in the project)
    calculates the reopened plan on the user's Yes, giving the same isolux curves in a second DXF
    export."""
    activa_sennalizacion(e)
    # The record of the windows' texts, from which the signage summary's figures are read (the
    # English run names its own).
    e.env.setdefault("ORBEL_REGISTRO_TEXTOS", os.path.join(e.raiz, "textos-ventanas.txt"))
    dxf = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "dxf",
                       "jscad__sample-files__floorplan.dxf")
    with programa(e) as p:
        principal, conocidas = ventana_principal(p)
        foto("t0-inicio")
        crea_primer_plano(e, p, principal, conocidas)
        foto("t1-plano")
        clic(principal, 159, 49)
        # The designer's particulars in the project tab: Modificar, the fields, Aceptar.
        clic(principal, 875, 358)
        clic(principal, 734, 150)
        # xdotool types letters outside the keyboard's map by remapping a key, which a loaded
        # machine may lose: the typed particulars keep to ASCII.
        for campo in ("Ana Martin Ruiz", "Luminotecnia del Sur", "Calle Mayor 12", "Sevilla", "954000000"):
            subprocess.run(["xdotool", "type", "--delay", "15", campo], capture_output=True)
            pulsa(principal, "Tab")
        # The logo: its folder button and the file dialog, where the path is typed.
        logo = os.path.join(e.raiz, "logo.bmp")
        escribe_bmp(logo, 64, 32)
        dialogo = clic_abre(p, principal, 673, 318, texto(1211), conocidas)
        escribe_comprobado(dialogo, logo)
        pulsa(dialogo, "Return")
        espera_cierre(p, dialogo, "the logo's file dialog", 0.5)
        foto("t0b-proyectista")
        # Aceptar keeps them in the project, which is saved first: its folder is chosen.
        clic(principal, 856, 355)
        carpeta = guarda_proyecto_nuevo(e, p, principal, conocidas, por_menu=False)
        time.sleep(1)
        foto("t0c-aceptado")
        clic(principal, 459, 49)
        time.sleep(1)
        # The plan-edit palette's "Importar DXF" and the file dialog, where the path is typed.
        dialogo = clic_abre(p, principal, 1194, 310, texto(206), conocidas)
        time.sleep(1)
        foto("t2-dialogo-dxf")
        escribe_comprobado(dialogo, dxf)
        pulsa(dialogo, "Return")
        caja = espera_nueva_ventana(p, texto(205), conocidas | {dialogo})
        foto("t3-importado")
        pulsa(caja, "Return")
        time.sleep(1)
        foto("t4-plantilla")
        # The layers dialog: every layer hidden, then the walls' layer (found by typing its name)
        # shown and turned into obstacles.
        capas = clic_abre(p, principal, 1194, 338, texto(632), conocidas)
        time.sleep(1)
        clic(principal, 1032, 571)  # Deseleccionar Todas
        clic(principal, 760, 545)  # the first layer's name: the list takes the keyboard
        subprocess.run(["xdotool", "type", "--delay", "15", "xref-Bishop-Overland-08$0$A-WALL"], capture_output=True)
        pulsa(capas, "space")
        time.sleep(0.5)
        foto("t5-capas")
        clic(principal, 1032, 595)  # Pasar a Obstáculos
        foto("t5b-obstaculos")
        clic(principal, 1032, 718)  # Cerrar
        espera_cierre(p, capas, "the layers dialog")
        escala_plantilla_a_metros(e, p, principal, conocidas)
        # In the room at the lower right (some 6 by 6 m), a calculation area by the palette's
        # rectangle, a wall along its left side and an evacuation route (each a polyline ended by
        # a double click).
        dibuja_area(principal, (745, 458), (968, 683))
        foto("t6-area")
        clic(principal, 1228, 238)
        clic(principal, 741, 460)
        doble_clic(principal, 741, 680)
        foto("t7-pared")
        clic(principal, 1147, 574)
        clic(principal, 760, 675)
        clic(principal, 955, 675)
        doble_clic(principal, 955, 470)
        foto("t8-recorrido")
        dibuja_salida_peana_y_punto_seguridad(e, p, principal)
        # The products mode; in the products list window, the job's products taken from the
        # catalogue's window (the luminaire by a double click, the marker light by Enter, the
        # exit-sign luminaire by the add button), then the luminaire chosen and placed twice.
        clic(principal, 1191, 78)
        ubica_desde_lista(p, principal, conocidas, "LUM-N60", nombre_foto="t8c-lista", e=e,
                          catalogo=[("LUM-N60", "doble"), ("BAL-LED-A", "intro"), ("LUM-SALIDA", "boton")])
        coloca_con_insert(p, principal, ((800, 520), (910, 620)))
        foto("t9-luminarias")
        coloca_tramo_y_rotulos(e, p, principal, conocidas)
        fija_objetivos_plano(e, p, principal, conocidas)
        # The results mode and its Calcular.
        clic(principal, 1233, 78)
        foto("t10-resultados")
        pregunta_segunda_altura(e, p, principal)
        clic(principal, 1191, 212)
        time.sleep(5)
        foto("t11-calculado")
        comprueba_dos_alturas_calculadas(e, p, principal)
        # The results table, from the illumination tab's Resumen.
        tabla = clic_abre(p, principal, 1191, 481, texto(684), conocidas)
        time.sleep(1)
        foto("t12-tabla")
        pulsa(tabla, "Escape")
        time.sleep(1)
        comprueba_resumen_sennalizacion(e, p, principal, conocidas)
        dxf = exporta_resultados_dxf(e, p, principal, conocidas, "resultados.dxf")
        # The project report printed: the PROYECTO tab's print button, the report options, the
        # print dialog.
        clic(principal, 159, 49)
        opciones = clic_barra(p, principal, 140, 90, texto(636), conocidas)
        pulsa(opciones, "Return")
        impresion = espera_dialogo_impresion(e, p, principal, conocidas, acepta_opciones=False)
        time.sleep(1)
        # Printed to a PDF file: the output file typed over the one offered, then Print (Enter).
        pdf = os.path.join(e.env["XDG_DOCUMENTS_DIR"], "informe.pdf")
        subprocess.run(["xdotool", "mousemove", "--window", principal, "650", "387", "click", "1", "key", "ctrl+a",
                        "type", "--delay", "10", pdf], capture_output=True)
        time.sleep(0.5)
        foto("t15-impresion")
        pulsa_hasta_cerrar(p, impresion, "Return")
        espera_documento(pdf, p, b"%%EOF")
        foto("t16-impreso")
        texto_pdf = comprueba_texto_pdf(pdf, "the printed report")
        resultados = comprueba_resultados_informe(texto_pdf, "the printed report")
        comprueba_informe_trabajo(pdf)
        comprueba_sennalizacion_informe(texto_pdf, "the printed report")
        # The options were accepted as offered, "Fichas Técnicas" ticked: the index lists the annex
        # and the catalogue program prints it beside the report.
        indice = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True).stdout
        comprueba(f"{texto(1508)} {texto(1509)}" in " ".join(indice.split()),
                  "the printed report's index does not list the annex of data sheets")
        comprueba_anexo_fichas(pdf, p)
        # The report starts the catalogue program, whose window comes up over the main window (no
        # window manager here): the main window is raised again, as a click on it would.
        time.sleep(2)
        subprocess.run(["xdotool", "windowraise", principal], capture_output=True)
        time.sleep(0.5)
        # The project's RTF report: the toolbar's RTF button, the report options, the file dialog
        # where the path is typed; LibreOffice turns it into a PDF whose texts are read back.
        conocidas = set(ventanas(p.pid))
        opciones = clic_barra(p, principal, 175, 90, texto(636), conocidas)
        pulsa(opciones, "Return")
        dialogo = espera_nueva_ventana(p, texto(435), conocidas)
        time.sleep(1)
        rtf = os.path.join(e.env["XDG_DOCUMENTS_DIR"], "informe.rtf")
        escribe_comprobado(dialogo, rtf)
        foto("t18-rtf")
        inicio = len(e.lee_salida(p))
        pulsa(dialogo, "Return")
        # "El documento … se ha creado correctamente", answered with its OK.
        creado = texto_caja(335, 436)
        espera_texto(p, e, creado, "word that the RTF report was made", inicio)
        foto("t19-rtf-escrito")
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "Return"], capture_output=True)
        comprueba("[caja]" not in e.lee_salida(p)[inicio:].replace(creado, ""),
                  f"the RTF report showed another message: {e.lee_salida(p)[inicio:]}")
        texto_rtf = comprueba_rtf(e, rtf)
        # The data sheets in RTF, beside the RTF report and named after it.
        fichas_rtf = os.path.join(os.path.dirname(rtf), f"informe - {texto(1509)}.rtf")
        espera_documento(fichas_rtf, p, b"}")
        with open(fichas_rtf, "rb") as f:
            datos = f.read()
        comprueba(all(r.encode() in datos for r in ("BAL-LED-A", "LUM-N60", "LUM-SALIDA")) and b"\\jpegblip" in datos,
                  f"the RTF data sheets lack a product or a picture: {fichas_rtf}")
        compara_resultados_rtf(texto_rtf, resultados)
        if texto_rtf is not None:
            comprueba_sennalizacion_informe(texto_rtf, "the RTF report")
        subprocess.run(["xdotool", "windowraise", principal], capture_output=True)
        time.sleep(0.5)
        exporta_presupuesto(e, p, principal, conocidas, 2)
        # Archivo > Guardar: the project has its folder, the plan is written into it.
        plano = os.path.join(carpeta, "01Planta baja.pln")
        antes = os.stat(plano).st_mtime_ns if os.path.exists(plano) else 0
        menu_archivo(e, principal, 3)
        fin = time.time() + ESPERA
        while not os.path.exists(plano) or os.stat(plano).st_mtime_ns == antes:
            comprueba(time.time() < fin, f"Guardar did not write the plan: {e.lee_salida(p)}")
            time.sleep(0.3)
        time.sleep(1)
        foto("t17-guardado")
        # Only the messages the steps expect: the first plan's question, the import's and the
        # RTF report's outcome, the second height's calculate-now question, the DXF export's outcome.
        esperados = (texto_caja(8, 1184), texto_caja(205, 210), texto_caja(335, 436),
                     pregunta_altura(SEGUNDA_ALTURA), f"[caja] {texto(335)}: {texto(333)}")
        otros = [l for l in e.lee_salida(p).splitlines() if l.startswith("[caja]") and not l.startswith(esperados)]
        comprueba(not otros, f"a message came up: {otros}")
        cierra_limpio(e, p, principal)

    # The designer's logo is kept in the project's folder under its own name.
    guardado = os.path.join(carpeta, "proyectista.bmp")
    comprueba(os.path.exists(guardado), f"the logo is not in the project folder: {os.listdir(carpeta)}")
    with open(guardado, "rb") as a, open(logo, "rb") as b:
        comprueba(a.read() == b.read(), "the project's logo is not the chosen picture")
    # The saved plan: the area, the route, the drawn wall and the walls of the converted layer.
    escala, elementos = lee_elementos_plano(os.path.join(carpeta, "01Planta baja.pln"))
    tipos = [t for t, _ in elementos]
    comprueba(tipos.count(0) == 1 and tipos.count(3) == 1, f"the area and the route are not saved: {tipos}")
    comprueba(tipos.count(4) > 50, f"{tipos.count(4)} walls saved: the layer's drawing did not become walls")
    ruta = [pts for t, pts in elementos if t == 3][0]
    comprueba(len(ruta) == 3, f"the route's points: {ruta}")
    comprueba_tamano_edificio(elementos, dxf)

    with programa(e) as p:
        principal, conocidas = abre_proyecto_guardado(e, p)
        foto("t13-abierto")
        con = abre_base(os.path.join(e.trabajo, "proyecto.mdb"))
        planos = con.execute("SELECT NombrePlano FROM PLANOS").fetchall()
        filas = con.execute("SELECT u.Ref FROM PRODUCTOSUTILIZADOS u JOIN PLANOS p ON p.IdPlano = u.IdPlano "
                            "WHERE p.NombrePlano = 'Planta baja' ORDER BY u.Ref").fetchall()
        con.close()
        comprueba(planos == [("Planta baja",)], f"the project's plans: {planos}")
        comprueba([r for r, in filas] == ["LUM-N60", "LUM-N60", "LUM-SALIDA", "LUM-SALIDA"],
                  f"the placed products' rows: {filas}")
        comprueba_senalizacion_reabierta(e)
        # The grids are not kept in the project: the results table asks to calculate, Yes (its
        # default button) calculates the reopened plan and the table shows. Nothing else is asked
        # from the start on (signage was reviewed: a new project starts so).
        clic(principal, 459, 49)
        clic(principal, 1233, 78)
        clic(principal, 1191, 481)
        # Asked for one height or for both, as the plan calculates.
        calcular = os.path.commonprefix([texto_caja("ORBEL", 1185), texto_caja("ORBEL", 1186)])
        espera_texto(p, e, calcular, "the calculate-now question")
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "Return"], capture_output=True)
        tabla = espera_nueva_ventana(p, texto(684), conocidas)
        time.sleep(1)
        foto("t14-tabla-reabierto")
        pulsa(tabla, "Escape")
        time.sleep(1)
        resto = e.lee_salida(p).replace(calcular, "")
        comprueba("[caja]" not in resto, f"a message came up in the reopened project: {resto}")
        compara_resultados_reabiertos(e, p, principal, conocidas, dxf)
        cierra_limpio(e, p, principal)


def objetivo_sennalizacion_plano(ruta):
    """The data of a plan file's signage objective (OBSE), or None."""
    with open(ruta, "rb") as f:
        datos = f.read()
    return next((datos[i:i + n] for t, i, n in bloques(datos, 12, len(datos)) if t == "OBSE"), None)


def textos_pdf(pdf):
    """The lines of a PDF's text, in reading order."""
    r = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True)
    comprueba(r.returncode == 0, f"pdftotext failed on {pdf}: {r.stderr}")
    return r.stdout.splitlines()


def textos_dxf(dxf):
    """The texts a DXF drawing shows (the values of group codes 1 and 3: texts, their
    continuations, attributes) and its layer names (group code 8), read as pairs of lines."""
    with open(dxf, encoding="utf-8", errors="replace") as f:
        lineas = f.read().splitlines()
    textos = set()
    for i in range(0, len(lineas) - 1, 2):
        if lineas[i].strip() in ("1", "3", "8"):
            textos.add(re.sub(r"\\P|\\[A-Za-z][^;]*;|[{}]", " ", lineas[i + 1]).strip())
    return sorted(textos)


# What the English module leaves in Spanish on purpose: the catalogue program's window names and
# the DXF layer names.
SIN_TRADUCIR = {16, 17, 343, *range(426, 434), 479, 1160, 1161}
# Names that are the same in every language: the standard, the makers, the program, and Spanish as
# the language menu names it (each language in its own).
NOMBRES_PROPIOS = ("EN 1838", "Travenio", "TRAVENIO", "travenio", "Kemro", "KEMRO", "Orbel", "ORBEL", "Español")
# The scenario's own data: what the user typed, the stand-in catalogue's name and product, and the
# names of the standards in the list of standards the program installs (names the user may edit,
# kept in projects and reports as they were written).
DATOS_TRABAJO = ("Ana Martin Ruiz", "Luminotecnia del Sur", "Calle Mayor 12", "Sevilla", "954000000", "Planta baja",
                 "Obra", "LUM-N60", "C0001", "LAMBERT.NRL", "EUR_710", "Catálogo de muestra", "FRANCIA")
FORMATO = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?(?:ll|l|h)?[sdifgeuxc]")
LETRAS_ESPANNOLAS = re.compile("[áéíóúñÁÉÍÓÚÑ¿¡]")


def lineas_texto(t):
    """The lines of a text as compared: accelerator marks removed, blanks around them too."""
    return [l.replace("&", "").strip() for l in t.split("\n")]


class DetectorEspannol:
    """Spanish in a run in English: a line equal to a line of a Spanish table text that the English
    module words differently (with its values, where the text takes some), a line that holds such a
    line whole, or a letter only Spanish uses; the scenario's data, the names that are the same in
    every language and the texts left untranslated on purpose are not Spanish."""

    def __init__(self, datos=DATOS_TRABAJO):
        modulo = lee_tabla(os.path.join(RAIZ_FUENTES, "languages", "orbel_en.lng"), "[cadenas]")
        intactas = {l for n in SIN_TRADUCIR for l in lineas_texto(TABLA_ES.get(n, "")) if l}
        self.guardadas = {l for t in modulo.values() for l in lineas_texto(t)} | intactas
        self.lineas, self.patrones = set(), []
        for n, t in TABLA_ES.items():
            if n not in modulo or n in SIN_TRADUCIR:
                continue
            for l in lineas_texto(t):
                if len(l) < 2 or l in self.guardadas:
                    continue
                if FORMATO.search(l):
                    partes = FORMATO.split(l)
                    if sum(len(x.strip()) for x in partes) >= 4:
                        self.patrones.append(re.compile(".+?".join(re.escape(x) for x in partes)))
                else:
                    self.lineas.add(l)
        # Held whole inside a longer line: texts of a word or more that are not a plain English word.
        self.contenidas = [(l, re.compile(r"(?<!\w)" + re.escape(l) + r"(?!\w)")) for l in self.lineas if len(l) >= 4]
        self.permitidos = sorted({*NOMBRES_PROPIOS, *datos, *intactas}, key=len, reverse=True)

    def motivo(self, texto):
        """Why a line is Spanish, or None."""
        t = texto.replace("&", "").strip()
        if not t or t in self.guardadas or t in self.permitidos:
            return None
        if t in self.lineas:
            return "a table text"
        for p in self.patrones:
            if p.fullmatch(t):
                return "a table text with its values"
        for x in self.permitidos:
            t = t.replace(x, " ")
        if LETRAS_ESPANNOLAS.search(t):
            return "a Spanish letter"
        for l, c in self.contenidas:
            if l in t and c.search(t):
                return f"holds the table text '{l}'"
        return None

    def encontrados(self, lineas, que):
        return [f"{que}: {l!r} ({m})" for l in lineas if (m := self.motivo(l))]


def en_ingles(escenario, que):
    """The scenario run with the program in English, every window named by its English text; then
    no Spanish in what the windows showed (the program's record of their texts), in the printed
    report, in the RTF report as LibreOffice reads it, nor in an exported DXF drawing."""
    def prueba(e):
        registro = os.path.join(e.raiz, "textos-ventanas.txt")
        e.env["ORBEL_REGISTRO_TEXTOS"] = registro
        escenario(e)
        comprueba(os.path.exists(registro), "the program kept no record of its windows' texts")
        with open(registro, encoding="utf-8") as f:
            vistas = [l.split("\t", 1) for l in f.read().splitlines() if "\t" in l]
        comprueba(len(vistas) > 100, f"{len(vistas)} texts recorded: the windows were not recorded")
        detector = DetectorEspannol()
        espannol = [f"window '{v}': {t!r} ({m})" for v, t in vistas if (m := detector.motivo(t))]
        documentos = e.env["XDG_DOCUMENTS_DIR"]
        for que_doc, pdf in (("printed report", os.path.join(documentos, "informe.pdf")),
                             ("RTF report", os.path.join(e.raiz, "rtf-pdf", "informe.pdf"))):
            if not os.path.exists(pdf):
                continue  # not made by this scenario, or no LibreOffice to read it
            espannol += detector.encontrados(textos_pdf(pdf), que_doc)
        # Any drawing the scenario exported, wherever in the documents folder it was saved.
        dibujos = sorted(os.path.join(d, f) for d, _, fs in os.walk(documentos) for f in fs if f.lower().endswith(".dxf"))
        for dxf in dibujos:
            espannol += detector.encontrados(textos_dxf(dxf), os.path.basename(dxf))
        comprueba(not espannol, "Spanish shown in English:\n  " + "\n  ".join(espannol))

    prueba.__name__ = que
    prueba.__doc__ = escenario.__doc__
    prueba.idioma = "EN"
    prueba.aparte = True  # long: runs as a test of its own, only when named
    return prueba


trabajo_completo_ingles = en_ingles(trabajo_completo, "trabajo_completo_ingles")


def guarda_documentos(e, escenario):
    """Beside the pictures in ORBEL_FOTOS, when set, to read: the record of the windows' texts and
    the reports a scenario left."""
    carpeta = os.environ.get("ORBEL_FOTOS")
    if not carpeta:
        return
    for f, nombre in ((e.env.get("ORBEL_REGISTRO_TEXTOS", ""), "textos-ventanas.txt"),
                      (os.path.join(e.env["XDG_DOCUMENTS_DIR"], "informe.pdf"), "informe.pdf"),
                      (os.path.join(e.raiz, "rtf-pdf", "informe.pdf"), "informe-rtf.pdf"),
                      (os.path.join(e.env["XDG_DOCUMENTS_DIR"], f"informe - {texto(1509)}.pdf"), "fichas.pdf"),
                      (os.path.join(e.env["XDG_DOCUMENTS_DIR"], f"informe - {texto(1509)}.rtf"), "fichas.rtf")):
        if f and os.path.exists(f):
            shutil.copy(f, os.path.join(carpeta, f"{escenario}-{nombre}"))


# Every scenario, in the order a run of them all takes them. Each starts from a fresh user's folders
# (Entorno) and its own start of the program, and leaves nothing another reads: the test run
# (tests/CMakeLists.txt, which reads this list) runs each as a test of its own, side by side.
ESCENARIOS = (
    cierre_por_ventana,
    cierre_por_sigterm,
    cierre_pedido_durante_un_dialogo,
    checkpoint_de_un_gestor_de_sesion,
    checkpoint_de_un_gestor_de_sesion_ingles,
    pantalla_que_corta_la_primera_conexion,
    ventanas_de_otro_programa,
    calculo_interrumpido,
    informe_impreso_cancelado,
    proyecto_con_dos_planos,
    guardado_contra_limpiadores,
    guardar_tras_abrir_sin_grabar,
    nombres_reservados,
    dos_luminarias_colocadas,
    paleta_productos_elige_referencia,
    area_dibujada,
    trabajo_completo,
    trabajo_completo_ingles,
)


def main():
    if sys.argv[1:2] == ["--ventana-ajena"]:
        ventana_ajena(sys.argv[2])  # for ventanas_de_otro_programa, on the display it was started on
    desconocidos = sorted(set(sys.argv[2:]) - {prueba.__name__ for prueba in ESCENARIOS})
    if desconocidos:
        # A misspelt name would otherwise run nothing and pass.
        print("no such scenario: " + ", ".join(desconocidos))
        return 1
    if os.environ.get("ORBEL_EN_XVFB") != "1":
        # Its own X server, whatever display the caller has.
        faltan = [p for p in ("xvfb-run", "xdotool") if not shutil.which(p)]
        if faltan:
            print("missing " + ", ".join(faltan))
            return 1 if os.environ.get("ORBEL_EXIGE_HERRAMIENTAS") == "1" else 77
        os.environ["ORBEL_EN_XVFB"] = "1"
        # Several scenarios start at once, each with a server of its own: xvfb-run -a takes the next
        # number when the one it tried is taken, at most ten times, so each run starts looking at a
        # number of its own (from its process id) rather than all racing for the same few.
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-n", str(100 + os.getpid() % 900), "-s", "-screen 0 1280x800x24",
                               sys.executable, os.path.abspath(__file__), *sys.argv[1:]])
    build = os.path.abspath(sys.argv[1])
    fallos = 0
    for prueba in ESCENARIOS:
        if sys.argv[2:] and prueba.__name__ not in sys.argv[2:]:
            continue  # only the scenarios named after the build folder
        if not sys.argv[2:] and getattr(prueba, "aparte", False):
            continue  # a long scenario that runs as a test of its own, only when named
        # A scenario drives the program as a user does, through the X server, on a machine
        # that may be running the rest of the tests: a lost key or click fails it now and then. It
        # is run once more from a fresh start, and only a second failure counts; the first one is
        # still printed, with its screen.
        primero = None
        for intento in (1, 2):
            e = Entorno(build, getattr(prueba, "idioma", "ES"))
            try:
                prueba(e)
                print(f"ok   {prueba.__name__}" + (f" (second run; the first failed: {primero})" if primero else ""))
                break
            except Fallo as f:
                foto(f"fallo-{prueba.__name__}-{intento}")
                if os.environ.get("ORBEL_FOTOS"):
                    print(f"(screen: {os.environ['ORBEL_FOTOS']}/fallo-{prueba.__name__}-{intento}.png)")
                if intento == 1:
                    primero = f
                    print(f"once more {prueba.__name__}: {f}")
                else:
                    fallos += 1
                    print(f"FAIL {prueba.__name__}: {f} (and the first run: {primero})")
            finally:
                guarda_documentos(e, prueba.__name__)
                e.limpia()
    return 1 if fallos else 0


if __name__ == "__main__":
    sys.exit(main())
