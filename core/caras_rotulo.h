// Sign-face rules of a placed product. A device carries signs (plates described by a FichaRotulo)
// on its five faces, numbered 0 … 4, face bit 1 << i; only the five low bits of a mask count.
// The product keeps the masks of possible faces, mandatory faces (Emerg and PRed kinds), faces
// that carry a sign and faces whose sign the catalogue fixed, and a TablaCarasRotulo with each
// face's sign code and name.
//
// Two modes, chosen by the open project's catalogue record: tables mode (the catalogue has sign
// tables: each sign element of the reference says which sign goes where) and counting mode (the
// reference only says how many signs).
//
// Invariants kept by putting and taking signs with codes greater than 0: a face is in the signed
// mask exactly when it carries a sign, and in the fixed mask only while it carries one; the sign
// table exists while at least one face carries a sign.
#pragma once

#include <cstdint>

struct Lista;
struct ProductoColocado;
struct ReferenciaCatalogo;

// --- Faces and masks ---
// 1 << index for 0 … 5; 255 for any other index.
uint8_t ObtenBitCara(int indice);
// Index of the lowest of the five face bits that is set; 5 when none is.
int ObtenIndiceCara(int32_t mascara);
int CuentaCarasMascara(int32_t mascara);
// True when the bit is a single face bit (1, 2, 4, 8 or 16) set in the product's signed mask;
// false for any other value or a null product.
bool TieneRotuloCara(int32_t bitCara, const ProductoColocado *producto);
bool EsCaraPosibleRotulo(int32_t bitCara, const ProductoColocado *producto);
bool EsCaraObligadaRotuloEmerg(int32_t bitCara, const ProductoColocado *producto);
bool EsCaraObligadaRotuloPRed(int32_t bitCara, const ProductoColocado *producto);
// PRed when the kind is non-zero, else Emerg.
bool EsCaraObligadaRotulo(int32_t bitCara, const ProductoColocado *producto, int tipo);
// True when the face of the bit carries a sign that is fixed.
bool EsRotuloFijoCara(const ProductoColocado *producto, int32_t bitCara);
bool HayRotuloEnCaraNoPosible(const ProductoColocado *producto);
// The mandatory (Emerg) faces without a sign; -1 for a null product.
int ObtenCarasObligadasSinRotulo(const ProductoColocado *producto);

// --- Values of a reference ---
// True when the open project's catalogue uses sign tables.
bool EsModoTablasRotulos();
// Tables mode: the number of sign elements; counting mode: NumRotulos (0 when unset). -1 for null.
int32_t ObtenNumRotulosReferencia(const ReferenciaCatalogo *referencia);
// Low byte of the mask; 1 (face 0) when it is unset (-1). 0 for a null reference.
uint8_t ObtenPosiblePosicionRotulo(const ReferenciaCatalogo *referencia);
// Low byte of the mask; when unset: 1 for a reference with one sign, else 0. 0 for null.
uint8_t ObtenPosicionRotuloObligadaEmerg(const ReferenciaCatalogo *referencia);
uint8_t ObtenPosicionRotuloObligadaPRed(const ReferenciaCatalogo *referencia);
// True when the Emerg mask is greater than 0, and for a null reference.
bool TienePosicionRotuloObligadaEmerg(const ReferenciaCatalogo *referencia);

// --- Putting and taking signs ---
// Puts the sign on face 0 … 4 (another index does nothing). Acts when the code is greater than 0
// (creating the table when there is none) or when the product has no table. With a table the
// face takes the code and the sheet's name and loses its zones. The face joins the fixed mask when
// `fija` is non-zero, and the signed mask.
void PonRotuloCara(ProductoColocado *producto, int32_t codigo, int cara, int fija);
// Takes the sign off face 0 … 4; frees the table when no face carries a sign any more.
void QuitaRotuloCara(ProductoColocado *producto, int cara);

// --- Fitting and checking ---
// The fitting operations give a face mask (0 … 31) or one of these.
enum EstadoAjusteRotulos : int {
  AJUSTE_ROTULOS_SIN_PRODUCTO = -1, // null product, or its reference is not loaded
  AJUSTE_ROTULOS_INVALIDO = -2,     // the signs cannot be placed as the reference asks
};
// Tables mode: ValidaCarasRotulosTablas; counting mode: AjustaCarasRotulosNumero.
int AjustaCarasRotulos(ProductoColocado *producto);
// Fits the signed mask to the sign count within the possible and mandatory faces. The new mask;
// -2 when the count cannot be met (the closest mask is stored all the same); 0 without signs; -1
// for a null product. Never touches the sign table.
int AjustaCarasRotulosNumero(ProductoColocado *producto);
// Applies the fixed and free signs of the reference and checks the result. The new signed mask;
// -2 an invalid configuration; -1 a null product or a reference that is not loaded.
int ValidaCarasRotulosTablas(ProductoColocado *producto);
// The fixed mask; AJUSTE_ROTULOS_INVALIDO when a fixed sign element names no face and the product
// does not have exactly one possible face.
int AplicaRotulosFijosReferencia(ProductoColocado *producto);
// 0; AJUSTE_ROTULOS_INVALIDO when a free sign found no face or a mandatory face stayed without a
// sign to move onto it.
int AplicaRotulosLibresReferencia(ProductoColocado *producto);
// False when fitting a copy of the product gives -2, or the copy cannot be made. The product is
// not changed. The second argument is not used.
bool EsConfiguracionRotulosValida(ProductoColocado *producto, int ignorado = 0);
// Results of the warnings about sign configurations.
enum EstadoAvisoRotulos : int {
  AVISO_ROTULOS_VALIDO = 0,
  AVISO_ROTULOS_INVALIDO = -1, // the message has been shown
};
// AVISO_ROTULOS_VALIDO when the configuration is valid; else AVISO_ROTULOS_INVALIDO after the
// invalid-configuration message naming the
// product's reference (string 1450 for a reference of another catalogue, else 1274).
int AvisaConfiguracionRotulos(ProductoColocado *producto);
// AVISO_ROTULOS_VALIDO when every product of the list is valid; else AVISO_ROTULOS_INVALIDO after
// one message naming each invalid
// reference once (string 1274 when one of them belongs to the working catalogue, else 1450).
int CompruebaRotulosProductos(Lista *productos);
// Fits a temporary product made from the reference and warns as AvisaConfiguracionRotulos;
// AVISO_ROTULOS_VALIDO when the reference is not loaded or no product can be made.
int CompruebaRotulosReferencia(const char *codigo, const char *nombre);

// --- Moving, selections, derived values ---
// Whether the sign of the from face may move to the to face.
enum EstadoMovimientoRotulo : int {
  MOVIMIENTO_ROTULO_PERMITIDO = 0,
  MOVIMIENTO_ROTULO_PROHIBIDO = 1,
  MOVIMIENTO_ROTULO_SIN_ROTULO = 2, // the from face has no sign
  MOVIMIENTO_ROTULO_SIN_PRODUCTO = -1,
};
int ValidaMovimientoRotulo(const ProductoColocado *producto, int32_t bitDesde, int32_t bitHasta);
// Whether the sign dialog may edit the selected products together.
bool EsSeleccionEditableRotulos(Lista *productos);
// True for a null or empty list; false as soon as a product's reference is not loaded or belongs
// to a catalogue other than the working one, or its CodRef differs (any letter case) from the
// first product's.
bool EsSeleccionMismaReferencia(Lista *productos);
// The factor that the product's signs apply to the luminaire's flux; -1.0 when either is null.
double ObtenFactorFlujoRotulo(const ProductoColocado *producto, const ReferenciaCatalogo *referencia);
// Half width and half height in metres of the product's sign (the last sign element whose sheet
// has both sizes); 0 when there is none. The flag does not change the result.
void ObtenSemidimensionesRotulo(ProductoColocado *producto, double *semiAnchura, double *semiAltura,
                                int indicador = 0);
