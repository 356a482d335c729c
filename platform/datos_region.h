// The Qt side of a region: a QRegion in device pixels. Only the platform's own drawing code sees it.
#pragma once

#include <QRegion>

struct DatosRegion {
  QRegion region;
};
