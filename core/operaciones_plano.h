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
void EscalaPlano(Plano *plano, double factor);
// Subtracts dx from every x and dy from every y the plan holds, view window included, so that
// (dx, dy) becomes the new origin; the scale stays. Marks the plan modified.
void TrasladaPlano(Plano *plano, double dx, double dy);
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
