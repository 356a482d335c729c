// The locks and marks of a shared folder across processes: another program (a child process, run
// as another account when the tests run as root) holds the folder's lock or marks it, this one
// sees it; a holder that is killed blocks nobody; no file is made in the folder.
#include <gtest/gtest.h>

#include "comun/entorno_pruebas.h"
#include "comun/otro_programa_prueba.h"
#include "core/sin_privilegios_prueba.h"
#include "platform/bloqueo_carpeta.h"

#include <filesystem>
#include <memory>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class BloqueoCarpetaPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    AbreCarpetaPruebaAlHijo();
    carpeta_ = CarpetaPrueba() / "proyectos" / "Obra";
    fs::create_directories(carpeta_);
    ::chmod(carpeta_.c_str(), 0755); // a colleague may read it, not write in it
  }
  void TearDown() override { QuitaMarcaCarpetaAbierta(); }
  std::unique_ptr<OtroPrograma> OtroConBloqueo(ModoBloqueoCarpeta modo) {
    const fs::path carpeta = carpeta_;
    return std::make_unique<OtroPrograma>([carpeta, modo] {
      static BloqueoCarpeta bloqueo;
      return bloqueo.Toma(carpeta, modo) == EstadoBloqueoCarpeta::TOMADO;
    });
  }
  fs::path carpeta_;
};

} // namespace

// The folder's lock between two programs: two readers at once, never a writer beside anybody;
// the writer's account is named by its mark; when the holder ends, or is killed, the lock is free.
TEST_F(BloqueoCarpetaPrueba, ElBloqueoDeOtroProgramaExcluyeYSeSueltaAlTerminarOMorir) {
  using M = ModoBloqueoCarpeta;
  using E = EstadoBloqueoCarpeta;
  struct Caso {
    M suyo, mio;
    E esperado;
  } casos[] = {
      {M::COMPARTIDO, M::COMPARTIDO, E::TOMADO},
      {M::COMPARTIDO, M::EXCLUSIVO, E::OCUPADO},
      {M::EXCLUSIVO, M::COMPARTIDO, E::OCUPADO},
      {M::EXCLUSIVO, M::EXCLUSIVO, E::OCUPADO},
  };
  for (const Caso &c : casos) {
    for (const bool matado : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.suyo)) + "/" + std::to_string(static_cast<int>(c.mio)) +
                   (matado ? " killed" : " ended"));
      auto otro = OtroConBloqueo(c.suyo);
      ASSERT_TRUE(otro->Hecho());
      BloqueoCarpeta mio;
      EXPECT_EQ(mio.Toma(carpeta_, c.mio), c.esperado);
      EXPECT_EQ(mio.Tomado(), c.esperado == E::TOMADO);
      const std::vector<uid_t> guardando = UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::GUARDANDO);
      if (c.suyo == M::EXCLUSIVO)
        EXPECT_EQ(guardando, std::vector<uid_t>{UsuarioSinPrivilegios()});
      else
        EXPECT_TRUE(guardando.empty());
      mio.Suelta();
      otro->Termina(matado);
      EXPECT_EQ(mio.Toma(carpeta_, c.mio), E::TOMADO);
      EXPECT_TRUE(UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::GUARDANDO).empty());
    }
  }
  // Nothing was made in the folder.
  EXPECT_TRUE(fs::is_empty(carpeta_));
}

// Within one program the lock is shared by every holder that asks again (a save inside a save)
// and let go with the last; another program then takes it.
TEST_F(BloqueoCarpetaPrueba, DentroDeUnProgramaElBloqueoSeComparteYSeSueltaConElUltimo) {
  auto primero = std::make_unique<BloqueoCarpeta>();
  BloqueoCarpeta segundo;
  ASSERT_EQ(primero->Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::TOMADO);
  ASSERT_EQ(segundo.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::TOMADO);
  // This program's own save is no other program's.
  EXPECT_TRUE(UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::GUARDANDO).empty());
  primero.reset();
  EXPECT_FALSE(OtroConBloqueo(ModoBloqueoCarpeta::COMPARTIDO)->Hecho());
  segundo.Suelta();
  EXPECT_TRUE(OtroConBloqueo(ModoBloqueoCarpeta::COMPARTIDO)->Hecho());
}

// The marks "has it open": each other program's account once, this program's own left out; a
// program that ends or is killed leaves no mark. A folder that is not there gives nothing and no
// lock.
TEST_F(BloqueoCarpetaPrueba, LasMarcasDeProyectoAbiertoNombranALosOtrosYMuerenConEllos) {
  const fs::path carpeta = carpeta_;
  const auto marca = [carpeta] { return MarcaCarpetaAbierta(carpeta); };
  OtroPrograma uno(marca), otro(marca);
  ASSERT_TRUE(uno.Hecho() && otro.Hecho());
  ASSERT_TRUE(MarcaCarpetaAbierta(carpeta_));
  EXPECT_EQ(UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::ABIERTA), std::vector<uid_t>{UsuarioSinPrivilegios()});
  // A mark says nothing of a save, and holds no lock: the folder can be saved meanwhile.
  EXPECT_TRUE(UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::GUARDANDO).empty());
  BloqueoCarpeta guardado;
  EXPECT_EQ(guardado.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::TOMADO);
  guardado.Suelta();
  uno.Termina();
  EXPECT_EQ(UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::ABIERTA), std::vector<uid_t>{UsuarioSinPrivilegios()});
  otro.Termina(true);
  EXPECT_TRUE(UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::ABIERTA).empty());
  EXPECT_TRUE(fs::is_empty(carpeta_));

  const fs::path falta = carpeta_.parent_path() / "Falta";
  EXPECT_TRUE(UsuariosConMarcaCarpeta(falta, MarcaCarpeta::ABIERTA).empty());
  EXPECT_EQ(guardado.Toma(falta, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::NO_DISPONIBLE);
  EXPECT_FALSE(MarcaCarpetaAbierta(falta));
  EXPECT_FALSE(fs::exists(falta));
}
