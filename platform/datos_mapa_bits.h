// The Qt side of a bitmap: a 32-bit QImage (0xFFRRGGBB pixels). Only the platform's own code and
// the user-interface folders (to show a back buffer in a widget) use it.
#pragma once

#include <QImage>

struct DatosMapaBits {
  QImage imagen;
  int bitsPorPixel = 32;
};
