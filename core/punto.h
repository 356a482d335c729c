// Punto: a plane point of a plan, in metres, y pointing up. Stored on the heap one by one in the
// point lists of plan elements, or in contiguous arrays (x0, y0, x1, y1 ...).
#pragma once

struct Punto {
  double x;
  double y;
};
