// What the lighting and signage objective frames share apart from their widgets: the check and
// the reading of the numbers typed into their edits, the formats they show values with, the
// placeholder objectives named "Ninguna", the modes of a frame, the results of their save
// operations and the message that names a definition file that could not be written.
// Values in lux, metres and radians; -1.0 means "not set" and shows as an empty text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct ObjetivoIluminacion;
struct ObjetivoSennalizacion;

// Whose objective a frame shows.
enum ModoObjetivo : uint8_t {
  MODO_OBJETIVO_PLANO = 0,
  MODO_OBJETIVO_PROYECTO = 1,
  MODO_OBJETIVO_NUEVOS = 2, // the objectives of new projects and the lists by standard
};

// Results of the frames' value checks, readings and save operations.
enum EstadoGuardaObjetivo : int {
  GUARDA_OBJETIVO_OK = 0,
  GUARDA_OBJETIVO_RECHAZADO = -1, // a value or the name was refused (its message shown): still editing
};

// Every ',' of the text replaced by '.'.
std::string CambiaComaPorPunto(std::string texto);
// An edit's text as the frames accept it: empty (when allowed) or one typed number (LeeNumeroCampo)
// from 0 to the largest typed measure; never an infinite or undefined value.
bool EsTextoValorAceptable(const std::string &texto, bool vacioPermitido);
// The typed number the text holds (LeeNumeroCampo); -1.0 (not set) when it holds none.
double LeeTextoValor(const std::string &texto);
// The value with that many decimals (halves away from zero), or "" for exactly -1.0.
std::string TextoValor(double valor, int decimales);

// The cone angle: radians shown as whole degrees ("" for -1.0 within the tolerance), and degrees
// typed read back as radians (-1.0 when the text gives no number).
inline constexpr double kGradosPorRadian = 57.2957795131;
inline constexpr double kRadianesPorGrado = 0.01745329251994;
std::string TextoAnguloCono(double radianes);
double LeeAnguloCono(const std::string &texto);

// The placeholders "Ninguna" (the text of string 1400): a lighting objective with every value
// -1.0 and a horizontal safety-point normal; a signage objective with rule 0, the five flags 0,
// every distance, height, clearance and illuminance -1.0 and the cone angle 0. Owned by the caller.
ObjetivoIluminacion *CreaObjetivoIluminacionNinguno();
ObjetivoSennalizacion *CreaObjetivoSennalizacionNinguno();
// The name of the placeholders (string 1400).
std::string NombreNinguno();
bool EsNombreNinguno(const std::string &nombre);

// Tells the user that a definition file could not be written or deleted and that the change is
// kept until the program ends: an exclamation box naming the file, title string 31 unless given.
void AvisaFicheroDefinicionNoGuardado(void *propietario, const std::filesystem::path &fichero,
                                      int titulo = 31);
