// Turning a plan point about a centre, as the plan's elements and stairs are turned. Metres and
// radians; a positive angle turns counter-clockwise (y up).
#pragma once

// Turns (x, y) about (cx, cy) by `angulo`. The angle of the point is taken with atan of dy/dx
// (a vertical offset is ±π/2, dx ≤ 0 adds π), as the plan's stored geometry was computed, so
// repeated turns stay where earlier versions put them.
void GiraPuntoSobreCentro(double angulo, double cx, double cy, double *x, double *y);
