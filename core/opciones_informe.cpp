/*
 * Converts the option words to and from file bytes and keeps the record in force in g_opciones.
 * Loading decodes the user's file, fills what a short one lacks and only then replaces g_opciones;
 * saving replaces it first and writes afterwards. The remaining functions copy or reset memory, so
 * a change made to the file on disk is seen only after CargaOpcionesInforme.
 */
#include "core/opciones_informe.h"

#include "core/carpetas_configuracion.h"
#include "core/utilidades_ficheros.h"
#include "platform/carpetas_sistema.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr OpcionesInforme kPorDefecto = {{
    1, 1, 1, 1, 1, 1, 0, 1, 1, 0, // 0-9
    0, 1, 1, 1, 1, 0, 1, 1, 1, 1, // 10-19
    0, 1, 1, 0, 1, 1, 1, 1, 1, 1, // 20-29
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 30-39
    1, 1, 1, 0,                   // 40-43
}};

OpcionesInforme g_opciones = kPorDefecto;

fs::path FicheroUsuario() { return fs::path(ObtenCarpetaUsuario()) / "INFORME.CFG"; }

} // namespace

OpcionesInforme OpcionesInformePorDefecto() { return kPorDefecto; }

std::string SerializaOpcionesInforme(const OpcionesInforme &o) {
  std::string bytes(TAM_FICHERO_OPCIONES_INFORME, '\0');
  for (int i = 0; i < NUM_OPCIONES_INFORME; ++i) {
    // Unsigned, so the shifts take the bit pattern as it is: -1 becomes four 0xFF bytes and 1
    // becomes 01 00 00 00.
    const uint32_t v = static_cast<uint32_t>(o.opcion[i]);
    for (int b = 0; b < 4; ++b)
      bytes[static_cast<size_t>(i * 4 + b)] = static_cast<char>((v >> (8 * b)) & 0xFF);
  }
  return bytes;
}

OpcionesInforme LeeOpcionesInformeBytes(const std::string &bytes) {
  unsigned char buf[TAM_FICHERO_OPCIONES_INFORME];
  // Padding with 0xFF makes a word that is wholly absent decode as -1: 52 bytes hold words 0 to
  // 12, and 13 onwards read -1.
  for (size_t i = 0; i < sizeof buf; ++i)
    buf[i] = i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0xFF;
  OpcionesInforme o{};
  for (int i = 0; i < NUM_OPCIONES_INFORME; ++i) {
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(buf[i * 4 + b]) << (8 * b);
    o.opcion[i] = static_cast<int32_t>(v);
  }
  return o;
}

void ObtenOpcionesInforme(OpcionesInforme *opciones) {
  if (opciones) *opciones = g_opciones;
}

void CargaOpcionesInforme(OpcionesInforme *opciones) {
  OpcionesInforme leidas{};
  (void)CreaCarpetaUsuario(); // without it the file is not there and the defaults stay
  const fs::path fichero = FicheroUsuario();
  std::error_code ec;
  // The result of the copy is not needed: if it fails, the fopen below fails too and the record in
  // force is given.
  if (!fs::exists(fichero, ec)) CopiaFichero(ObtenCarpetaDatosPrograma() / "INFORME.CFG", fichero);

  // An unreadable file leaves the caller with the record in force (what the dialog last set, else
  // the built-in one), never with an empty one.
  FILE *f = std::fopen(fichero.c_str(), "rb");
  if (!f) {
    if (opciones) *opciones = g_opciones;
    return;
  }
  std::string bytes(TAM_FICHERO_OPCIONES_INFORME, '\0');
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  const bool error = std::ferror(f) != 0;
  std::fclose(f);
  if (error || n == 0) {
    if (opciones) *opciones = g_opciones;
    return;
  }
  bytes.resize(n);
  leidas = LeeOpcionesInformeBytes(bytes);

  // Only a short file is filled; a -1 in a full one is kept. With 88 bytes, words 0 to 21 are
  // present, so 38 and 39 take word 21; with 60 bytes word 21 is absent and they come from
  // g_opciones.
  if (n < static_cast<size_t>(TAM_FICHERO_OPCIONES_INFORME)) {
    int32_t *w = leidas.opcion;
    for (int i : {13, 14})
      if (w[i] == -1) w[i] = w[8];
    for (int i = 15; i <= 43; ++i) {
      if (w[i] != -1 || i == 21) continue; // word 21 only feeds 38 and 39
      if (i == 38 || i == 39)
        w[i] = w[21] != -1 ? w[21] : g_opciones.opcion[i];
      else
        w[i] = g_opciones.opcion[i];
    }
  }
  // Must follow the filling, which still reads the previous record.
  g_opciones = leidas;
  if (opciones) *opciones = leidas;
}

bool GuardaOpcionesInforme(const OpcionesInforme &opciones) {
  g_opciones = opciones;
  (void)CreaCarpetaUsuario(); // without it the file does not open: false below
  FILE *f = std::fopen(FicheroUsuario().c_str(), "wb");
  if (!f) return false;
  const std::string bytes = SerializaOpcionesInforme(opciones);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

void RestableceOpcionesInforme() { g_opciones = kPorDefecto; }
