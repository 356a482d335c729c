#include "calculation/fotometrias_plano.h"

#include "core/texto_sin_mayusculas.h"
#include "platform/carpetas_sistema.h"

#include <memory>
#include <system_error>

namespace {

struct CierraAlSalir {
    void operator()(Fotometria *f) const { CierraFotometria(f); }
};

std::vector<std::unique_ptr<Fotometria, CierraAlSalir>> g_fotometrias;
std::filesystem::path g_distlum, g_catalogo;

bool ExisteFichero(const std::filesystem::path &ruta)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(ruta, ec);
}

}  // namespace

void PonCarpetasFotometrias(const std::filesystem::path &distlumProyecto, const std::filesystem::path &catalogo)
{
    g_distlum = distlumProyecto;
    g_catalogo = catalogo;
}

std::filesystem::path ObtenRutaFotometria(const std::string &nombre)
{
    if (nombre.empty())
        return {};
    // A name from data is a file name, never a path that could leave the folders searched.
    const std::filesystem::path soloNombre = std::filesystem::path(nombre).filename();
    for (const auto &carpeta : {g_distlum, g_catalogo}) {
        if (carpeta.empty())
            continue;
        const auto ruta = BuscaFicheroSinMayusculas(carpeta, soloNombre);
        if (ExisteFichero(ruta))
            return ruta;
    }
    return BuscaFicheroSinMayusculas(ObtenCarpetaDatosPrograma() / "FOTO", soloNombre);
}

int32_t CargaFotometrias(const std::vector<std::string> &nombres)
{
    LiberaFotometrias();
    for (const auto &nombre : nombres) {
        if (nombre.empty() || BuscaFotometria(nombre))
            continue;
        Fotometria *f = AbreFotometria(ObtenRutaFotometria(nombre));
        if (f) {
            f->nombreFichero = std::filesystem::path(nombre).filename().string();
            g_fotometrias.emplace_back(f);
        }
    }
    return static_cast<int32_t>(g_fotometrias.size());
}

void LiberaFotometrias() { g_fotometrias.clear(); }

const Fotometria *BuscaFotometria(const std::string &nombre)
{
    const std::string buscado = std::filesystem::path(nombre).filename().string();
    for (const auto &f : g_fotometrias)
        if (SonIgualesSinMayusculas(f->nombreFichero, buscado))
            return f.get();
    return nullptr;
}
