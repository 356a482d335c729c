/*
 * Applies the palette's edits to two targets: the selected products, each written to the database
 * as it changes, and the placement reference held by RefUbicacion, which is changed in memory. A
 * typical edit sets the new value in a product, writes it, and puts the old one back if the write
 * fails, which ends the walk over the selection. The reference takes the value however that walk
 * ended. The refreshes come last, so lighting, palette and products window work from the final
 * values, and the lighting is calculated once per edit instead of once per product.
 */
#include "products_ui/edicion_seleccion.h"

#include "calculation/gestor_sennalizacion.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/trazador.h"
#include "core/caras_rotulo.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/texto_nombrado.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/numero_decimal.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/producto_colocado.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "products_ui/form_edi_prod.h"
#include "products_ui/form_gest_rotulo.h"
#include "products_ui/form_paleta_productos.h"
#include "products_ui/frame_gest_rotulo.h"
#include "products_ui/ref_ubicacion.h"
#include "interfaz/form_paleta_control.h"
#include "interfaz/servicios_interfaz.h"

#include <QCheckBox>

#include <cstdio>
#include <numbers>
#include <optional>

namespace {

// Built on the first call, so the stored functions exist however early another file's static
// initialisation sets them.
FuncionesEdicionSeleccion &Funciones() {
  static FuncionesEdicionSeleccion f;
  return f;
}

// Null while there is no products window, so the loops and counts that receive this list must
// accept a null one.
Lista *Seleccion() { return FormVenProductos ? FormVenProductos->ObtenSeleccionProductos() : nullptr; }

// Only a result of exactly 1 counts as written; without a data module every write fails. The
// caller must keep the old values and restore them on false, because nothing is undone here.
bool Escribe(ProductoColocado *p) {
  return ModuloDatosOLEDB && ModuloDatosOLEDB->ActualizaLuminariaColocada(p, ObtenPlanoActual()) == 1;
}

void MuestraFalloBase(QWidget *propietario) { MuestraFalloBaseProductos(propietario); }

void MarcaModificado() {
  if (Plano *plano = ObtenPlanoActual()) plano->modificado = 1;
}

void ActualizaPaleta() {
  if (TFormPaletaControl *paleta = RefUbicacion::ObtenPaleta()) paleta->Actualiza();
}

// The tool state back to idle (or multiple selection) with its prompt.
void RestableceEstadoVentana() {
  if (!FormVenProductos) return;
  // One selected element still counts as idle; multiple selection starts at two.
  FormVenProductos->PonEstado(FormVenProductos->CuentaElementosSeleccionados() < 2
                                  ? EstadoVenProductos::Reposo
                                  : EstadoVenProductos::SeleccionMultiple);
  // The text is asked of the window after PonEstado, so that it matches the state just set.
  if (FormTrabajo) FormTrabajo->PonTextoBarraEstado(FormVenProductos->ObtenTextoEstado(), 5);
}

// Gives the field itself, not a copy, so that a caller can compare, assign and roll back through
// one name. Altura takes the default branch and means z.
double &CampoProducto(ProductoColocado *p, CampoEdicion campo) {
  switch (campo) {
  case CampoEdicion::X: return p->x;
  case CampoEdicion::Y: return p->y;
  default: return p->z;
  }
}

// The lookup gets local copies of code and name, so nothing it does to its arguments can reach the
// product.
const ReferenciaCatalogo *EntradaDe(const ProductoColocado *p) {
  std::optional<std::string> c = p->codigoReferencia, n = p->referencia;
  return BuscaReferencia(c, n);
}

// The end of a change of a flag over the selection, `escritos` products written: the palette
// again, the illuminance and the modified mark when any was written, the products window
// repainted. Returns `escritos`.
int32_t TerminaCambioSeleccion(int32_t escritos) {
  ActualizaPaleta();
  // When no product was written, for instance because all of them already had the flag, the costly
  // recalculation is skipped and the plan is not marked as modified.
  if (escritos > 0) {
    RefrescaIluminacionEdicion();
    MarcaModificado();
  }
  if (FormVenProductos) FormVenProductos->Invalida();
  return escritos;
}

} // namespace

void MuestraFalloBaseProductos(QWidget *propietario) {
  (void)MuestraCajaMensaje(propietario, TextoFalloBaseDatosTemporal(ObtenDirTemporal()), TextoCadena(21),
                           MB_OK | MB_ICONEXCLAMATION); // an OK box: nothing to choose
}

// Faces, sign count, angles and height are read from the product as it stands, so call this after
// the change and not before it.
void RedibujaCoberturaProducto(const ProductoColocado *producto) {
  const TFormPaletaProductos *paleta = ObtenPaletaProductos();
  if (!producto || !FormVenProductos || !paleta || !paleta->ChBCobertura->isChecked()) return;
  const char *codigo = producto->codigoReferencia ? producto->codigoReferencia->c_str() : nullptr;
  const char *nombre = producto->referencia ? producto->referencia->c_str() : nullptr;
  if (!EsReferenciaCalculable(codigo, nombre)) return;
  // The name goes before the code here, the reverse of EsReferenciaCalculable above; both are
  // plain C strings, so swapping them would still compile.
  FormVenProductos->MuestraDistanciasCobertura(nombre, codigo, static_cast<uint8_t>(producto->carasConRotulo),
                                               producto->numRotulos, 0.0, producto->beta, producto->alfa,
                                               producto->z);
}

void PonFuncionesEdicionSeleccion(FuncionesEdicionSeleccion funciones) { Funciones() = std::move(funciones); }

void RefrescaIluminacionEdicion() {
  // A set function replaces the whole refresh: neither the grids nor the point illuminances are
  // touched then.
  if (Funciones().refrescaIluminacion) {
    Funciones().refrescaIluminacion();
    return;
  }
  InvalidaRejilla(ObtenRejillaCalculo(1));
  InvalidaRejilla(ObtenRejillaCalculo(2));
  (void)CalculaIluminanciaPuntos(); // each point keeps its own value or -1.0
}

// A text that is no number returns before anything changes. Example: three selected products have
// z 2.5, 3.0 and 2.5 and the text is "3". The first is written, the second is skipped, and if the
// third write fails it goes back to 2.5. The result then has escritos 1 and fallo true, while the
// reference still receives 3.0.
ResultadoEdicionCampo EditaCampoSeleccion(CampoEdicion campo, const QString &texto, QWidget *propietario) {
  ResultadoEdicionCampo r;
  const std::optional<double> leido = LeeNumeroCampo(texto.toStdString());
  if (!leido) {
    const int cadena = campo == CampoEdicion::X ? 573 : campo == CampoEdicion::Y ? 574 : 576;
    (void)MuestraCajaMensaje(propietario, TextoCadena(cadena), TextoCadena(21),
                             MB_OK | MB_ICONEXCLAMATION); // an OK box: nothing to choose
    return r;
  }
  const double valor = *leido;
  r.numero = true;
  bool refresca = false;
  const Trazador *trazador = FormVenProductos ? FormVenProductos->ObtenTrazador() : nullptr;
  for (ProductoColocado *p : Elementos<ProductoColocado>(Seleccion())) {
    double &dato = CampoProducto(p, campo);
    // A product already at the value is left out entirely: no write, no lighting refresh on its
    // account, and no check for lying outside the areas.
    if (dato == valor) continue;
    const double antes = dato;
    // Escribe receives only the product, so the new value must be in it before the call; antes
    // keeps the way back.
    dato = valor;
    if (!Escribe(p)) {
      dato = antes;
      MuestraFalloBase(propietario);
      r.fallo = true;
      break;
    }
    ++r.escritos;
    MarcaModificado();
    const bool calculable = EsProductoCalculable(p);
    // One changed calculable product is enough to ask for the recalculation, which waits until the
    // walk is over.
    if (calculable) refresca = true;
    GestorSennalizacion::LiberaZonasVisibilidadLuminaria(p);
    if (campo == CampoEdicion::Altura && FormVenProductos && p == FormVenProductos->ObtenProductoActual())
      RedibujaCoberturaProducto(p);
    // Tested after the move, with both current coordinates, and only for products that are
    // calculable or carry a sign. Names are not merged: two products of reference A and one of B
    // outside the areas give "A,A,B".
    if (trazador && (calculable || p->numRotulos >= 1) &&
        trazador->EstaFueraDeRecintos(p->x, p->y, true) == 1) {
      if (!r.malColocadas.empty()) r.malColocadas += ",";
      r.malColocadas += p->referencia.value_or("");
    }
  }
  // The selected sections follow only if no product write failed. Both section functions report
  // success as 0, and sections are not counted in escritos, which speaks of products alone.
  if (!r.fallo && ObtenNumTramosProductoSeleccionados() > 0) {
    int estado = 0;
    if (campo == CampoEdicion::Altura)
      estado = PonAlturaTramosProducto(ObtenSeleccionTramosProducto(), valor);
    else
      estado = AlineaTramosProductoSeleccionados(valor, campo == CampoEdicion::X ? 'X' : 'Y');
    if (estado != 0)
      MuestraFalloBase(propietario);
    else if (campo != CampoEdicion::Altura)
      MarcaModificado();
  }
  // Also runs after a failed write, since the products written before it have really changed.
  if (refresca) {
    RefrescaIluminacionEdicion();
    r.iluminacionRefrescada = true;
  }
  // Done even with an empty selection, so a typed value reaches the reference when no product is
  // selected.
  if (ProductoColocado *ref = RefUbicacion::ObtenProducto()) {
    CampoProducto(ref, campo) = valor;
    GestorSennalizacion::LiberaZonasVisibilidadLuminaria(ref);
  }
  RestableceEstadoVentana();
  ActualizaPaleta();
  if (FormVenProductos) {
    // A new height moves nothing on the plan, so a repaint is enough; a new x or y goes through
    // ActualizaVista.
    if (campo == CampoEdicion::Altura)
      FormVenProductos->Invalida();
    else
      FormVenProductos->ActualizaVista();
  }
  if (!r.malColocadas.empty()) {
    const std::string cabecera =
        campo == CampoEdicion::Y ? TextoCadena(1608) : TextoNombrado("REFERENCIAS_MAL_UBICADAS", "Referencias con Ubicación incorrecta:\n\n");
    (void)MuestraCajaMensaje(propietario, cabecera + r.malColocadas, TextoCadena(67),
                             MB_OK | MB_ICONEXCLAMATION); // an OK box: nothing to choose
  }
  return r;
}

// The reference gets its angle first and the palette shows it, which works without a products
// window. The window then mounts the products themselves, the current one and the multi-selection
// in separate steps.
void ColocaSeleccionMontaje(bool pared) {
  if (ProductoColocado *ref = RefUbicacion::ObtenProducto()) {
    ref->alfa = pared ? AlfaPared : 0.0;
    GestorSennalizacion::LiberaZonasVisibilidadLuminaria(ref);
  }
  ActualizaPaleta();
  if (!FormVenProductos) return;
  if (FormVenProductos->HayProductoActual()) {
    if (pared)
      FormVenProductos->ColocaEnPared();
    else
      FormVenProductos->ColocaEnTecho();
  }
  const bool multiple = FormVenProductos->CuentaSeleccionMultiple() > 1;
  if (multiple) {
    if (pared)
      FormVenProductos->ColocaSeleccionEnPared();
    else
      FormVenProductos->ColocaSeleccionEnTecho();
  }
  // After mounting just one product on the wall the window keeps whatever state ColocaEnPared
  // left; in the other cases the state and its prompt are reset and the palette is updated again.
  if (!pared || multiple) {
    RestableceEstadoVentana();
    ActualizaPaleta();
  }
}

int32_t CambiaCentralizadaSeleccion(bool marcada, QWidget *propietario) {
  const uint16_t valor = marcada ? 1 : 0;
  int32_t escritos = 0;
  for (ProductoColocado *p : Elementos<ProductoColocado>(Seleccion())) {
    const ReferenciaCatalogo *r = EntradaDe(p);
    // Products not found in the catalogue, of another type, or already at the value are passed
    // over without a write. With the box checked, a type 5 product at 0, another at 1 and a type 2
    // product give one write and a result of 1.
    if (!r || r->TipoDpOrbel != 5 || p->centralizada == valor) continue;
    p->centralizada = valor;
    if (!Escribe(p)) {
      MuestraFalloBase(propietario);
      p->centralizada = marcada ? 0 : 1;
      break;
    }
    ++escritos;
  }
  if (ProductoColocado *ref = RefUbicacion::ObtenProducto()) {
    const ReferenciaCatalogo *r = EntradaDe(ref);
    if (r && r->TipoDpOrbel == 5) ref->centralizada = valor;
  }
  return TerminaCambioSeleccion(escritos);
}

int32_t CambiaRotuloGenericoSeleccion(bool marcada, QWidget *propietario) {
  const int16_t valor = marcada ? 1 : 0;
  int32_t escritos = 0;
  for (ProductoColocado *p : Elementos<ProductoColocado>(Seleccion())) {
    const ReferenciaCatalogo *r = EntradaDe(p);
    if (!r || ObtenNumRotulosReferencia(r) != 0 || p->numRotulos == valor) continue;
    // Kept because unchecking changes two fields with one write, and a failed write has to restore
    // the faces as well as the count.
    const uint16_t carasAntes = p->carasConRotulo;
    p->numRotulos = valor;
    // A product without signs must not keep faces marked. Checking the box leaves the faces as
    // they are.
    if (valor == 0) p->carasConRotulo = 0;
    if (!Escribe(p)) {
      MuestraFalloBase(propietario);
      p->numRotulos = marcada ? 0 : 1;
      p->carasConRotulo = carasAntes;
      break;
    }
    ++escritos;
  }
  if (ProductoColocado *ref = RefUbicacion::ObtenProducto()) {
    ref->numRotulos = valor;
    if (valor == 0) ref->carasConRotulo = 0;
  }
  return TerminaCambioSeleccion(escritos);
}

int MueveRotuloProductos(QWidget *propietario) {
  Lista *seleccion = Seleccion();
  ProductoColocado *mostrado = nullptr;
  // Takes only the first selected product; with an empty selection mostrado stays null and the
  // reference is tried next.
  for (ProductoColocado *p : Elementos<ProductoColocado>(seleccion)) {
    mostrado = p;
    break;
  }
  if (!mostrado) mostrado = RefUbicacion::ObtenProducto();
  if (!mostrado) return 0;
  TFormGestRotulo dialogo(propietario, mostrado);
  const int resultado = dialogo.exec();
  // Any result but 1 leaves before the frame is read, so no value is spread over the selection.
  if (resultado != 1) return resultado;
  const TFrameRotuloBase *frame = dialogo.ObtenFrameVisible();
  // The values come from the frame that is visible when the dialog closes, and are read once, so
  // every product gets the same pair.
  const uint16_t caras = static_cast<uint16_t>(frame->ObtenPosicionRotulo());
  const double beta = frame->ObtenAnguloBeta();
  bool refresca = false;
  for (ProductoColocado *p : Elementos<ProductoColocado>(seleccion)) {
    // Both values must match for a product to be skipped: with equal faces but beta 0 against 90
    // it is still written.
    if (p->carasConRotulo == caras && p->beta == beta) continue;
    const uint16_t carasAntes = p->carasConRotulo;
    const double betaAntes = p->beta;
    p->carasConRotulo = caras;
    p->beta = beta;
    if (!Escribe(p)) {
      p->carasConRotulo = carasAntes;
      p->beta = betaAntes;
      MuestraFalloBase(propietario);
      break;
    }
    MarcaModificado();
    if (EsProductoCalculable(p)) refresca = true;
  }
  if (refresca) RefrescaIluminacionEdicion();
  if (ProductoColocado *ref = RefUbicacion::ObtenProducto()) {
    ref->carasConRotulo = caras;
    ref->beta = beta;
  }
  ActualizaPaleta();
  if (FormVenProductos) FormVenProductos->Invalida();
  return resultado;
}

// The reference changes before the question is asked, so an answer of No keeps the new reference
// and leaves only the selection as it was. Nothing happens, and false is returned, without a name,
// a window or a selected element.
bool CambiaReferenciaSeleccionada(const char *codigo, const char *nombre, QWidget *propietario) {
  if (!nombre || !FormVenProductos || FormVenProductos->CuentaElementosSeleccionados() == 0) return false;
  std::optional<std::string> c = codigo ? std::optional<std::string>(codigo) : std::nullopt,
                             n = std::string(nombre);
  const ReferenciaCatalogo *nueva = BuscaReferencia(c, n);
  if (ProductoColocado *ref = RefUbicacion::ObtenProducto()) {
    const ReferenciaCatalogo *vieja = EntradaDe(ref);
    // Must be worked out before name and code are replaced, because EntradaDe searches by them.
    // True when the old reference had signs that its catalogue entry does not state, that is, a
    // generic label.
    const bool generico = ref->numRotulos != 0 && vieja && ObtenNumRotulosReferencia(vieja) == 0;
    ref->referencia = nombre;
    ref->codigoReferencia = codigo ? std::optional<std::string>(codigo) : std::nullopt;
    if (!EsReferenciaLuminaria(codigo, nombre)) ref->alfa = ref->beta = ref->gamma = 0.0;
    // If the catalogue has no such entry, the old sign and type values stay, and only name, code
    // and possibly the angles have changed.
    if (nueva) {
      // With both position fields at -1, a NumRotulos of 2 gives 2 signs, -1 with a
      // FactorFlujoAccRotulo of -1.0 gives 0, and -1 with another factor keeps the previous count.
      if (nueva->PosiblePosicionRotulo == -1 && nueva->ObligadaPosicionRotuloEmerg == -1) {
        if (nueva->NumRotulos != -1)
          ref->numRotulos = static_cast<int16_t>(nueva->NumRotulos & 0xFFFF);
        else if (nueva->FactorFlujoAccRotulo == -1.0)
          ref->numRotulos = 0;
      } else {
        ref->numRotulos = static_cast<int16_t>(nueva->NumRotulos & 0xFFFF);
      }
      // Carries a generic label over to the new reference: where its entry gives 0 signs and 0
      // possible faces, both become 1.
      if (ref->numRotulos == 0 && generico) ref->numRotulos = 1;
      // The face fields and the sign count have to be in place before AjustaCarasRotulos, which
      // receives nothing but the reference.
      ref->carasPosibles = ObtenPosiblePosicionRotulo(nueva);
      if (ref->carasPosibles == 0 && generico) ref->carasPosibles = 1;
      ref->carasObligadasEmergencia = ObtenPosicionRotuloObligadaEmerg(nueva);
      ref->carasObligadasSegunda = ObtenPosicionRotuloObligadaPRed(nueva);
      (void)AjustaCarasRotulos(ref); // the reference shows whatever fitting gives
      ref->tipo = static_cast<uint16_t>(nueva->TipoDpOrbel);
      // Central supply belongs to type 5 alone, so the flag must not survive a change to another
      // type.
      if (ref->tipo != 5) ref->centralizada = 0;
    }
    ActualizaPaleta();
  }
  const int pregunta = FormVenProductos->CuentaElementosSeleccionados() < 2 ? 1122 : 587;
  const bool si = MuestraCajaMensaje(propietario, TextoCadena(pregunta), TextoCadena(22),
                                     MB_YESNO | MB_ICONQUESTION) == IDYES;
  if (si) {
    if (ListaObtenNumElementos(Seleccion()) > 0)
      (void)FormVenProductos->CambiaReferenciaSeleccion(codigo, nombre); // it reports its own failure
    // Coverage is drawn again only for a single selected product, using the values of the
    // reference and not those of the product.
    if (ListaObtenNumElementos(Seleccion()) == 1) RedibujaCoberturaProducto(RefUbicacion::ObtenProducto());
    if (ObtenNumTramosProductoSeleccionados() > 0) {
      const ProductoColocado *ref = RefUbicacion::ObtenProducto();
      const Plano *plano = ObtenPlanoActual();
      // The sections take code and name from the reference where it has them and otherwise from
      // the arguments; 0 means success.
      if (ActualizaTramosProducto(plano ? plano->identificador : "", ObtenSeleccionTramosProducto(),
                                  ref && ref->codigoReferencia ? ref->codigoReferencia->c_str() : codigo,
                                  ref && ref->referencia ? ref->referencia->c_str() : nombre, -1) != 0)
        MuestraFalloBase(propietario);
    }
  }
  FormVenProductos->Invalida();
  return si;
}

int EditaProductoSeleccionado(QWidget *propietario) {
  if (!FormVenProductos || !FormVenProductos->HayProductoActual()) return 0;
  ProductoColocado *actual = FormVenProductos->ObtenProductoActual();
  // The editor is not opened for a product whose reference is missing from the catalogue; the
  // result is then 0, as without a current product.
  if (!EntradaDe(actual)) return 0;
  TFormEdiProd editor(propietario, actual);
  const int resultado = editor.exec();
  if (resultado == 1) {
    // The reference is taken after the editor has closed, so it holds the accepted values.
    RefUbicacion::PonDesdeProducto(actual);
    RedibujaCoberturaProducto(actual);
    RefrescaIluminacionEdicion();
    MarcaModificado();
    ActualizaGridsPrincipal();
    // Attention to catalogue messages is off only while the reread message is sent. Keep the three
    // calls together: leaving between them would keep it off.
    PonAtiendeMensajesCatalogo(0);
    EnviaReleeCatalogo();
    PonAtiendeMensajesCatalogo(1);
  }
  return resultado;
}
