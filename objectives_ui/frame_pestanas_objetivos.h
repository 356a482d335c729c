// TFramePestanasObjetivos: what the frames that hold a lighting and a signage objective frame on
// two owner-drawn tabs (TFrameTodosObjs, TFrameTodasNormativas) have in common: the title band
// above the tab strip, the stack of the two pages, the tab change refused while the active tab's
// frame is being edited, and the edit border (shBordeIlum, shBordeSennal) around the frame being
// edited. Each host builds its own pages and gives them, with their frames, to ColocaPaginas.
#pragma once

#include <QWidget>

class QLabel;
class QStackedWidget;
class TBarraPestanasObjetivos;
class TFrameBaseObjetivo;

class TFramePestanasObjetivos : public QWidget {
public:
  TFramePestanasObjetivos(const TFramePestanasObjetivos &) = delete;
  TFramePestanasObjetivos &operator=(const TFramePestanasObjetivos &) = delete;

  // Tab indices of the page control.
  static constexpr int kPestanaIluminacion = 0;
  static constexpr int kPestanaSennalizacion = 1;

  // True while the active tab's frame is in the editing state.
  bool EditandoObjetivo() const;
  // The tab change through the veto; true when the tab is `indice` afterwards.
  bool CambiaPestana(int indice);
  int PestanaActiva() const;
  bool BordeIluminacionVisible() const;
  bool BordeSennalizacionVisible() const;
  void OcultaBordes();

  // Handlers. The tab may change unless the active tab's frame is being edited, which is told
  // (the host's string, naming the tab).
  bool pgCtrlObjetivosChanging();

  QWidget *pnlTitulo = nullptr;
  QLabel *lbTitulo = nullptr;
  TBarraPestanasObjetivos *pgCtrlObjetivos = nullptr;
  QStackedWidget *paginas = nullptr;
  QWidget *shBordeIlum = nullptr, *shBordeSennal = nullptr;

protected:
  // `cadenaEnEdicion`: the string that refuses a tab change while editing.
  TFramePestanasObjetivos(QWidget *padre, int cadenaEnEdicion);
  // The pages, lighting first, each holding its frame, on the two tabs, each page with a hidden
  // border; then the title, the tabs and the pages laid out, and the tabs' font of 8 points.
  void ColocaPaginas(QWidget *paginaIluminacion, TFrameBaseObjetivo *marcoIluminacion,
                     QWidget *paginaSennalizacion, TFrameBaseObjetivo *marcoSennalizacion);
  // The border of that tab around its frame (3 pixels larger on every side), below the frame.
  void MuestraBordeDe(bool iluminacion);
  // The title (string `cadena`) and the two tabs' texts and hints (the four strings after it).
  void TraduceTituloYPestanas(int cadena);
  // The signage tab shown or hidden; the lighting tab made active when the hidden one was.
  void PonPestanaSennalizacionVisible(bool visible);

private:
  TFrameBaseObjetivo *marcoIluminacion_ = nullptr, *marcoSennalizacion_ = nullptr;
  int cadenaEnEdicion_;
};
