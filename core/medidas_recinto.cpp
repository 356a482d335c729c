#include "core/medidas_recinto.h"

#include "core/lista.h"
#include "core/plano.h"
#include "core/punto.h"

#include <cmath>

double LongitudRecinto(Recinto *recinto)
{
    if (!recinto || !recinto->puntos || ListaObtenNumElementos(recinto->puntos) < 2)
        return 0.0;
    double longitud = 0.0;
    const auto *anterior = static_cast<const Punto *>(ListaRebobina(recinto->puntos));
    while (const auto *p = static_cast<const Punto *>(ListaObtenSiguiente(recinto->puntos))) {
        longitud += std::hypot(p->x - anterior->x, p->y - anterior->y);
        anterior = p;
    }
    return longitud;
}

int32_t PuntoADistanciaRecinto(Recinto *recinto, double distancia, Punto *punto)
{
    if (!recinto || !punto || !recinto->puntos || ListaObtenNumElementos(recinto->puntos) < 2)
        return 1;
    double acumulada = 0.0;
    const auto *anterior = static_cast<const Punto *>(ListaRebobina(recinto->puntos));
    while (const auto *p = static_cast<const Punto *>(ListaObtenSiguiente(recinto->puntos))) {
        const double tramo = std::hypot(p->x - anterior->x, p->y - anterior->y);
        acumulada += tramo;
        if (acumulada > distancia) {
            // tramo > 0 here: a zero-length segment cannot carry the total past the distance.
            const double t = (distancia - (acumulada - tramo)) / tramo;
            punto->x = anterior->x + (p->x - anterior->x) * t;
            punto->y = anterior->y + (p->y - anterior->y) * t;
            return 0;
        }
        if (std::fabs(acumulada - distancia) < 0.001) {
            *punto = *p;
            return 0;
        }
        anterior = p;
    }
    return 1;
}

int32_t CuentaRecintosTipo(Lista *recintos, int16_t tipo)
{
    int32_t n = 0;
    const int32_t total = ListaObtenNumElementos(recintos);
    for (int32_t i = 1; i <= total; ++i) {
        const auto *r = static_cast<const Recinto *>(ListaObtenElemento(recintos, i));
        if (r && r->tipo == tipo)
            ++n;
    }
    return n;
}

Recinto *ObtenRecintoTipo(Lista *recintos, int16_t tipo, int32_t n)
{
    if (n < 1)
        return nullptr;
    const int32_t total = ListaObtenNumElementos(recintos);
    for (int32_t i = 1; i <= total; ++i) {
        auto *r = static_cast<Recinto *>(ListaObtenElemento(recintos, i));
        if (r && r->tipo == tipo && --n == 0)
            return r;
    }
    return nullptr;
}
