// The lists of objectives by standard as the objective frames and lists change them, for either
// kind of objective: an entry removed, or a frame's working copy stored as a new or a changed
// entry. Each change rewrites the list's definition file at once; a file that cannot be
// rewritten is reported and the change is kept in memory.
#pragma once

#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/tabla_cadenas.h"
#include "objectives_ui/valores_objetivos.h"
#include "platform/caja_mensaje.h"

#include <QWidget>

#include <filesystem>
#include <string>

// What the changes need of one kind of objective.
template <class Objetivo>
struct OperacionesListaNormativas {
  Objetivo *(*copia)(const Objetivo *);
  void (*libera)(Objetivo *);
  int (*borra)(Lista *, const char *);
  int (*annade)(Lista *, Objetivo *);
  const std::filesystem::path &(*fichero)();
};

inline constexpr OperacionesListaNormativas<ObjetivoIluminacion> kListaNormativasIluminacion{
    CopiaObjetivoIluminacion, LiberaObjetivoIluminacion, BorraObjetivoIluminacionLista,
    AnnadeObjetivoIluminacionLista, ObtenFicheroListaNormativas};
inline constexpr OperacionesListaNormativas<ObjetivoSennalizacion> kListaNormativasSennalizacion{
    CopiaObjetivoSennalizacion, LiberaObjetivoSennalizacion, BorraObjetivoSennalizacionLista,
    AnnadeObjetivoSennalizacionLista, ObtenFicheroListaNormativasSennalizacion};

// The entry `existente` (of the list, named `nombre`) removed and released. True when the file
// could not be rewritten: the entry is out of the list all the same.
template <class Objetivo>
bool QuitaDeListaNormativas(Lista *normas, Objetivo *existente, const std::string &nombre,
                            const OperacionesListaNormativas<Objetivo> &op) {
  bool noGuardado = false;
  if (op.borra(normas, nombre.c_str()) == LISTA_OBJETIVOS_FALLO) {
    ListaBorraElemento(normas, existente);
    noGuardado = true;
  }
  op.libera(existente);
  return noGuardado;
}

// A copy of `editado` takes the place of the entry `existente` (named `nombreGuardado`), or with
// none becomes a new entry. No memory for the copy: string 20, -1; the list refuses the copy (a
// standard of its name exists, or appending fails): string 33, -1, the replaced entry staying
// removed. Otherwise 0. The message boxes have title string 31.
template <class Objetivo>
int GuardaEnListaNormativas(QWidget *propietario, Lista *normas, Objetivo *existente,
                            const std::string &nombreGuardado, const Objetivo *editado,
                            const OperacionesListaNormativas<Objetivo> &op) {
  Objetivo *copia = op.copia(editado);
  if (!copia) {
    (void)MuestraCajaMensaje(propietario, TextoCadena(20), TextoCadena(31), MB_OK | MB_ICONEXCLAMATION);
    return GUARDA_OBJETIVO_RECHAZADO;
  }
  bool noGuardado = existente && QuitaDeListaNormativas(normas, existente, nombreGuardado, op);
  const int annadido = op.annade(normas, copia);
  if (annadido == LISTA_OBJETIVOS_NO_GUARDADA) {
    noGuardado = true;
  } else if (annadido != LISTA_OBJETIVOS_OK) {
    op.libera(copia);
    (void)MuestraCajaMensaje(propietario, TextoCadena(33), TextoCadena(31), MB_OK | MB_ICONEXCLAMATION);
    return GUARDA_OBJETIVO_RECHAZADO;
  }
  if (noGuardado) AvisaFicheroDefinicionNoGuardado(propietario, op.fichero());
  return GUARDA_OBJETIVO_OK;
}
