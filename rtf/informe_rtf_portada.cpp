// The report's cover pages: the landscape cover both export commands write, with the project's
// and the designer's particulars at the foot of the page, and the plain cover of the class.
#include <cmath>
#include <string>

#include "calculation/gestor_sennalizacion.h"
#include "core/gestor_proyectos.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/modulo_datos_oledb.h"
#include "platform/error_base_datos.h"
#include "platform/formato.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"
#include "rtf/texto_rtf.h"

namespace {

// The signs of the project; a project database that cannot be read counts none.
int32_t RotulosProyecto() {
  if (!ModuloDatosOLEDB) return 0;
  try {
    return ModuloDatosOLEDB->SumaRotulos();
  } catch (const ErrorBaseDatos &) {
    return 0;
  }
}

const std::string &Texto(const std::string *t) {
  static const std::string vacio;
  return t ? *t : vacio;
}

// One line of the particulars: its label, its text and its weight in the block's height.
struct Dato {
  int etiqueta;
  const std::string *texto;
  int peso;
};

// "label \b0 value" with the label bold (the caller's font is bold).
std::string Linea(int etiqueta, const std::string &valor) {
  return FormateaC("%s \\b0 %s", TextoCadena(etiqueta), EscapaTextoRTF(valor).c_str());
}

// The designer's particulars of the project; empty ones without a project or a designer.
const Proyectista &ProyectistaDe(const Proyecto *proyecto) {
  static const Proyectista sinDatos;
  return proyecto && proyecto->proyectista ? *proyecto->proyectista : sinDatos;
}

// The paragraphs of the plain cover; a failed write makes `r` 2.
class ParrafosPortada {
public:
  ParrafosPortada(InformeRTF &i, int &r) : i_(i), r_(r) {}
  void Parrafo(const std::string &texto, double sangria, double antes, const char *alineacion) {
    if (i_.EscribeParrafo(texto.c_str(), sangria, 0, antes, 0, alineacion) != RTF_OK)
      r_ = RTF_ERROR_ESCRITURA;
  }
  void Tamanno(int puntos) {
    if (FuenteRTF *f = i_.ObtenFuenteActual()) f->PonTamanno(puntos);
  }
  // A field's line at 18 pt, 2 cm in and `antes` cm down, after a blank 12 pt line.
  void Campo(const std::string &linea, double antes = 0.0) {
    Tamanno(12);
    Parrafo("", 0, 0, "Izquierda");
    Tamanno(18);
    Parrafo(linea, 2.0, antes, "Izquierda");
  }
  // The two centred titles (28 pt bold), then the project's name and description.
  void Inicio(const Proyecto *proyecto) {
    if (FuenteRTF *f = i_.ObtenFuenteActual()) {
      f->PonTamanno(28);
      f->PonNegrita(true);
      f->PonCursiva(false);
    }
    Parrafo(TextoCadena(119), 0, 5.0, "Centro");
    Parrafo(TextoCadena(120), 0, 0, "Centro");
    Tamanno(18);
    Parrafo(Linea(121, proyecto ? proyecto->nombre : std::string()), 2.0, 3.5, "Izquierda");
    Campo(Linea(122, proyecto ? proyecto->descripcion : std::string()));
  }

private:
  InformeRTF &i_;
  int &r_;
};

} // namespace

int InformeRTF::EscribePortadaSennalizacion() {
  int r = 0;
  int primeraPagina = 1;
  if (ObtenIndicador() != 0) {
    PonIndicador(0);
  } else {
    if (EscribeNuevaSeccion() != RTF_OK) r = RTF_ERROR_ESCRITURA;
    primeraPagina = 0; // the numbering restarts at 0 on the cover
  }
  if (DefineSeccion('H', primeraPagina, false, 1, -1.0, true) != 0) r = RTF_ERROR_ESCRITURA;
  const Proyecto *proyecto = ObtenProyecto();
  if (const int c =
          EscribeCabeceraPlano(proyecto ? proyecto->nombre.c_str() : "", nullptr, false, 1.8, 1.8, false);
      c != 0)
    r = c;
  const bool conSennalizacion = ObtenGestorSennalizacion().HaySennalizacion() && RotulosProyecto() > 0;
  if (EscribeTituloApartado(TextoCadena(conSennalizacion ? 1691 : 1690), 8.4, 0.5, -1) != 0)
    r = RTF_ERROR_ESCRITURA;

  const Proyectista *p = proyecto ? proyecto->proyectista : nullptr;
  const Dato datos[] = {
      {121, proyecto ? &proyecto->nombre : nullptr, 6},
      {122, proyecto ? &proyecto->descripcion : nullptr, 5},
      {123, p ? &p->proyectista : nullptr, 5},
      {124, p ? &p->empresa : nullptr, 4},
      {125, p ? &p->direccion : nullptr, 4},
      {126, p ? &p->poblacion : nullptr, 4},
      {127, p ? &p->telefono : nullptr, 4},
      {128, p ? &p->fax : nullptr, 4},
      {924, p ? &p->correo : nullptr, 3},
  };
  FuenteRTF *f = ObtenFuenteActual();
  if (f) {
    f->PonTamanno(4);
    f->PonNegrita(true);
  }
  int pesos = 0;
  for (const Dato &d : datos)
    if (!Texto(d.texto).empty()) pesos += d.peso;
  const double h = f ? f->ObtenAltoLinea() : 0.5;
  const double W = ObtenAnchoPagina() - ObtenMargenDerecho() - ObtenMargenIzquierdo();
  const double B = ObtenAltoPagina() - ObtenMargenSuperior() - ObtenMargenInferior();
  // Empty lines that push the block to the foot of the page; none when it is taller than the page.
  const double huecos = std::floor((B - pesos * h) / h);
  for (int k = 0; k < huecos; ++k)
    if (EscribeSaltoLinea() != RTF_OK) r = RTF_ERROR_ESCRITURA;

  const double R = W - 0.5;
  const int negro = ObtenIndiceColor(0, 0, 0);
  if (f) f->PonColor(negro);
  for (const Dato &d : datos) {
    const std::string &texto = Texto(d.texto);
    if (texto.empty()) continue;
    if (f) {
      f->PonTamanno(10);
      f->PonNegrita(true);
    }
    if (EscribeParrafoConBordes(TextoCadena(d.etiqueta), R - 8.4, R, 0, 0, "Derecha", true, false, false,
                                false, 10, 0, 0, 0, negro, 0, 0, 0) != RTF_OK)
      r = RTF_ERROR_ESCRITURA;
    if (f) {
      f->PonNegrita(false);
      f->PonTamanno(4);
    }
    if (EscribeSaltoLinea() != RTF_OK) r = RTF_ERROR_ESCRITURA;
    if (f) f->PonTamanno(8);
    if (EscribeParrafo(EscapaTextoRTF(texto).c_str(), R - 8.4, R, 0, 0, "Derecha") != RTF_OK)
      r = RTF_ERROR_ESCRITURA;
    if (EscribeSaltoLinea() != RTF_OK) r = RTF_ERROR_ESCRITURA;
  }
  return r;
}

int InformeRTF::EscribePortada() {
  int r = 0;
  ParrafosPortada portada(*this, r);
  const Proyecto *proyecto = ObtenProyecto();
  const Proyectista &p = ProyectistaDe(proyecto);
  portada.Inicio(proyecto);
  portada.Parrafo(Linea(123, p.proyectista), 2.0, 3.0, "Izquierda");
  for (const auto &[etiqueta, valor] : {std::pair<int, const std::string *>{124, &p.empresa},
                                        {125, &p.direccion},
                                        {126, &p.poblacion},
                                        {127, &p.telefono},
                                        {128, &p.fax},
                                        {924, &p.correo}})
    portada.Campo(Linea(etiqueta, *valor));
  return r;
}

int InformeRTFKEMRO::EscribePortada() {
  int r = 0;
  ParrafosPortada portada(*this, r);
  const Proyecto *proyecto = ObtenProyecto();
  const Proyectista &p = ProyectistaDe(proyecto);
  portada.Inicio(proyecto);
  portada.Campo(Linea(124, p.empresa), 2.0);
  portada.Campo(FormateaC("%s \\b0 %s %s", TextoCadena(125), EscapaTextoRTF(p.direccion).c_str(),
                          EscapaTextoRTF(p.poblacion).c_str()));
  portada.Campo(FormateaC("%s \\b0 %s / \\b %s \\b0 %s", TextoCadena(127), EscapaTextoRTF(p.telefono).c_str(),
                          TextoCadena(924), EscapaTextoRTF(p.correo).c_str()));
  return r;
}
