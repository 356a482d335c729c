// The extent of a plan: the bounding rectangle of its elements in metres, which the calculation
// grids and the off-screen tracer lay themselves over. Rectangles are {left, top, right, bottom}
// with top ≥ bottom (y up).
#pragma once

struct Plano;

// The bounding rectangle of the points of every element of the plan (DXF drawing elements on a
// hidden layer left out); the plan's view window when no element has a point. Never thinner than
// 0.01 m on either axis. A null plan gives all zeros.
void CalculaExtensionPlano(const Plano *plano, double rectangulo[4]);
