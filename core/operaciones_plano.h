// Operations on everything a plan holds at once: scaling and moving the whole plan, refreshing the
// pixels of its elements after a change of view, and two summaries of its elements (the lower-left
// corner of the calculation areas and the greatest element height). Metres; the plan's lists are
// walked node by node, so their cursors stay where their owners left them.
#pragma once

struct Plano;
struct Punto;

// Multiplies every coordinate the plan holds (element points, products' x and y, point objects,
// exits, stairs through their own scaling), its view window and its scale by the factor; pixel
// arrays are left for ActualizaPixelesPlano. Marks the plan modified. Nothing for a null plan.
// False, no coordinate changed and the plan not marked, when memory is short for the point list a
// drawing element scaled out of its slot's range needs.
[[nodiscard]] bool EscalaPlano(Plano *plano, double factor);
// Subtracts dx from every x and dy from every y the plan holds, view window included, so that
// (dx, dy) becomes the new origin; the scale stays. Marks the plan modified. False as above.
[[nodiscard]] bool TrasladaPlano(Plano *plano, double dx, double dy);
// What EscalaPlano / TrasladaPlano with these values may need memory for, had now (a drawing
// element's point list in place of its slot, the same points): after true the change itself cannot
// fail, so that a caller that changes other data first never needs to undo them. False when memory
// is short (no coordinate changed); true for a null plan.
[[nodiscard]] bool PreparaEscalaPlano(Plano *plano, double factor);
[[nodiscard]] bool PreparaTrasladoPlano(Plano *plano, double dx, double dy);
// The rectangle {left, top, right, bottom} of every coordinate the plan holds, the ones EscalaPlano
// multiplies: element points (drawing elements on hidden layers too, as they may be shown and the
// plan fitted to them), placed products, point objects, exits and stair points; from the first
// coordinate on, at any coordinates (a coordinate that is not a number makes it all NaN). False, the rectangle untouched, when it holds none (or for a
// null plan).
bool ExtensionCoordenadasPlano(const Plano *plano, double rectangulo[4]);
// ActualizaPixelesRecinto for every element of the plan (after any change of the view).
void ActualizaPixelesPlano(Plano *plano);
// Minimum x and minimum y over the points of the calculation areas; the output is left untouched
// when the plan is missing or has no area with points.
void EsquinaInferiorRecintos(const Plano *plano, Punto *esquina);
// The greatest height among the elements that are not DXF drawing elements (the double held in
// the first eight reserved bytes of each element); 0.0 when none exceeds 0 or the plan is null.
double ObtenAlturaMaximaRecintos(const Plano *plano);
// The plan's highest point: the greatest of its elements' height, its stairs, its point objects'
// use heights and its products' mounting heights, from 0.0; 0.0 for a null plan.
double ObtenAlturaMaximaPlano(const Plano *plano);
