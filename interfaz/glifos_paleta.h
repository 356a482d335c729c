// The glyphs of the plan-edit palette's tool buttons, drawn by our own code: the zoom lens, the
// whole-plan view, the origin, the scale, the three shapes (rectangle, circle, polygon) in the
// colour of each element kind, the wall, the evacuation route, the point objects, the three exits
// and the stairs.
#pragma once

#include <QIcon>
#include <QPixmap>

enum class GlifoPaleta {
  Lupa,
  PlanoCompleto,
  Origen,
  Escala,
  ObstaculoRectangulo,
  ObstaculoCirculo,
  ObstaculoPoligono,
  Pared,
  AreaRectangulo,
  AreaCirculo,
  AreaPoligono,
  PedestalRectangulo,
  PedestalCirculo,
  PedestalPoligono,
  Recorrido,
  PuntoSeguridad,
  CuadroElectrico,
  SalidaHabitual,
  SalidaEmergencia,
  NoSalida,
  Escalera,
  BorrarEscaleras,
};

QPixmap DibujaGlifoPaleta(GlifoPaleta glifo, int lado);
QIcon IconoPaleta(GlifoPaleta glifo);
