/*
 * Converts between the text of the objective edits and the stored doubles, with an empty text and
 * -1.0 standing for each other in both directions. It also builds the two placeholder objectives,
 * which share one name, and shows the warning about an unwritten definition file.
 */
#include "objectives_ui/valores_objetivos.h"

#include "core/comprobar_valores.h"
#include "core/numero_decimal.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/texto_sin_caso.h"

#include <algorithm>

std::string CambiaComaPorPunto(std::string texto) {
  std::replace(texto.begin(), texto.end(), ',', '.');
  return texto;
}

bool EsTextoValorAceptable(const std::string &texto, bool vacioPermitido) {
  if (texto.empty()) return vacioPermitido;
  // The lower bound of 0 also keeps a typed -1 from being taken for "not set".
  return LeeNumeroCampo(texto, 0.0, kValorTecleadoMaximo).has_value();
}

// Empty and unreadable texts both become -1.0, so a caller that must tell them apart needs
// EsTextoValorAceptable first.
double LeeTextoValor(const std::string &texto) { return LeeNumeroCampo(texto).value_or(-1.0); }

std::string TextoValor(double valor, int decimales) {
  if (valor == -1.0) return {};
  return FormateaDecimales(valor, decimales);
}

std::string TextoAnguloCono(double radianes) {
  if (EsIgual(radianes, -1.0)) return {};
  return FormateaDecimales(radianes * kGradosPorRadian, 0);
}

double LeeAnguloCono(const std::string &texto) {
  const std::optional<double> grados = LeeNumeroCampo(texto);
  // The two conversion constants are rounded, but the error is far below half a degree: 90 is
  // stored as about 1.570796 and shows as 90 again.
  return grados ? *grados * kRadianesPorGrado : -1.0;
}

std::string NombreNinguno() { return TextoCadena(1400); }

// Case is ignored, so the placeholder's name is recognised however it is capitalised.
bool EsNombreNinguno(const std::string &nombre) { return ComparaSinCaso(nombre, NombreNinguno()) == 0; }

ObjetivoIluminacion *CreaObjetivoIluminacionNinguno() {
  auto *o = CreaObjetivoIluminacionPorDefecto();
  if (!o) return nullptr;
  o->nombre = NombreNinguno();
  // The object starts with the default objective's values, so a measure left out of this list
  // would keep its default instead of being unset.
  for (double *v : {&o->iluminanciaPlano, &o->iluminanciaPuntosSeguridad, &o->minimoRecorridos,
                    &o->uniformidadPlano, &o->lumenesM2, &o->alturaPlano, &o->alturaSegundoPlano,
                    &o->factorMantenimiento, &o->uniformidadRecorridos, &o->mediaRecorridos})
    *v = -1.0;
  // A direction has no "not set" value, so the normal gets a valid unit vector along z.
  o->normalPuntosSeguridad[0] = 0.0;
  o->normalPuntosSeguridad[1] = 0.0;
  o->normalPuntosSeguridad[2] = 1.0;
  return o;
}

ObjetivoSennalizacion *CreaObjetivoSennalizacionNinguno() {
  auto *o = CreaObjetivoSennalizacionPorDefecto();
  if (!o) return nullptr;
  o->nombre = NombreNinguno();
  o->regla = REGLA_NINGUNA;
  o->sennalizarPuntosSeguridad = o->sennalizarRecorridos = o->sennalizarSalidasHabituales = 0;
  o->sennalizarSalidasEmergencia = o->sennalizarNoSalidas = 0;
  for (double *v : {&o->distanciaPuntoSeguridadRotulo, &o->distanciaEntreLuminariasRotulo,
                    &o->distanciaSalidaRotulo, &o->distanciaVisionFija, &o->alturaMaximaRotulo,
                    &o->alturaMinimaRotulo, &o->distanciaTecho, &o->iluminanciaRotuloExterno})
    *v = -1.0;
  // Unlike the measures above, the angle is 0.0 and not -1.0, so TextoAnguloCono formats it as a
  // number instead of returning an empty text.
  o->anguloCono = 0.0;
  return o;
}

// The named text serves as a printf format, so any wording of it must keep exactly one %s, for the
// path.
void AvisaFicheroDefinicionNoGuardado(void *propietario, const std::filesystem::path &fichero, int titulo) {
  // A named text: the string table has none for a file that could not be written.
  const std::string texto =
      FormateaC(TextoNombrado("FICHERO_DEFINICION_NO_GUARDADO",
                              "No se ha podido guardar el fichero:\n %s\n\nEl cambio se "
                              "mantiene hasta que se cierre el programa."),
                fichero.string().c_str());
  (void)MuestraCajaMensaje(propietario, texto, TextoCadena(titulo), MB_OK | MB_ICONEXCLAMATION);
}
