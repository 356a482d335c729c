#include "platform/bus_mensajes.h"

#include "comun/entorno_pruebas.h"
#include "platform/procesos.h"

#include <gtest/gtest.h>

#include <QLocalServer>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Recibido {
  uint32_t numero = 0;
  MensajeBus mensaje;
};

class BusMensajes : public ::testing::Test {
protected:
  void SetUp() override {
    AjustesBus a;
    a.msColgado = 300;
    a.msPeticionVentana = 1000;
    PonAjustesBus(a);
  }
  void TearDown() override { PonAjustesBus(AjustesBus{}); }

  ManejadorBus Apunta(std::vector<Recibido> &destino, int64_t respuesta) {
    return [&destino, respuesta](uint32_t n, const MensajeBus &m) {
      destino.push_back({n, m});
      return respuesta;
    };
  }
};

// A description of a window whose process is this one but whose socket nobody serves.
void EscribeDescripcion(const std::string &id, const std::string &clase, const std::string &titulo,
                        int64_t pid) {
  std::ofstream f(ObtenCarpetaBus() / (id + ".ventana"));
  f << clase << '\n' << titulo << '\n' << pid << '\n';
}

} // namespace

TEST_F(BusMensajes, NombresRegistrados) {
  const uint32_t a = RegistraMensajeBus("ReleeCatalogo");
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegistraMensajeBus("RELEECATALOGO"), a);
  EXPECT_NE(RegistraMensajeBus("CierraQorve"), a);
  EXPECT_EQ(ObtenNombreMensajeBus(a), "ReleeCatalogo");
  EXPECT_EQ(RegistraMensajeBus(nullptr), 0u);
  EXPECT_EQ(RegistraMensajeBus(""), 0u);
  EXPECT_EQ(RegistraMensajeBus(std::string(256, 'x').c_str()), 0u);
  EXPECT_EQ(ObtenNombreMensajeBus(5), "");
}

TEST_F(BusMensajes, VentanasPorClaseYTitulo) {
  {
    ExtremoBus qorve("VentanaQorve", "VentanaMensajes", nullptr);
    ExtremoBus catalogo("TCatalogoTravenio", "EUR_710", nullptr);
    ASSERT_TRUE(qorve.EstaRegistrado());
    ASSERT_TRUE(catalogo.EstaRegistrado());
    EXPECT_EQ(BuscaVentanaBus("ventanaqorve", nullptr)->id, qorve.Ventana().id);
    EXPECT_EQ(BuscaVentanaBus("TCatalogoTravenio", "eur_710")->id, catalogo.Ventana().id);
    EXPECT_FALSE(BuscaVentanaBus("TCatalogoTravenio", "EUR_711"));
    EXPECT_FALSE(BuscaVentanaBus(nullptr, "EUR_710"));
    EXPECT_EQ(ListaVentanasBus().size(), 2u);
    EXPECT_TRUE(ExisteVentanaBus(catalogo.Ventana()));
  }
  EXPECT_TRUE(ListaVentanasBus().empty());
  EXPECT_FALSE(BuscaVentanaBus("VentanaQorve", nullptr));
  // Names that would break the description apart are refused.
  for (const auto &[clase, titulo] : std::vector<std::pair<std::string, std::string>>{
           {"", "t"}, {"a\nb", "t"}, {"c", "t\r"}, {"c", std::string("a\0b", 3)}}) {
    ExtremoBus malo(clase, titulo, nullptr);
    EXPECT_FALSE(malo.EstaRegistrado());
  }
  EXPECT_TRUE(ListaVentanasBus().empty());
}

TEST_F(BusMensajes, EnvioAVentanaPropiaYPorElSocket) {
  std::vector<Recibido> recibidos;
  ExtremoBus ventana("VentanaQorve", "VentanaMensajes", Apunta(recibidos, 42));
  ASSERT_TRUE(ventana.EstaRegistrado());
  const uint32_t n = RegistraMensajeBus("Orbel_ReferenciaNoActualizada");

  EXPECT_EQ(EnviaMensajeBusTiempo(ventana.Ventana(), n, 5, 6, std::string("LUM 1"), 1000), 42);
  ASSERT_EQ(recibidos.size(), 1u);
  EXPECT_EQ(recibidos[0].numero, n);
  EXPECT_EQ(recibidos[0].mensaje.wParam, 5);
  EXPECT_EQ(recibidos[0].mensaje.texto, "LUM 1");

  // The same request through the socket, as another process sends it.
  MensajeBus m;
  m.nombre = "orbel_referencianoactualizada";
  m.wParam = -3;
  EXPECT_TRUE(EnviaBytesCrudosBus(ventana.Ventana(), CodificaTramaPeticion(m), 2000));
  ASSERT_EQ(recibidos.size(), 2u);
  EXPECT_EQ(recibidos[1].numero, n);
  EXPECT_EQ(recibidos[1].mensaje.wParam, -3);
  EXPECT_FALSE(recibidos[1].mensaje.texto);

  // A number never registered and a text too long for an atom do not travel.
  EXPECT_FALSE(EnviaMensajeBus(ventana.Ventana(), 0xBFFF, 0, 0));
  EXPECT_FALSE(EnviaMensajeBus(ventana.Ventana(), n, 0, 0, std::string(256, 'x')));
  EXPECT_EQ(recibidos.size(), 2u);

  EXPECT_TRUE(PideMinimizarVentanaBus(ventana.Ventana()));
  ASSERT_EQ(recibidos.size(), 3u);
  EXPECT_EQ(recibidos[2].mensaje.tipo, TipoMensajeBus::MINIMIZA);
  EXPECT_EQ(recibidos[2].numero, 0u);
}

// Malformed requests fed to a listening endpoint: each is refused without reaching the handler and
// without an answer, and the endpoint goes on serving good requests.
TEST_F(BusMensajes, TramasMalFormadasNoLleganAlManejador) {
  std::vector<Recibido> recibidos;
  ExtremoBus ventana("VentanaQorve", "VentanaMensajes", Apunta(recibidos, 1));
  ASSERT_TRUE(ventana.EstaRegistrado());
  MensajeBus bueno;
  bueno.nombre = "ReleeCatalogo";
  const std::vector<uint8_t> trama = CodificaTramaPeticion(bueno);
  std::vector<uint8_t> conCola = trama;
  conCola.push_back(0);
  std::vector<uint8_t> textoLargo = {'O', 'B', 'P', '1', 0, 0, 1, 1, 'x'};
  textoLargo.resize(textoLargo.size() + 16, 0);
  textoLargo.push_back(1);
  textoLargo.push_back(255);
  textoLargo.resize(textoLargo.size() + 300, 'a');
  textoLargo[4] = static_cast<uint8_t>((textoLargo.size() - 6) & 0xFF);
  textoLargo[5] = static_cast<uint8_t>((textoLargo.size() - 6) >> 8);
  const std::vector<std::vector<uint8_t>> malos = {
      {'G', 'E', 'T', ' ', '/'},
      {'O', 'B', 'P', '1', 0xFF, 0xFF},
      {'O', 'B', 'P', '1', 20, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      conCola,
      textoLargo,
  };
  int rechazadas = 0;
  for (const auto &malo : malos) {
    EXPECT_FALSE(EnviaBytesCrudosBus(ventana.Ventana(), malo, 2000));
    EXPECT_EQ(ventana.ObtenTramasRechazadas(), ++rechazadas);
  }
  EXPECT_TRUE(recibidos.empty());
  EXPECT_TRUE(EnviaBytesCrudosBus(ventana.Ventana(), trama, 2000));
  EXPECT_EQ(recibidos.size(), 1u);
}

TEST_F(BusMensajes, VentanaMuertaOColgadaEsEnvioFallido) {
  const uint32_t n = RegistraMensajeBus("ReleeCatalogo");
  // A process that ended left its description: the listing drops it and its files.
  auto hijo = IniciaProceso({"/bin/true"});
  ASSERT_TRUE(hijo);
  const int64_t pidMuerto = hijo->pid;
  EXPECT_EQ(EsperaProceso(*hijo, 60000), 0);
  EscribeDescripcion("e-muerta", "TCatalogoTravenio", "EUR_710", pidMuerto);
  EXPECT_FALSE(BuscaVentanaBus("TCatalogoTravenio", nullptr));
  EXPECT_FALSE(fs::exists(ObtenCarpetaBus() / "e-muerta.ventana"));
  // So does one that ended (killed) and is not reaped yet: a zombie is no program.
  auto zombi = IniciaProceso({"sleep", "600"});
  ASSERT_TRUE(zombi);
  ASSERT_EQ(kill(zombi->pid, SIGKILL), 0);
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(zombi->pid), &info, WEXITED | WNOWAIT), 0);
  EscribeDescripcion("e-zombi", "TCatalogoTravenio", "EUR_710", zombi->pid);
  EXPECT_FALSE(BuscaVentanaBus("TCatalogoTravenio", nullptr));
  EXPECT_FALSE(fs::exists(ObtenCarpetaBus() / "e-zombi.ventana"));
  EXPECT_EQ(EsperaProceso(*zombi, 60000), 128 + SIGKILL);

  // A living process whose socket is gone: the send fails at once.
  EscribeDescripcion("e-sin-socket", "TCatalogoTravenio", "EUR_710", getpid());
  auto sinSocket = BuscaVentanaBus("TCatalogoTravenio", nullptr);
  ASSERT_TRUE(sinSocket);
  EXPECT_FALSE(EnviaMensajeBus(*sinSocket, n, 0, 0));
  fs::remove(ObtenCarpetaBus() / "e-sin-socket.ventana");

  // A socket that accepts but whose program never reads (hung): even the plain send gives up.
  QLocalServer colgado;
  ASSERT_TRUE(colgado.listen(QString::fromStdString((ObtenCarpetaBus() / "e-colgada").string())));
  EscribeDescripcion("e-colgada", "TCatalogoTravenio", "EUR_710", getpid());
  auto ventana = BuscaVentanaBus("TCatalogoTravenio", "EUR_710");
  ASSERT_TRUE(ventana);
  EXPECT_FALSE(EnviaMensajeBus(*ventana, n, 0, 0));
  EXPECT_FALSE(PideCierreVentanaBus(*ventana));

  // A broadcast reaches the endpoints that answer and passes the hung one by.
  std::vector<Recibido> a, b;
  ExtremoBus uno("VentanaQorve", "VentanaMensajes", Apunta(a, 0));
  ExtremoBus dos("TEntradaQorve", "", Apunta(b, 0));
  EXPECT_EQ(DifundeMensajeBus(n, 0, 0, std::nullopt, 10000), 2);
  EXPECT_EQ(a.size(), 1u);
  EXPECT_EQ(b.size(), 1u);
  fs::remove(ObtenCarpetaBus() / "e-colgada.ventana");
}

// A handler that closes its own endpoint while its request is being answered.
TEST_F(BusMensajes, ManejadorQueCierraSuVentana) {
  std::unique_ptr<ExtremoBus> ventana;
  ventana = std::make_unique<ExtremoBus>("TCatalogoTravenio", "EUR_710", [&](uint32_t, const MensajeBus &m) {
    if (m.tipo == TipoMensajeBus::CIERRA) ventana.reset();
    return int64_t{0};
  });
  ASSERT_TRUE(ventana->EstaRegistrado());
  const VentanaBus v = ventana->Ventana();
  MensajeBus cierra;
  cierra.tipo = TipoMensajeBus::CIERRA;
  EnviaBytesCrudosBus(v, CodificaTramaPeticion(cierra), 2000);
  EXPECT_FALSE(ventana);
  EXPECT_FALSE(ExisteVentanaBus(v));
}

// The watch of registrations sees each endpoint registered after it was made, in order, also one
// gone again before anybody looked (its class then unknown, its owner still named), and none of
// those registered before it; what it reported once it does not report again.
TEST_F(BusMensajes, VigiaVeLasVentanasQueVinieronYSeFueron) {
  ExtremoBus antes("ClaseVigiaPrueba", "antes", nullptr);
  ASSERT_TRUE(antes.EstaRegistrado());
  VigiaRegistrosBus vigia;
  ASSERT_TRUE(vigia.Vigila());
  std::string idIda;
  {
    ExtremoBus ida("ClaseVigiaPrueba", "ida", nullptr);
    ASSERT_TRUE(ida.EstaRegistrado());
    idIda = ida.Ventana().id;
  }
  ExtremoBus queda("ClaseVigiaPrueba", "queda", nullptr);
  ASSERT_TRUE(queda.EstaRegistrado());
  std::vector<VentanaBus> nuevos = vigia.Nuevos(); // this process's: no other program's
  std::erase_if(nuevos, [](const VentanaBus &v) { return v.pid != getpid(); });
  ASSERT_EQ(nuevos.size(), 2u);
  EXPECT_EQ(nuevos[0].id, idIda);
  EXPECT_EQ(nuevos[0].pid, getpid());
  EXPECT_EQ(nuevos[0].clase, "");
  EXPECT_EQ(nuevos[1].id, queda.Ventana().id);
  EXPECT_EQ(nuevos[1].pid, getpid());
  EXPECT_EQ(nuevos[1].clase, "ClaseVigiaPrueba");
  EXPECT_EQ(nuevos[1].titulo, "queda");
  EXPECT_TRUE(vigia.Nuevos().empty());
}
