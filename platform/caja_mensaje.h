// Message boxes and beeps. One function shows a modal box with owner, text, title, icon and
// buttons and returns the button pressed, with the system's flag and result values. Tests install
// a hook that answers every box and records it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Owner window of a box or dialog: a QWidget* seen as opaque by the logic folders; null = none.
using HVentana = void *;

// Buttons (low nibble), icons and default button of a box.
enum : uint32_t {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONHAND = 0x10,
  MB_ICONERROR = 0x10,
  MB_ICONSTOP = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONWARNING = 0x30,
  MB_ICONASTERISK = 0x40,
  MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON1 = 0x000,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
  MB_APPLMODAL = 0x0000,
  MB_SYSTEMMODAL = 0x1000,
  MB_TASKMODAL = 0x2000,
  MB_SETFOREGROUND = 0x10000,
  MB_TOPMOST = 0x40000,
};

// Button results.
enum : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7
};

struct CajaMensajeMostrada {
  std::string texto;
  std::string titulo;
  uint32_t tipo = 0;
  int respuesta = 0;
};

// Shows the box and returns the button pressed (IDOK …). With ORBEL_CAJAS_STDERR=1 in the
// environment every box is also written to stderr as "[caja] <title>: <text>" on one line, and
// every beep as "[aviso]". Closing the box by its frame or Esc
// gives IDCANCEL where there is a Cancel button, IDNO for Yes/No boxes, IDOK for an OK box.
int MuestraCajaMensaje(HVentana propietario, const std::string &texto, const std::string &titulo,
                       uint32_t tipo);

// The default button of a box of this type (what Enter would press).
int BotonPorDefectoCaja(uint32_t tipo);

// A short system sound; recorded, not played, while a test hook is set.
void EmiteAviso();

// Test hook: when set, boxes are not shown; the hook answers each one. Every box shown while a
// hook is set is recorded, with its answer, until LimpiaCajasMostradas.
using GanchoCajaMensaje = std::function<int(const CajaMensajeMostrada &)>;
void PonGanchoCajaMensaje(GanchoCajaMensaje gancho);
bool HayGanchoCajaMensaje();
const std::vector<CajaMensajeMostrada> &ObtenCajasMostradas();
void LimpiaCajasMostradas();
int ObtenNumAvisosEmitidos();
