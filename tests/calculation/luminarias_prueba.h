// Fixture of the illuminance tests: a fresh current plan with both grids, a reference list built in
// code and the sample photometric files of data/FOTO as the catalogue's photometry folder.
#pragma once

#include "plano_prueba.h"

#include "calculation/contribucion_luminaria.h"
#include "calculation/fotometrias_plano.h"
#include "calculation/fotometrias_muestra.h"
#include "comun/entorno_pruebas.h"
#include "core/gestor_productos.h"
#include "core/producto_colocado.h"
#include "database/referencia_catalogo.h"

class LuminariasPrueba : public plano_prueba::PlanoPrueba
{
protected:
    void SetUp() override
    {
        PlanoPrueba::SetUp();
        Lista *refs = ListaCrea();
        ListaPonDestructor(refs, LiberaReferenciaCatalogo);
        PonListaReferencias(refs);
        PonCarpetasFotometrias({}, CarpetaFuentes() / "data" / "FOTO");
        Objetivo()->alturaPlano = 0.0;
        Objetivo()->factorMantenimiento = -1.0;
    }
    void TearDown() override
    {
        LiberaFotometrias();
        PonCarpetasFotometrias({}, {});
        PonListaReferencias(nullptr);
        VaciaAvisoFotometrias();
        PlanoPrueba::TearDown();
    }
    ReferenciaCatalogo *Referencia(const char *nombre, const char *fichero, double lumenes)
    {
        auto *r = new ReferenciaCatalogo();
        r->Referencia = nombre;
        if (fichero)
            r->FichNarel = fichero;
        r->LT = lumenes;
        r->Lumenemerg = lumenes;
        r->FactorFlujoAccNoRotulo = 1.0;
        ListaAnnade(ObtenListaReferencias(), r);
        return r;
    }
    ProductoColocado *Coloca(const char *ref, double x, double y, double z, double alfa = 0.0, double gamma = 0.0)
    {
        ProductoColocado *p = CreaProductoColocado();
        p->referencia = ref;
        p->x = x;
        p->y = y;
        p->z = z;
        p->alfa = alfa;
        p->gamma = gamma;
        GeneraUuidProductoColocado(Plan()->productos, p);
        ListaAnnade(Plan()->productos, p);
        return p;
    }
    static double I0Isotropa() { return IntensidadMuestra(TipoFotometriaMuestra::Isotropa, 0.0, 0.0); }
};
