// VectorNormal: the normal (x, y, z) of the measuring plane on which the illuminance of a point
// object is evaluated. A normal is defined when a component differs from 0 by the tolerance or
// more; a defined normal with z = 0 stands for a vertical measuring plane.
#pragma once

struct VectorNormal {
  double x;
  double y;
  double z;
};

// 'h' horizontal plane (0, 0, 1), 'v' vertical plane (0, 1, 0), 'o' no normal (0, 0, 0); any
// other letter leaves the normal unchanged. 0 done (also for another letter), -1 for a null normal.
int IniciarNormal(VectorNormal *normal, char tipo);
// False for a null normal.
bool NormalDefinida(const VectorNormal *normal);
bool NormalEsVertical(const VectorNormal *normal);
