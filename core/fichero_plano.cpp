/*
 * Saves a plan as a chunk file of form type "DSAL", loads it back, and tells plan files from
 * others in a folder. GuardaPlano writes the chunks under one root and closes the file whatever
 * happened on the way. CargaPlano sorts chunks by tag into a LecturaPlano and replaces the
 * caller's plan only at the end, so a failed load leaves it as it was. The folder scan reads just
 * the version and plan data, then falls back on the first 12 bytes. Saving, loading and header
 * reading share the single chunk file, so one cannot run inside another.
 */
#include "core/fichero_plano.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/bytes_registro.h"
#include "core/capa_dxf.h"
#include "core/config_calculo.h"
#include "core/escalera.h"
#include "core/fichero_bloques.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/punto.h"
#include "core/punto_seguridad.h"
#include "core/salida.h"
#include "core/version_fichero.h"
#include "core/vista_plano.h"

namespace fs = std::filesystem;

namespace {

// Size of the record in an "SDAT" chunk; the reader takes no size from the chunk, so its texts are
// looked for at exactly this offset.
inline constexpr size_t kTamDatosPlanoAntiguo = 224;
inline constexpr uint16_t kTamRecinto = 30;

// Latches a negative result in fallo and leaves the total alone, so GuardaPlano can go on to the
// close. A result of 0 is no failure: it means an empty list wrote no group.
int32_t Suma(int32_t total, int32_t r, bool &fallo) {
  if (r < 0) {
    fallo = true;
    return total;
  }
  return total + r;
}

} // namespace

// --- Writing.

int32_t EscribeDatosPlano(BloqueFichero &padre, Plano &p) {
  // The offsets below are the file format. LeeDatosPlano reads the same ones, so a field moved
  // here without moving it there would load as garbage.
  p.tamano = kTamPlano;
  auto im = ImagenEscritura::ConTamano(kTamPlano);
  im.PonU16(14, p.numProductos);
  im.PonU16(16, p.numRecorridos);
  im.PonF64(26, p.escala);
  im.PonI16(34, p.origenX);
  im.PonI16(36, p.origenY);
  im.PonF64(38, p.alturaTecho);
  im.PonF64(46, p.alturaPeana);
  im.PonF64(54, p.alturaReservada);
  im.PonU16(74, p.numAreas);
  im.PonU16(76, p.numPeanas);
  im.PonU16(78, p.numObstaculos);
  im.PonU16(80, p.modificado);
  im.PonU16(82, p.cargado);
  im.PonF64(84, p.vistaIzquierda);
  im.PonF64(92, p.vistaArriba);
  im.PonF64(100, p.vistaDerecha);
  im.PonF64(108, p.vistaAbajo);
  im.PonF64(128, p.alturaPuntos);
  im.PonCampoFijo(140, p.identificador, 36);
  im.PonI32(178, p.direccionY);
  im.PonU16(182, p.sigueObjetivoProyecto);
  im.PonU16(204, p.sigueObjetivoSennalizacionProyecto);
  // The texts follow the record with no offsets of their own; LeeDatosPlano takes them back in
  // this same order.
  im.AnnadeTextos({p.nombre, p.descripcion, p.nombreFichero});
  return EscribeBloque(padre, "SDT2", im);
}

int32_t EscribeConfigCalculo(BloqueFichero &padre, ConfigCalculo &c) {
  c.tamano = 14;
  auto im = ImagenEscritura::ConTamano(14);
  im.PonF64(2, c.tamCelda);
  // Missing levels are written as an empty text, which LeeConfigCalculo ignores, so they are still
  // missing after a reload unless CreaConfigCalculo sets some.
  im.AnnadeTexto(c.valoresIsolux.value_or(""));
  return EscribeBloque(padre, "CCAL", im);
}

int32_t EscribeDatosRecinto(BloqueFichero &padre, Recinto &r) {
  r.tamano = kTamRecinto;
  // The count is taken afresh from the list, with a negative answer stored as 0. LeeRecinto does
  // not use the stored count; it counts the points it reads.
  r.numPuntos =
      static_cast<int16_t>(ListaObtenNumElementos(r.puntos) < 0 ? 0 : ListaObtenNumElementos(r.puntos));
  ImagenEscritura im(kTamRecinto);
  im.PonI16(0, r.numPuntos);
  im.PonI16(2, r.tipo);
  im.PonU16(12, kTamRecinto);
  im.PonU16(14, r.cerrado);
  // Carried through byte for byte, as LeeRecinto reads them back from the same offsets.
  for (size_t i = 0; i < sizeof r.reservado; ++i) im.PonU8(20 + i, r.reservado[i]);
  return EscribeBloque(padre, "SRED", im);
}

int32_t EscribeListaPuntos(BloqueFichero &padre, Lista *puntos) {
  // Written even when there are no points, because LeeRecinto insists on an "SLPU" group after the
  // record. Three points make 3 * (8 + 16) = 72 bytes of data, and the function returns 80.
  auto g = AbreGrupoEscritura("SLPU");
  if (!g) return -1;
  bool bien = true;
  for (int32_t i = 1; bien && i <= ListaObtenNumElementos(puntos); ++i) {
    auto *p = static_cast<const Punto *>(ListaObtenElemento(puntos, i));
    if (!p) continue;
    ImagenEscritura im(16);
    im.PonF64(0, p->x);
    im.PonF64(8, p->y);
    bien = EscribeBloque(*g, "SPUN", im) >= 0;
  }
  // The group is finished even after a failed point; the -1 still reaches the caller, and the
  // container remembers the failed write.
  int32_t r = TerminaGrupoEscritura(padre, *g);
  return bien ? r : -1;
}

int32_t EscribeRecinto(BloqueFichero &padre, Recinto &r) {
  auto g = AbreGrupoEscritura("SREC");
  if (!g) return -1;
  // The order is part of the format: LeeRecinto expects "SRED" first and "SLPU" right after it.
  bool bien = EscribeDatosRecinto(*g, r) >= 0 && EscribeListaPuntos(*g, r.puntos) >= 0;
  int32_t t = TerminaGrupoEscritura(padre, *g);
  return bien ? t : -1;
}

int32_t EscribeListaRecintos(BloqueFichero &padre, Lista *recintos) {
  // A first pass looks for something to write, because outlines of type RECINTO_DIBUJO_DXF are
  // left out of the file. If those are all there is, no group is written and loading gives an
  // empty list.
  bool hay = false;
  for (int32_t i = 1; !hay && i <= ListaObtenNumElementos(recintos); ++i) {
    auto *r = static_cast<Recinto *>(ListaObtenElemento(recintos, i));
    hay = r && r->tipo != RECINTO_DIBUJO_DXF;
  }
  if (!hay) return 0;
  auto g = AbreGrupoEscritura("SLRE");
  if (!g) return -1;
  bool bien = true;
  for (int32_t i = 1; bien && i <= ListaObtenNumElementos(recintos); ++i) {
    auto *r = static_cast<Recinto *>(ListaObtenElemento(recintos, i));
    if (r && r->tipo != RECINTO_DIBUJO_DXF) bien = EscribeRecinto(*g, *r) >= 0;
  }
  int32_t t = TerminaGrupoEscritura(padre, *g);
  return bien ? t : -1;
}

int32_t EscribeListaPuntosSeguridad(BloqueFichero &padre, Lista *puntos) {
  // An empty list leaves no group behind; CargaPlano starts from an empty list of its own, so the
  // plan still gets one.
  if (ListaObtenNumElementos(puntos) <= 0) return 0;
  auto g = AbreGrupoEscritura("LPTS");
  if (!g) return -1;
  bool bien = true;
  for (int32_t i = 1; bien && i <= ListaObtenNumElementos(puntos); ++i)
    if (auto *p = static_cast<PuntoSeguridad *>(ListaObtenElemento(puntos, i))) {
      p->tamano = 80;
      bien = EscribePuntoSeguridad(*g, *p) >= 0;
    }
  int32_t t = TerminaGrupoEscritura(padre, *g);
  return bien ? t : -1;
}

int32_t EscribeListaSalidas(BloqueFichero &padre, Lista *salidas) {
  // Unlike the safety points, a plan loaded from a file without this group has a null exit list,
  // so the count here may be asked of null.
  if (ListaObtenNumElementos(salidas) <= 0) return 0;
  auto g = AbreGrupoEscritura("LEXI");
  if (!g) return -1;
  bool bien = true;
  for (int32_t i = 1; bien && i <= ListaObtenNumElementos(salidas); ++i)
    if (auto *s = static_cast<Salida *>(ListaObtenElemento(salidas, i))) {
      s->tamano = 20;
      bien = EscribeSalida(*g, *s) >= 0;
    }
  int32_t t = TerminaGrupoEscritura(padre, *g);
  return bien ? t : -1;
}

// Changes the plan as it saves: sizes and point counts are refreshed in the records, and a missing
// calculation setup is created and kept.
int GuardaPlano(Plano *plano, const fs::path &ruta) {
  if (!plano) return GUARDA_PLANO_SIN_MEMORIA;
  // A plan the reader would refuse is not written: the file keeps the last plan that opens.
  if (!MedidasPlanoValidas(*plano)) return GUARDA_PLANO_MEDIDAS_ILEGIBLES;
  // From here on the chunk file is open, so there must be no return before
  // CierraFicheroBloquesEscritura; otherwise later opens would be refused.
  if (AbreFicheroBloquesEscritura("DSAL", ruta) != 0) return GUARDA_PLANO_NO_SE_CREA;
  BloqueFichero raiz{};
  bool fallo = false;
  int32_t total = 0;
  VersionFichero version = ObtenVersionPrograma();
  // The version must be the first chunk and the plan data the second: LeeCabeceraFichero looks at
  // no others.
  total = Suma(total, EscribeVersionFichero(raiz, version), fallo);
  total = Suma(total, EscribeDatosPlano(raiz, *plano), fallo);
  total = Suma(total, EscribeObjetivoIluminacionOPorDefecto(raiz, plano->objetivo), fallo);
  if (!plano->configCalculo) plano->configCalculo = CreaConfigCalculo();
  total = Suma(total, plano->configCalculo ? EscribeConfigCalculo(raiz, *plano->configCalculo) : -1, fallo);
  total = Suma(total, EscribeListaRecintos(raiz, plano->recintos), fallo);
  total = Suma(total, EscribeListaProductosColocados(plano->productos, raiz), fallo);
  total = Suma(total, EscribeListaProductosCompatible(plano->productos, raiz), fallo);
  total = Suma(total, EscribeListaPuntosSeguridad(raiz, plano->puntosSeguridad), fallo);
  // An absent target writes nothing and loads back as null, while a missing lighting target is
  // replaced by the default.
  if (plano->objetivoSennalizacion)
    total = Suma(total, EscribeObjetivoSennalizacion(raiz, *plano->objetivoSennalizacion), fallo);
  total = Suma(total, EscribeListaSalidas(raiz, plano->salidas), fallo);
  total = Suma(total, EscribeListaEscaleras(plano->escaleras, raiz), fallo);
  // The 4 is the form type, which the form length includes. A block failure is reported ahead of
  // the closing failure that it usually brings about.
  int cierre = CierraFicheroBloquesEscritura(4 + raiz.posicion);
  if (fallo) return GUARDA_PLANO_FALLA_BLOQUE;
  return cierre == 0 ? GUARDA_PLANO_OK : GUARDA_PLANO_FALLA_CIERRE;
}

// --- Reading.

bool MedidaPlanoLegible(double v) { return std::fabs(v) <= kMedidaPlanoMaxima; }

// Returns the first value out of range, in the order of the table, with the kind of measure it
// belongs to; the four view edges share one kind. NaN is caught too, since comparing it with the
// limit is false.
std::optional<MedidaPlanoIlegible> BuscaMedidaPlanoIlegible(const Plano &p) {
  const MedidaPlanoIlegible medidas[] = {{MedidaPlano::ESCALA, p.escala},
                                         {MedidaPlano::ALTURA_TECHO, p.alturaTecho},
                                         {MedidaPlano::ALTURA_PEANA, p.alturaPeana},
                                         {MedidaPlano::VISTA, p.vistaIzquierda},
                                         {MedidaPlano::VISTA, p.vistaArriba},
                                         {MedidaPlano::VISTA, p.vistaDerecha},
                                         {MedidaPlano::VISTA, p.vistaAbajo},
                                         {MedidaPlano::ALTURA_PUNTOS, p.alturaPuntos}};
  for (const MedidaPlanoIlegible &m : medidas)
    if (!MedidaPlanoLegible(m.valor)) return m;
  return std::nullopt;
}

// Applied before saving and after reading either form of the plan data, so a plan that passes on
// saving does not fail this test on loading.
bool MedidasPlanoValidas(const Plano &p) { return !BuscaMedidaPlanoIlegible(p); }

// Tries a scale factor on copies of the values, leaving the plan as it is, so a caller can refuse
// the factor before applying it.
bool EscalaPlanoLegible(const Plano &p, double factor) {
  for (double v : {p.escala, p.vistaIzquierda, p.vistaArriba, p.vistaDerecha, p.vistaAbajo})
    if (!MedidaPlanoLegible(v * factor)) return false;
  double r[4];
  // A plan with nothing on it is fitted to its view: "fit to plan" widens that by its margin too.
  if (!ExtensionCoordenadasPlano(&p, r)) {
    r[0] = p.vistaIzquierda;
    r[1] = p.vistaArriba;
    r[2] = p.vistaDerecha;
    r[3] = p.vistaAbajo;
  }
  // NaN has no order, so a left edge that became NaN is refused before min and max work on it.
  // Those two put the edges back in order when the factor is negative: left 0, top 10, right 20,
  // bottom 0 scaled by -1 gives left -20, top 0, right 0, bottom -10.
  if (std::isnan(r[0] * factor)) return false;
  // The window "fit to plan" would give the scaled plan.
  double e[4] = {std::min(r[0] * factor, r[2] * factor), std::max(r[1] * factor, r[3] * factor),
                 std::max(r[0] * factor, r[2] * factor), std::min(r[1] * factor, r[3] * factor)};
  AnnadeMargenVentana(e);
  // Width and height are tested besides the edges, because two edges within the limit on opposite
  // sides of zero can be up to twice the limit apart.
  return MedidaPlanoLegible(e[0]) && MedidaPlanoLegible(e[1]) && MedidaPlanoLegible(e[2]) &&
         MedidaPlanoLegible(e[3]) && MedidaPlanoLegible(e[2] - e[0]) && MedidaPlanoLegible(e[1] - e[3]);
}

int LeeDatosPlano(BloqueFichero &bloque, Plano &p) {
  if (LeeDatosBloque(bloque) != LEE_DATOS_OK) return LECTURA_PLANO_ERRONEA;
  const auto &d = bloque.datos;
  const auto im = ImagenLectura::ConTamano(d, kTamPlano);
  // The size the record had when saved, which may differ from kTamPlano; it decides where the
  // texts begin and which late fields exist.
  const size_t guardado = im.TamGuardado();
  // The old content is freed before the assignment, which would otherwise drop its pointers. From
  // here on an error leaves p changed, which CargaPlano can afford because it passes a plan of its
  // own.
  LiberaContenidoPlano(&p);
  p = Plano{};
  p.numProductos = im.U16(14);
  p.numRecorridos = im.U16(16);
  p.escala = im.F64(26);
  p.origenX = im.I16(34);
  p.origenY = im.I16(36);
  p.alturaTecho = im.F64(38);
  p.alturaPeana = im.F64(46);
  p.alturaReservada = im.F64(54);
  p.numAreas = im.U16(74);
  p.numPeanas = im.U16(76);
  p.numObstaculos = im.U16(78);
  p.modificado = im.U16(80);
  p.cargado = im.U16(82);
  p.vistaIzquierda = im.F64(84);
  p.vistaArriba = im.F64(92);
  p.vistaDerecha = im.F64(100);
  p.vistaAbajo = im.F64(108);
  // The double takes bytes 128 to 135, so a record shorter than 136 does not hold it and gets 1.5.
  p.alturaPuntos = guardado < 136 ? 1.5 : im.F64(128);
  im.CampoFijo(140, p.identificador, kTamIdentificador);
  // The writer stores 36 characters, so the terminator goes at index 36 whatever the file held.
  p.identificador[36] = 0;
  p.direccionY = im.I32(178);
  p.sigueObjetivoProyecto = im.U16(182);
  p.sigueObjetivoSennalizacionProyecto = im.U16(204);
  // One position runs through the three texts, so they must be read in this order; one that is
  // missing becomes empty instead of failing the plan.
  size_t pos = guardado;
  p.nombre = LeeTextoDatos(d, pos).value_or("");
  p.descripcion = LeeTextoDatos(d, pos).value_or("");
  p.nombreFichero = LeeTextoDatos(d, pos).value_or("");
  return MedidasPlanoValidas(p) ? LECTURA_PLANO_OK : LECTURA_PLANO_ERRONEA;
}

int LeeDatosPlanoAntiguo(BloqueFichero &bloque, Plano &p) {
  if (LeeDatosBloque(bloque) != LEE_DATOS_OK) return LECTURA_PLANO_ERRONEA;
  const auto &d = bloque.datos;
  ImagenLectura im(d, kTamDatosPlanoAntiguo, kTamDatosPlanoAntiguo);
  // The texts are read before p is touched: if one is missing, the function returns with p
  // unchanged. Here they are compulsory, unlike in LeeDatosPlano.
  size_t pos = kTamDatosPlanoAntiguo;
  auto nombre = LeeTextoDatos(d, pos);
  auto descripcion = LeeTextoDatos(d, pos);
  auto fichero = LeeTextoDatos(d, pos);
  if (!nombre || !descripcion || !fichero) return LECTURA_PLANO_INCOMPLETA;
  LiberaContenidoPlano(&p);
  p = Plano{};
  // The fields sit at other offsets than in "SDT2". Those this record does not supply, such as
  // identificador, alturaPuntos and direccionY, keep the defaults of Plano.
  p.numProductos = im.U16(12);
  p.numRecorridos = im.U16(14);
  p.escala = im.F64(134);
  p.origenX = im.I16(142);
  p.origenY = im.I16(144);
  p.alturaTecho = im.F64(146);
  p.alturaPeana = im.F64(154);
  p.alturaReservada = im.F64(162);
  p.numAreas = im.U16(182);
  p.numPeanas = im.U16(184);
  p.numObstaculos = im.U16(186);
  p.modificado = im.U16(188);
  p.cargado = im.U16(190);
  p.vistaIzquierda = im.F64(192);
  p.vistaArriba = im.F64(200);
  p.vistaDerecha = im.F64(208);
  p.vistaAbajo = im.F64(216);
  p.nombre = std::move(*nombre);
  p.descripcion = std::move(*descripcion);
  p.nombreFichero = std::move(*fichero);
  if (!MedidasPlanoValidas(p)) return LECTURA_PLANO_ERRONEA;
  // These lists make the plan complete on its own; CargaPlano later destroys them and puts in the
  // ones it gathered.
  p.recintos = CreaListaRecintos();
  p.productos = CreaListaProductosColocados();
  p.capas = CreaListaCapasDXF();
  if (!p.recintos || !p.productos || !p.capas) {
    LiberaContenidoPlano(&p);
    return LECTURA_PLANO_INCOMPLETA;
  }
  return LECTURA_PLANO_OK;
}

ConfigCalculo *LeeConfigCalculo(BloqueFichero &bloque) {
  if (LeeDatosBloque(bloque) != LEE_DATOS_OK) return nullptr;
  const auto &d = bloque.datos;
  ImagenLectura im(d, 14, 14);
  ConfigCalculo *c = CreaConfigCalculo();
  if (!c) return nullptr;
  c->tamCelda = im.F64(2);
  uint16_t guardado = im.U16(0);
  if (d.size() > 14) {
    size_t pos = 14;
    // The sizes must add up exactly: a stored size of 14 and a text of 6 characters with its
    // terminator need a chunk of 14 + 6 + 1 = 21 bytes. With anything else the text is dropped and
    // the rest of the setup is kept.
    auto texto = LeeTextoDatos(d, pos);
    // Only a chunk that is exactly the record and its text holds isolux levels.
    if (texto && !texto->empty() && d.size() == guardado + texto->size() + 1)
      c->valoresIsolux = std::move(*texto);
  }
  return c;
}

int LeeRecinto(BloqueFichero &grupo, Lista *recintos) {
  auto cab = LeeCabeceraBloque(grupo);
  if (!cab) return LECTURA_PLANO_INCOMPLETA;
  if (!EsEtiqueta(*cab, "SRED")) return LECTURA_PLANO_ERRONEA;
  if (LeeDatosBloque(*cab) != LEE_DATOS_OK) return LECTURA_PLANO_INCOMPLETA;
  ImagenLectura im(cab->datos, kTamRecinto, kTamRecinto);
  // The header of the point list is checked before the outline is created, so the returns up to
  // here have nothing to free.
  auto lista = LeeCabeceraBloque(grupo);
  if (!lista) return LECTURA_PLANO_INCOMPLETA;
  if (!EsEtiqueta(*lista, "SLPU")) return LECTURA_PLANO_ERRONEA;
  Recinto *r = CreaRecinto(im.I16(2));
  if (!r) return LECTURA_PLANO_INCOMPLETA;
  r->cerrado = im.U16(14);
  for (size_t i = 0; i < sizeof r->reservado; ++i) r->reservado[i] = im.U8(20 + i);
  int resultado = LECTURA_PLANO_OK;
  while (resultado == LECTURA_PLANO_OK && QuedanDatosGrupo(*lista)) {
    auto b = LeeCabeceraBloque(*lista);
    if (!b) {
      resultado = LECTURA_PLANO_INCOMPLETA;
    } else if (!EsEtiqueta(*b, "SPUN")) {
      resultado = LECTURA_PLANO_ERRONEA;
    } else if (LeeDatosBloque(*b) != LEE_DATOS_OK) {
      resultado = LECTURA_PLANO_INCOMPLETA;
    } else {
      ImagenLectura pi(b->datos, 16, 16);
      // Allocated with malloc, so the point must be released with free when the list does not take
      // it.
      auto *p = static_cast<Punto *>(std::malloc(sizeof(Punto)));
      if (!p) {
        resultado = LECTURA_PLANO_INCOMPLETA;
      } else {
        *p = Punto{pi.F64(0), pi.F64(8)};
        if (ListaAnnade(r->puntos, p) != LISTA_OK) {
          std::free(p);
          resultado = LECTURA_PLANO_INCOMPLETA;
        }
      }
    }
  }
  if (resultado == LECTURA_PLANO_OK) {
    // Counted from the points really read; the count stored in the record is not looked at.
    r->numPuntos = static_cast<int16_t>(ListaObtenNumElementos(r->puntos));
    // One entry more than there are points, zeroed: 4 points give 5 entries, and an outline with
    // no points still gets a block of nonzero size.
    r->pixeles =
        static_cast<PixelRecinto *>(std::calloc(static_cast<size_t>(r->numPuntos) + 1, sizeof(PixelRecinto)));
    // Joining the list comes last. Once it succeeds the list owns the outline and the result stays
    // OK, so the release below is skipped; on a failure the outline is still ours to free.
    if (!r->pixeles || ListaAnnade(recintos, r) != LISTA_OK) resultado = LECTURA_PLANO_INCOMPLETA;
  }
  if (resultado != LECTURA_PLANO_OK) LiberaRecinto(r);
  return resultado;
}

// Strict about tags: anything but "SREC" spoils the group, whereas the safety point and exit
// readers pass over chunks they do not know. Outlines read before an error stay in the list for
// the caller to dispose of.
int LeeListaRecintos(BloqueFichero &grupo, Lista *recintos) {
  while (QuedanDatosGrupo(grupo)) {
    auto b = LeeCabeceraBloque(grupo);
    if (!b || !EsEtiqueta(*b, "SREC")) return LECTURA_PLANO_ERRONEA;
    if (LeeRecinto(*b, recintos) != LECTURA_PLANO_OK) return LECTURA_PLANO_ERRONEA;
  }
  return LECTURA_PLANO_OK;
}

int LeeListaPuntosSeguridad(BloqueFichero &grupo, Lista *puntos) {
  while (QuedanDatosGrupo(grupo)) {
    auto b = LeeCabeceraBloque(grupo);
    if (!b) return LECTURA_PLANO_ERRONEA;
    if (!EsEtiqueta(*b, "DPTS")) {
      SaltaBloque(*b);
      continue;
    }
    // The point belongs to this function until the list accepts it, hence the release when adding
    // fails.
    PuntoSeguridad *p = LeePuntoSeguridad(*b);
    if (!p) return LECTURA_PLANO_ERRONEA;
    if (ListaAnnade(puntos, p) != LISTA_OK) {
      LiberaPuntoSeguridad(p);
      return LECTURA_PLANO_ERRONEA;
    }
  }
  return LECTURA_PLANO_OK;
}

// Exits added before an error stay in the list, and CargaPlano relies on that to keep them.
int LeeListaSalidas(BloqueFichero &grupo, Lista *salidas) {
  while (QuedanDatosGrupo(grupo)) {
    auto b = LeeCabeceraBloque(grupo);
    if (!b) return LECTURA_PLANO_ERRONEA;
    if (!EsEtiqueta(*b, "EXIT")) {
      SaltaBloque(*b);
      continue;
    }
    Salida *s = LeeSalida(*b);
    if (!s) return LECTURA_PLANO_ERRONEA;
    if (ListaAnnade(salidas, s) != LISTA_OK) {
      LiberaSalida(s);
      return LECTURA_PLANO_ERRONEA;
    }
  }
  return LECTURA_PLANO_OK;
}

namespace {

// What a read gathers before it becomes the caller's plan.
struct LecturaPlano {
  // Each pointer is owned here until std::exchange moves it into the plan and leaves null behind.
  Plano *plano = nullptr;
  Lista *recintos = nullptr, *puntos = nullptr, *capas = nullptr;
  Lista *lums = nullptr, *sllu = nullptr, *salidas = nullptr, *escaleras = nullptr;
  ObjetivoIluminacion *objetivo = nullptr;
  ObjetivoSennalizacion *objetivoSennalizacion = nullptr;
  ConfigCalculo *config = nullptr;

  // Runs on each return of CargaPlano, so the early exits there need no clean-up of their own and
  // what was handed over is not freed twice.
  ~LecturaPlano() {
    LiberaPlano(plano);
    for (Lista *l : {recintos, puntos, capas, lums, sllu, salidas, escaleras}) ListaDestruye(l);
    LiberaObjetivoIluminacion(objetivo);
    LiberaObjetivoSennalizacion(objetivoSennalizacion);
    LiberaConfigCalculo(config);
  }
};

} // namespace

int CargaPlano(Plano *destino, const fs::path &ruta) {
  if (!destino) return CARGA_PLANO_SIN_MEMORIA;
  LecturaPlano l;
  l.plano = new (std::nothrow) Plano;
  // Outlines, safety points and layers start as empty lists, so a file without those chunks still
  // gives usable ones; exits and stairs stay null until their group appears.
  l.recintos = CreaListaRecintos();
  l.puntos = CreaListaPuntosSeguridad();
  l.capas = CreaListaCapasDXF();
  if (!l.plano || !l.recintos || !l.puntos || !l.capas) return CARGA_PLANO_SIN_MEMORIA;
  // Cleared before opening, so a file that cannot be opened, or has no version chunk, does not
  // leave the version of the previous one in place.
  BorraVersionLeida();
  BloqueFichero raiz{};
  int r = AbreFicheroBloquesLectura("DSAL", ruta, raiz);
  // The opening codes are returned as they are, so their numbers must not clash in meaning with
  // the CARGA_PLANO_ values.
  if (r != ABRE_BLOQUES_OK) return r;
  int resultado = CARGA_PLANO_OK;
  bool hayDatos = false;
  // An unusable result ends the loop at once. A tolerated newer version does not: reading goes on
  // and that result is returned at the end.
  while (resultado != CARGA_PLANO_INSERVIBLE && QuedanDatosGrupo(raiz)) {
    auto b = LeeCabeceraBloque(raiz);
    // A broken header ends the reading without an error of its own; the plan loads with what came
    // before, provided its data chunk was among it.
    if (!b) break;
    if (EsEtiqueta(*b, "VERS")) {
      if (auto v = LeeVersionFichero(*b)) {
        PonVersionLeida(*v);
        if (EsVersionNueva(*v))
          resultado = ObtenToleraVersionNueva() ? CARGA_PLANO_VERSION_NUEVA : CARGA_PLANO_INSERVIBLE;
      }
    } else if (EsEtiqueta(*b, "SDT2") || EsEtiqueta(*b, "SDAT")) {
      int rd = EsEtiqueta(*b, "SDT2") ? LeeDatosPlano(*b, *l.plano) : LeeDatosPlanoAntiguo(*b, *l.plano);
      if (rd == LECTURA_PLANO_OK)
        hayDatos = true;
      else
        resultado = CARGA_PLANO_INSERVIBLE;
    } else if (EsEtiqueta(*b, "DOBJ")) {
      SustituyeLeido(l.objetivo, LeeObjetivoIluminacion(*b), LiberaObjetivoIluminacion);
    } else if (EsEtiqueta(*b, "OBSE")) {
      SustituyeLeido(l.objetivoSennalizacion, LeeObjetivoSennalizacion(*b), LiberaObjetivoSennalizacion);
    } else if (EsEtiqueta(*b, "CCAL")) {
      SustituyeLeido(l.config, LeeConfigCalculo(*b), LiberaConfigCalculo);
    } else if (EsEtiqueta(*b, "SLRE")) {
      // A second group of outlines replaces the first instead of adding to it. The old list is
      // destroyed before the new one is made, and a null one is caught just below.
      ListaDestruye(l.recintos);
      l.recintos = CreaListaRecintos();
      if (!l.recintos || LeeListaRecintos(*b, l.recintos) != LECTURA_PLANO_OK)
        resultado = CARGA_PLANO_INSERVIBLE;
    } else if (EsEtiqueta(*b, "LUMS") || EsEtiqueta(*b, "SLLU")) {
      // The two product groups may come in either order; they are gathered separately and joined
      // by TomaProductosLeidos after the loop.
      LeeGrupoProductos(*b, l.lums, l.sllu);
    } else if (EsEtiqueta(*b, "LPTS")) {
      ListaDestruye(l.puntos);
      l.puntos = CreaListaPuntosSeguridad();
      if (!l.puntos || LeeListaPuntosSeguridad(*b, l.puntos) != LECTURA_PLANO_OK)
        resultado = CARGA_PLANO_INSERVIBLE;
    } else if (EsEtiqueta(*b, "LEXI")) {
      ListaDestruye(l.salidas);
      // An exit group that fails keeps the exits read before the fault.
      if ((l.salidas = CreaListaSalidas())) (void)LeeListaSalidas(*b, l.salidas);
    } else if (EsEtiqueta(*b, "ESLS")) {
      ListaDestruye(l.escaleras);
      // A null result is accepted: the plan is then loaded without stairs.
      l.escaleras = LeeListaEscaleras(*b);
    } else {
      SaltaBloque(*b);
    }
  }
  // Closed ahead of the checks that may return, so the container is free again whether or not the
  // plan is usable.
  CierraFicheroBloquesLectura();
  if (!hayDatos || resultado == CARGA_PLANO_INSERVIBLE) return CARGA_PLANO_INSERVIBLE;

  Plano *p = l.plano;
  // Lists the legacy plan data made for itself give way to those read.
  for (Lista **propia : {&p->recintos, &p->productos, &p->capas}) {
    ListaDestruye(*propia);
    *propia = nullptr;
  }
  // Must follow the loop above, which clears p->productos; done the other way round, the products
  // just read would be destroyed.
  if (!(p->productos = TomaProductosLeidos(l.lums, l.sllu))) return CARGA_PLANO_SIN_MEMORIA;
  p->recintos = std::exchange(l.recintos, nullptr);
  p->capas = std::exchange(l.capas, nullptr);
  p->puntosSeguridad = std::exchange(l.puntos, nullptr);
  p->salidas = std::exchange(l.salidas, nullptr);
  p->escaleras = std::exchange(l.escaleras, nullptr);
  if (l.objetivo) {
    p->objetivo = std::exchange(l.objetivo, nullptr);
  } else {
    // Without a target in the file the plan gets a copy of the default, and the flag is set to 1
    // over whatever the plan data said.
    p->objetivo = CopiaObjetivoIluminacionDefecto();
    p->sigueObjetivoProyecto = 1;
  }
  p->objetivoSennalizacion = std::exchange(l.objetivoSennalizacion, nullptr);
  // Calculation results are not read from the file; the plan starts with a zeroed block.
  p->resultados = static_cast<ResultadosCalculo *>(std::calloc(1, kTamResultadosCalculo));
  p->configCalculo = l.config ? std::exchange(l.config, nullptr) : CreaConfigCalculo();
  if (!p->objetivo || !p->resultados || !p->configCalculo) return CARGA_PLANO_SIN_MEMORIA;

  // The counters from the file are thrown away and taken from the outlines really loaded.
  // Obstacles and walls share one: 2 obstacles and 3 walls make numObstaculos 5. Other types fall
  // to the default and count nowhere.
  p->numAreas = p->numPeanas = p->numObstaculos = p->numRecorridos = 0;
  for (Recinto *rec : Elementos<Recinto>(p->recintos)) {
    switch (rec->tipo) {
    case RECINTO_AREA: ++p->numAreas; break;
    case RECINTO_PEANA: ++p->numPeanas; break;
    case RECINTO_OBSTACULO:
    case RECINTO_PARED: ++p->numObstaculos; break;
    case RECINTO_RECORRIDO: ++p->numRecorridos; break;
    default: break;
    }
  }
  p->numProductos = static_cast<uint16_t>(ListaObtenNumElementos(p->productos));
  // The flags saved in the file are overridden: a plan just loaded counts as unmodified, unless
  // its file now bears another name than the one recorded inside.
  p->modificado = 0;
  p->cargado = 1;
  std::string actual = ruta.filename().string();
  if (p->nombreFichero != actual) {
    p->nombreFichero = actual;
    p->modificado = 1;
  }
  // The caller's plan is first touched here, after the last check that can fail.
  LiberaContenidoPlano(destino);
  *destino = std::move(*p);
  *p = Plano{}; // the moved-from record owns nothing now
  return resultado;
}

// --- Folder scan.

namespace {

// "FORM", any length, "DSAL": a plan file, even when its length no longer matches.
bool PareceFicheroPlano(const fs::path &ruta) {
  // Uses its own stream instead of the chunk reader, so it accepts a file whose length field is
  // wrong.
  std::FILE *f = std::fopen(ruta.c_str(), "rb");
  if (!f) return false;
  char cab[12];
  bool parece = std::fread(cab, 1, sizeof cab, f) == sizeof cab && std::memcmp(cab, "FORM", 4) == 0 &&
                std::memcmp(cab + 8, "DSAL", 4) == 0;
  std::fclose(f);
  return parece;
}

// Whether the first bytes of a ".pln" file are what a write of a plan cut short leaves: nothing, a
// start of the plan file's header ("FORM", its length, "DSAL"), or zeros (blocks whose data never
// reached the disk). Anything else is another program's file under the same extension.
bool EmpiezaComoPlanoCortado(const fs::path &ruta) {
  std::FILE *f = std::fopen(ruta.c_str(), "rb");
  if (!f) return true; // unreadable here: not judged by its content, the name says plan
  unsigned char cab[12];
  const size_t n = std::fread(cab, 1, sizeof cab, f);
  std::fclose(f);
  // An empty file passes here too, because all_of is true for an empty range.
  if (std::all_of(cab, cab + n, [](unsigned char b) { return b == 0; })) return true;
  // Compares just the bytes that were read, and skips 4 to 7, the length, which can be anything. A
  // 6-byte file starting with "FORM" passes; one starting with "FORX" fails at index 3.
  for (size_t i = 0; i < n; ++i) {
    if (i < 4 && cab[i] != static_cast<unsigned char>("FORM"[i])) return false;
    if (i >= 8 && cab[i] != static_cast<unsigned char>("DSAL"[i - 8])) return false;
  }
  return true;
}

// The extension the program gives its plan files, in any letter case.
bool TieneExtensionPlano(const fs::path &ruta) {
  const std::string extension = ruta.extension().string();
  // Setting bit 0x20 turns an ASCII capital into its small letter: 'P' (0x50) becomes 'p' (0x70).
  return extension.size() == 4 && extension[0] == '.' && (extension[1] | 0x20) == 'p' &&
         (extension[2] | 0x20) == 'l' && (extension[3] | 0x20) == 'n';
}

// Returns a header the caller must release, or null when the file is no readable plan. It opens
// the chunk file, so it also returns null while another one is open.
CabeceraPlano *LeeCabeceraFichero(const fs::path &ruta) {
  BloqueFichero raiz{};
  if (AbreFicheroBloquesLectura("DSAL", ruta, raiz) != ABRE_BLOQUES_OK) return nullptr;
  CabeceraPlano *c = CreaCabeceraPlano();
  Plano *plano = new (std::nothrow) Plano;
  bool leida = false;
  if (c && plano) {
    auto b = LeeCabeceraBloque(raiz);
    if (b && EsEtiqueta(*b, "VERS")) {
      if (auto v = LeeVersionFichero(*b)) {
        c->version = *v;
        if (EsVersionNueva(*v)) c->indicadores |= CABECERA_VERSION_NUEVA;
      }
      // Moves on even when the version could not be read, since the root already stands past that
      // chunk.
      b = LeeCabeceraBloque(raiz);
    }
    if (b && EsEtiqueta(*b, "SDT2"))
      leida = LeeDatosPlano(*b, *plano) == LECTURA_PLANO_OK;
    else if (b && EsEtiqueta(*b, "SDAT"))
      leida = LeeDatosPlanoAntiguo(*b, *plano) == LECTURA_PLANO_OK;
  }
  // Reached also when an allocation failed above; returning earlier would leave the chunk file
  // open.
  CierraFicheroBloquesLectura();
  if (leida) {
    std::string actual = ruta.filename().string();
    c->nombre = plano->nombre;
    c->nombreFichero = actual;
    std::memcpy(c->identificador, plano->identificador, kTamIdentificador);
    // The name recorded inside is compared with the one on disk, so a file renamed or copied
    // outside the program is flagged while the header shows its present name.
    if (plano->nombreFichero != actual) c->indicadores |= CABECERA_NOMBRE_CAMBIADO;
  } else {
    delete c;
    c = nullptr;
  }
  LiberaPlano(plano);
  return c;
}

} // namespace

// The order of the tests decides the class. An empty "a.pln" is DANNADO, "a.pln" holding plain
// text is AJENO, and a file under another extension that begins as a plan but cannot be read as
// one is DANNADO, because its content is judged before its name.
ClaseFicheroPlano ClasificaFicheroPlano(const fs::path &ruta) {
  std::error_code ec;
  if (!fs::is_regular_file(ruta, ec)) return ClaseFicheroPlano::NINGUNO;
  // Tried first because LeeCabeceraFichero returns null for an unreadable file just as for a
  // damaged one.
  if (std::FILE *f = std::fopen(ruta.c_str(), "rb"))
    std::fclose(f);
  else
    return ClaseFicheroPlano::ILEGIBLE;
  if (CabeceraPlano *c = LeeCabeceraFichero(ruta)) {
    delete c;
    return ClaseFicheroPlano::PLANO;
  }
  if (PareceFicheroPlano(ruta)) return ClaseFicheroPlano::DANNADO;
  if (!TieneExtensionPlano(ruta)) return ClaseFicheroPlano::NINGUNO;
  return EmpiezaComoPlanoCortado(ruta) ? ClaseFicheroPlano::DANNADO : ClaseFicheroPlano::AJENO;
}

std::vector<std::string> FicherosAjenosConExtensionPlano(const fs::path &carpeta) {
  std::vector<std::string> ajenos;
  std::error_code ec;
  // The error_code forms do not throw on a file system error: a folder that cannot be opened gives
  // an empty result, and an error midway keeps the names found so far.
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    // Only a file named as a plan is opened to be judged.
    if (!n.starts_with('.') && TieneExtensionPlano(it->path()) &&
        ClasificaFicheroPlano(it->path()) == ClaseFicheroPlano::AJENO)
      ajenos.push_back(n);
  }
  std::sort(ajenos.begin(), ajenos.end());
  return ajenos;
}

Lista *ListaCabecerasPlanoDirectorio(const fs::path &carpeta) {
  Lista *lista = CreaListaCabecerasPlano();
  if (!lista) return nullptr;
  std::vector<fs::path> ficheros;
  std::error_code ec;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    // Separate from ec, so an entry whose type cannot be found is left out without ending the
    // walk.
    std::error_code ec2;
    if (it->is_regular_file(ec2) && it->path().filename() != ObtenNombreFicheroProyecto())
      ficheros.push_back(it->path());
  }
  // The directory gives its entries in no fixed order; sorting makes the list the same from one
  // run to the next.
  std::sort(ficheros.begin(), ficheros.end());
  for (const fs::path &f : ficheros) {
    CabeceraPlano *c = LeeCabeceraFichero(f);
    if (!c && (PareceFicheroPlano(f) || (TieneExtensionPlano(f) && EmpiezaComoPlanoCortado(f)))) {
      // A damaged plan file is listed so that the project manager can name it to the user
      // instead of the plan silently vanishing from the project, and with it what is placed on
      // it. A ".pln" file is a plan whatever a cut write left of it, even nothing; another
      // program's file under that extension is no plan.
      if ((c = CreaCabeceraPlano())) {
        c->nombre = c->nombreFichero = f.filename().string();
        c->indicadores = CABECERA_DANNADO;
      }
    }
    if (!c) continue;
    // If the list cannot grow, the header is freed here and the list is returned with the plans
    // already in it.
    if (ListaAnnade(lista, c) != LISTA_OK) {
      delete c;
      break;
    }
  }
  return lista;
}

// A damaged plan still counts as a plan file; a foreign or unreadable one does not.
bool EsFicheroPlano(const fs::path &ruta) {
  const ClaseFicheroPlano clase = ClasificaFicheroPlano(ruta);
  return clase == ClaseFicheroPlano::PLANO || clase == ClaseFicheroPlano::DANNADO;
}
