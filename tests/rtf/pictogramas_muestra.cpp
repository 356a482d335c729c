#include "rtf/pictogramas_muestra.h"

#include "platform/contexto_dispositivo.h"
#include "rtf/imagen_wmf.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {
constexpr COLORREF kBlanco = RGB(255, 255, 255);
constexpr COLORREF kVerde = RGB(0, 145, 70);
constexpr COLORREF kRojo = RGB(210, 25, 30);
constexpr COLORREF kGris = RGB(120, 120, 120);
constexpr COLORREF kNegro = RGB(0, 0, 0);
constexpr COLORREF kAzul = RGB(30, 70, 200);

void Lapiz(ContextoDispositivo &dc, int32_t ancho, COLORREF color) {
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, ancho, color));
}
void Relleno(ContextoDispositivo &dc, COLORREF color) { dc.SeleccionaBrocha(CreaBrochaSolida(color)); }

void Poligono(ContextoDispositivo &dc, std::initializer_list<POINT> p) {
  dc.Poligono(std::data(p), static_cast<int>(p.size()));
}

void Texto(ContextoDispositivo &dc, int32_t x, int32_t y, int32_t alto, int32_t peso, const char *cara,
           const char *texto, uint32_t alineacion = TA_LEFT | TA_BASELINE) {
  Fuente f;
  f.alto = -alto;
  f.peso = peso;
  f.cara = cara;
  dc.SeleccionaFuente(f);
  dc.PonModoFondo(TRANSPARENT);
  dc.PonAlineacionTexto(alineacion);
  dc.DibujaTexto(x, y, texto);
}

// A line with a filled arrowhead at its end.
void Flecha(ContextoDispositivo &dc, POINT a, POINT b, int32_t ancho, int32_t punta, COLORREF color) {
  const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
  if (l < 1) return;
  const double ux = dx / l, uy = dy / l;
  const POINT base{static_cast<int32_t>(std::lround(b.x - ux * punta)),
                   static_cast<int32_t>(std::lround(b.y - uy * punta))};
  Lapiz(dc, ancho, color);
  dc.MueveA(a.x, a.y);
  dc.LineaA(base.x, base.y);
  Lapiz(dc, 0, color);
  Relleno(dc, color);
  const int32_t m = punta / 2;
  Poligono(dc, {b,
                POINT{static_cast<int32_t>(std::lround(base.x - uy * m)),
                      static_cast<int32_t>(std::lround(base.y + ux * m))},
                POINT{static_cast<int32_t>(std::lround(base.x + uy * m)),
                      static_cast<int32_t>(std::lround(base.y - ux * m))}});
}

std::string Graba(const RECT &limites, int unidadesPulgada,
                  const std::function<void(ContextoDispositivo &)> &dibuja) {
  ImagenWMF *imagen = CreaImagenWMF(1, &limites, nullptr, nullptr);
  dibuja(*ObtenDCImagenWMF(imagen));
  CierraImagenWMF(imagen);
  if (unidadesPulgada != 1270) {
    // The axes picture keeps the scale it was drawn at: units per inch and checksum again.
    imagen->cabeceraColocable[14] = static_cast<uint8_t>(unidadesPulgada & 0xFF);
    imagen->cabeceraColocable[15] = static_cast<uint8_t>(unidadesPulgada >> 8);
    const uint16_t suma = CalculaSumaControlWMF(imagen->cabeceraColocable);
    imagen->cabeceraColocable[20] = static_cast<uint8_t>(suma & 0xFF);
    imagen->cabeceraColocable[21] = static_cast<uint8_t>(suma >> 8);
  }
  std::string bytes = ObtenFicheroImagenWMF(imagen);
  LiberaImagenWMF(imagen);
  return bytes;
}

void Panel(ContextoDispositivo &dc, int32_t ancho, int32_t alto, COLORREF fondo) {
  Lapiz(dc, 0, fondo);
  Relleno(dc, fondo);
  dc.Rectangulo(0, 0, ancho, alto);
  Lapiz(dc, 20, kBlanco);
  dc.SeleccionaBrocha(CreaBrochaNula());
  dc.Rectangulo(30, 30, ancho - 30, alto - 30);
}

// A running figure: head, body and limbs as thick strokes.
void Corredor(ContextoDispositivo &dc, int32_t x, int32_t y, int32_t e) {
  Lapiz(dc, 0, kBlanco);
  Relleno(dc, kBlanco);
  dc.Elipse(x + 30 * e / 100, y, x + 70 * e / 100, y + 40 * e / 100);
  Lapiz(dc, 18 * e / 100, kBlanco);
  const POINT cuerpo[] = {{x + 45 * e / 100, y + 50 * e / 100}, {x + 35 * e / 100, y + 110 * e / 100}};
  dc.Polilinea(cuerpo, 2);
  const POINT brazos[] = {
      {x, y + 80 * e / 100}, {x + 45 * e / 100, y + 55 * e / 100}, {x + 85 * e / 100, y + 85 * e / 100}};
  dc.Polilinea(brazos, 3);
  const POINT piernas[] = {{x - 5 * e / 100, y + 170 * e / 100},
                           {x + 35 * e / 100, y + 110 * e / 100},
                           {x + 75 * e / 100, y + 140 * e / 100},
                           {x + 70 * e / 100, y + 185 * e / 100}};
  dc.Polilinea(piernas, 4);
}

struct RotulosEjes {
  const char *longitudinal, *transversal, *normal;
  const char *proyeccion[2]; // its two lines
};

// The room's axes X, Y, Z, a device with its own axes, the projection of its longitudinal axis on
// the floor, and the three orientation angles.
std::string DibujaEjes(RotulosEjes r) {
  return Graba({0, 0, 7352, 10241}, 1200, [r](ContextoDispositivo &dc) {
    const POINT o{1800, 7600};
    dc.PonColorTexto(kNegro);
    Flecha(dc, o, {6600, 7600}, 30, 260, kNegro);
    Flecha(dc, o, {4600, 5800}, 30, 260, kNegro);
    Flecha(dc, o, {1800, 1400}, 30, 260, kNegro);
    Texto(dc, 6700, 7700, 360, FW_BOLD, "Arial", "X");
    Texto(dc, 4750, 5950, 360, FW_BOLD, "Arial", "Y"); // below the normal axis's label
    Texto(dc, 1550, 1300, 360, FW_BOLD, "Arial", "Z");
    // The device on the ceiling, seen in perspective, with its three axes.
    Lapiz(dc, 20, kNegro);
    Relleno(dc, RGB(225, 225, 225));
    const POINT c{3600, 3300};
    Poligono(
        dc, {{c.x - 900, c.y - 250}, {c.x + 500, c.y - 250}, {c.x + 900, c.y + 100}, {c.x - 500, c.y + 100}});
    Flecha(dc, c, {c.x + 2200, c.y + 550}, 30, 220, kRojo);
    Flecha(dc, c, {c.x - 1100, c.y + 850}, 30, 220, kVerde);
    Flecha(dc, c, {c.x, c.y + 2300}, 30, 220, kAzul);
    dc.PonColorTexto(kRojo);
    Texto(dc, c.x + 1300, c.y + 300, 230, FW_NORMAL, "Arial", r.longitudinal);
    dc.PonColorTexto(kVerde);
    Texto(dc, c.x - 2700, c.y + 1150, 230, FW_NORMAL, "Arial", r.transversal);
    dc.PonColorTexto(kAzul);
    Texto(dc, c.x + 120, c.y + 2150, 230, FW_NORMAL, "Arial", r.normal);
    // The projection of the longitudinal axis on the floor, from below the device: a thin red line
    // (readers leave out a dashed line without width).
    const POINT p{c.x, 7600 - 900};
    dc.SeleccionaPluma(CreaPluma(PS_SOLID, 10, kRojo));
    dc.MueveA(c.x, c.y);
    dc.LineaA(p.x, p.y);
    Flecha(dc, p, {p.x + 2200, p.y + 550}, 20, 200, kRojo);
    dc.PonColorTexto(kNegro);
    // Its caption under the X axis, in two lines that stay inside the picture: readers cut a text
    // at the picture's edge.
    Texto(dc, o.x + 200, p.y + 1250, 230, FW_NORMAL, "Arial", r.proyeccion[0]);
    Texto(dc, o.x + 200, p.y + 1550, 230, FW_NORMAL, "Arial", r.proyeccion[1]);
    // The angles: gamma on the floor, alfa between the normal and Z, beta about the normal.
    Lapiz(dc, 15, kNegro);
    dc.Arco(RECT{p.x - 900, p.y - 900, p.x + 900, p.y + 900}, {p.x + 900, p.y + 225}, {p.x + 900, p.y},
            TipoArco::Arco);
    Texto(dc, p.x + 950, p.y + 250, 300, FW_BOLD, "Symbol", "g");
    dc.Arco(RECT{c.x - 700, c.y - 700, c.x + 700, c.y + 700}, {c.x, c.y + 700}, {c.x + 200, c.y + 700},
            TipoArco::Arco);
    Texto(dc, c.x + 250, c.y + 950, 300, FW_BOLD, "Symbol", "a");
    dc.Elipse(c.x - 250, c.y + 1500, c.x + 250, c.y + 1700);
    Texto(dc, c.x + 320, c.y + 1700, 300, FW_BOLD, "Symbol", "b");
  });
}
} // namespace

std::vector<std::pair<std::string, std::string>> DibujaPictogramasMuestra() {
  std::vector<std::pair<std::string, std::string>> f;

  // A pictogram that could not be found: a grey frame with a red cross and a question mark.
  f.emplace_back("resources/imagenes/PICTOGRAMA_ROT_NO_ENCONTRADO.WMF",
                 Graba({0, 0, 1000, 1000}, 1270, [](ContextoDispositivo &dc) {
                   Lapiz(dc, 30, kGris);
                   Relleno(dc, kBlanco);
                   dc.Rectangulo(15, 15, 985, 985);
                   Lapiz(dc, 40, kRojo);
                   dc.MueveA(120, 120);
                   dc.LineaA(880, 880);
                   dc.MueveA(880, 120);
                   dc.LineaA(120, 880);
                   dc.PonColorTexto(kNegro);
                   Texto(dc, 500, 640, 420, FW_BOLD, "Arial", "?", TA_CENTER | TA_BASELINE);
                 }));

  // A sign whose pictogram is not shown (signage off): a green panel with an arrow.
  f.emplace_back("resources/imagenes/PICTOGRAMA_ROT_GENERICO.WMF",
                 Graba({0, 0, 1000, 500}, 1270, [](ContextoDispositivo &dc) {
                   Panel(dc, 1000, 500, kVerde);
                   Flecha(dc, {250, 250}, {750, 250}, 60, 160, kBlanco);
                 }));

  // The English language module carries its own copy with English labels.
  f.emplace_back("resources/imagenes/METAEJES.WMF",
                 DibujaEjes({"Eje longitudinal",
                             "Eje transversal",
                             "Eje normal",
                             {"Proyección del eje longitudinal", "sobre el suelo"}}));
  f.emplace_back("languages/imagenes/METAEJES.WMF",
                 DibujaEjes({"Longitudinal axis",
                             "Transverse axis",
                             "Normal axis",
                             {"Projection of the longitudinal axis", "on the floor"}}));

  // Evacuation exit: a running figure, a door and an arrow on green.
  f.emplace_back("data/PICTOGRAMAS/SALIDA.WMF", Graba({0, 0, 1000, 500}, 1270, [](ContextoDispositivo &dc) {
                   Panel(dc, 1000, 500, kVerde);
                   Lapiz(dc, 0, kBlanco);
                   Relleno(dc, kBlanco);
                   dc.Rectangulo(420, 80, 620, 420);
                   Relleno(dc, kVerde);
                   dc.Rectangulo(445, 105, 595, 420);
                   Corredor(dc, 190, 110, 150);
                   Flecha(dc, {680, 250}, {930, 250}, 50, 130, kBlanco);
                 }));

  // Fire extinguisher: white on red.
  f.emplace_back("data/PICTOGRAMAS/EXTINTOR.WMF",
                 Graba({0, 0, 1000, 1000}, 1270, [](ContextoDispositivo &dc) {
                   Panel(dc, 1000, 1000, kRojo);
                   Lapiz(dc, 0, kBlanco);
                   Relleno(dc, kBlanco);
                   dc.Elipse(380, 330, 620, 470);
                   dc.Rectangulo(380, 400, 621, 860);
                   dc.Elipse(380, 800, 620, 900);
                   dc.Rectangulo(450, 240, 550, 340);
                   Lapiz(dc, 35, kBlanco);
                   const POINT manguera[] = {{540, 270}, {700, 250}, {760, 420}, {720, 640}};
                   dc.Polilinea(manguera, 4);
                   Lapiz(dc, 25, kBlanco);
                   dc.MueveA(430, 245);
                   dc.LineaA(330, 200);
                 }));

  // Assembly point: four arrows towards a group of people, white on green.
  f.emplace_back("data/PICTOGRAMAS/REUNION.WMF", Graba({0, 0, 1000, 1000}, 1270, [](ContextoDispositivo &dc) {
                   Panel(dc, 1000, 1000, kVerde);
                   Flecha(dc, {110, 110}, {300, 300}, 40, 110, kBlanco);
                   Flecha(dc, {890, 110}, {700, 300}, 40, 110, kBlanco);
                   Flecha(dc, {110, 890}, {300, 700}, 40, 110, kBlanco);
                   Flecha(dc, {890, 890}, {700, 700}, 40, 110, kBlanco);
                   Lapiz(dc, 0, kBlanco);
                   Relleno(dc, kBlanco);
                   for (const POINT q : {POINT{420, 420}, POINT{580, 420}, POINT{500, 520}}) {
                     dc.Elipse(q.x - 40, q.y - 40, q.x + 40, q.y + 40);
                     dc.Rectangulo(q.x - 45, q.y + 50, q.x + 46, q.y + 160);
                   }
                 }));
  return f;
}

std::vector<std::pair<std::string, std::string>> DibujaLogosMuestra() {
  std::vector<std::pair<std::string, std::string>> f;
  const auto Marco = [](ContextoDispositivo &dc, int32_t ancho, int32_t alto) {
    Lapiz(dc, 30, kNegro);
    dc.SeleccionaBrocha(CreaBrochaNula());
    dc.Rectangulo(15, 15, ancho - 15, alto - 15);
  };

  // Quality certificate: a framed tick over two bars.
  f.emplace_back("resources/imagenes/AENOR_NEGRO.WMF",
                 Graba({0, 0, 500, 1000}, 1270, [&](ContextoDispositivo &dc) {
                   Marco(dc, 500, 1000);
                   Lapiz(dc, 60, kNegro);
                   const POINT tick[] = {{110, 420}, {220, 560}, {400, 220}};
                   dc.Polilinea(tick, 3);
                   Lapiz(dc, 0, kNegro);
                   Relleno(dc, kNegro);
                   dc.Rectangulo(90, 700, 410, 740);
                   dc.Rectangulo(90, 800, 410, 840);
                 }));

  // Environmental certificate: a framed leaf with its vein over two bars.
  f.emplace_back("resources/imagenes/AENOR_AMBIENTE_NEGRO.WMF",
                 Graba({0, 0, 500, 1000}, 1270, [&](ContextoDispositivo &dc) {
                   Marco(dc, 500, 1000);
                   Lapiz(dc, 0, kNegro);
                   Relleno(dc, kNegro);
                   Poligono(dc, {{250, 120}, {380, 260}, {400, 420}, {250, 600}, {100, 420}, {120, 260}});
                   Lapiz(dc, 20, kBlanco);
                   dc.MueveA(250, 180);
                   dc.LineaA(250, 560);
                   Lapiz(dc, 0, kNegro);
                   dc.Rectangulo(90, 700, 410, 740);
                   dc.Rectangulo(90, 800, 410, 840);
                 }));

  // International network of certifiers: a globe of meridians and parallels.
  f.emplace_back("resources/imagenes/IQNET_NEGRO.WMF",
                 Graba({0, 0, 750, 1000}, 1270, [&](ContextoDispositivo &dc) {
                   Lapiz(dc, 30, kNegro);
                   dc.SeleccionaBrocha(CreaBrochaNula());
                   dc.Elipse(75, 175, 675, 775);
                   dc.Elipse(225, 175, 525, 775);
                   dc.MueveA(375, 175);
                   dc.LineaA(375, 775);
                   dc.MueveA(75, 475);
                   dc.LineaA(675, 475);
                   dc.MueveA(120, 330);
                   dc.LineaA(630, 330);
                   dc.MueveA(120, 620);
                   dc.LineaA(630, 620);
                 }));

  // The product lines of both brands: an emergency luminaire's lamp with its rays, the second
  // brand's in a square.
  const auto Linea = [&](bool cuadrado) {
    return [&, cuadrado](ContextoDispositivo &dc) {
      Lapiz(dc, 30, kNegro);
      dc.SeleccionaBrocha(CreaBrochaNula());
      if (cuadrado)
        dc.Rectangulo(40, 140, 710, 810);
      else
        dc.Elipse(40, 140, 710, 810);
      Lapiz(dc, 0, kNegro);
      Relleno(dc, kNegro);
      dc.Elipse(285, 385, 465, 565);
      Lapiz(dc, 40, kNegro);
      for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 4;
        dc.MueveA(375 + static_cast<int32_t>(std::lround(130 * std::cos(a))),
                  475 + static_cast<int32_t>(std::lround(130 * std::sin(a))));
        dc.LineaA(375 + static_cast<int32_t>(std::lround(240 * std::cos(a))),
                  475 + static_cast<int32_t>(std::lround(240 * std::sin(a))));
      }
    };
  };
  f.emplace_back("resources/imagenes/LINEA_TRAVENIO_NEGRO.WMF", Graba({0, 0, 750, 1000}, 1270, Linea(false)));
  f.emplace_back("resources/imagenes/LINEA_KEMRO_NEGRO.WMF", Graba({0, 0, 750, 1000}, 1270, Linea(true)));

  // Conformity with the European directives: a ring of twelve dots.
  f.emplace_back("resources/imagenes/EUROPA_NEGRO.WMF",
                 Graba({0, 0, 750, 1000}, 1270, [&](ContextoDispositivo &dc) {
                   Lapiz(dc, 0, kNegro);
                   Relleno(dc, kNegro);
                   for (int i = 0; i < 12; ++i) {
                     const double a = i * 3.14159265358979 / 6;
                     const int32_t x = 375 + static_cast<int32_t>(std::lround(250 * std::cos(a)));
                     const int32_t y = 475 + static_cast<int32_t>(std::lround(250 * std::sin(a)));
                     dc.Elipse(x - 35, y - 35, x + 35, y + 35);
                   }
                 }));

  // The brands' LED guarantee seals: a red ring round "LED" over the years of the guarantee, the
  // first brand's round, the second brand's with a square inside the ring.
  const auto Sello = [](ContextoDispositivo &dc, bool cuadrado, const char *marca) {
    Lapiz(dc, 40, kRojo);
    dc.SeleccionaBrocha(CreaBrochaNula());
    dc.Elipse(60, 60, 690, 690);
    Lapiz(dc, 15, kRojo);
    if (cuadrado)
      dc.Rectangulo(170, 170, 580, 580);
    else
      dc.Elipse(120, 120, 630, 630);
    dc.PonColorTexto(kRojo);
    // Small enough to stand clear of the inner square's sides, the two lines centred in the ring.
    Texto(dc, 375, 370, 150, FW_BOLD, "Arial", "LED", TA_CENTER | TA_BASELINE);
    Texto(dc, 375, 495, 110, FW_BOLD, "Arial", "5", TA_CENTER | TA_BASELINE);
    dc.PonColorTexto(kNegro);
    Texto(dc, 375, 900, 110, FW_BOLD, "Arial", marca, TA_CENTER | TA_BASELINE);
  };
  f.emplace_back("resources/imagenes/TRAVENIO_DOZ_URED.WMF",
                 Graba({0, 0, 750, 1000}, 1270, [&](ContextoDispositivo &dc) { Sello(dc, false, "TRAVENIO"); }));
  f.emplace_back("resources/imagenes/KEMRO_DOZ_URED.WMF",
                 Graba({0, 0, 750, 1000}, 1270, [&](ContextoDispositivo &dc) { Sello(dc, true, "KEMRO"); }));

  // The brands' names.
  f.emplace_back("resources/imagenes/TRAVENIO_NEGRO.WMF",
                 Graba({0, 0, 3500, 500}, 1270, [](ContextoDispositivo &dc) {
                   dc.PonColorTexto(kNegro);
                   Texto(dc, 1750, 400, 420, FW_BOLD, "Arial", "TRAVENIO", TA_CENTER | TA_BASELINE);
                 }));
  f.emplace_back("resources/imagenes/KEMRO_NEGRO.WMF",
                 Graba({0, 0, 5000, 1500}, 1270, [](ContextoDispositivo &dc) {
                   dc.PonColorTexto(kNegro);
                   Texto(dc, 2500, 1000, 900, FW_BOLD, "Arial", "KEMRO", TA_CENTER | TA_BASELINE);
                   Lapiz(dc, 0, kNegro);
                   Relleno(dc, kNegro);
                   dc.Rectangulo(900, 1200, 4100, 1280);
                 }));
  return f;
}
