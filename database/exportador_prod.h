// A pending copy of placed luminaires and marker-light runs of one plan onto another plan (or onto
// the same one) by reference point: the products window creates it when the copy starts, fills in
// the origin, the destination and the target plan as the user picks them, and calls Exporta, which
// writes the copies displaced by destination - origin (metres) with new identifiers.
//
// The exporter owns deep copies of the luminaires (with their texts and sign-face tables) and
// copies of the run codes; the runs list always exists, the luminaire list only when one was
// given. ExportadorActual is the pending exporter of the products window; destroying any exporter
// clears it. Main thread only.
#pragma once

#include "core/punto.h"
#include "core/uuid.h"

#include <optional>
#include <string>

struct Lista;
struct Plano;

class ExportadorProd {
public:
  // Copies the plan's identifier and name, the run codes (none for null) and, when a list is given,
  // the luminaires (ProductoColocado).
  ExportadorProd(const Plano *origen, Lista *luminarias, Lista *tramos);
  ~ExportadorProd();
  ExportadorProd(const ExportadorProd &) = delete;
  ExportadorProd &operator=(const ExportadorProd &) = delete;

  void PonPuntoOrigen(Punto punto);
  void PonPuntoDestino(Punto punto);
  void PonPlanoDestino(const char *idPlano, const char *nombre);
  const char *ObtenIdPlanoOrigen() const { return idOrigen_; }
  const char *ObtenIdPlanoDestino() const { return idDestino_; }
  const char *ObtenNombrePlanoOrigen() const { return nombreOrigen_.c_str(); }
  // Null until PonPlanoDestino.
  const char *ObtenNombrePlanoDestino() const { return nombreDestino_ ? nombreDestino_->c_str() : nullptr; }
  Punto ObtenPuntoOrigen() const { return origen_; }
  Punto ObtenPuntoDestino() const { return destino_; }
  Lista *ObtenLuminarias() const { return luminarias_; }
  Lista *ObtenTramos() const { return tramos_; }

  // A new exporter with deep copies of everything this one holds; null when out of memory.
  ExportadorProd *Clona() const;
  // Whether the copy changes the lighting: a calculated luminaire, or a run whose reference is a
  // calculable luminaire (found by code, or by name when it has none).
  bool HayElementosCalculables() const;
  // Writes the copy into the target plan, which must be the current plan: runs, then luminaires,
  // then the plan is saved. 0 ok; otherwise the failure code, and the current plan is read again
  // from its file so that no copy stays in memory (rows already written stay in the database).
  // "ReleeCatalogo" is broadcast in any case; a copy onto the source plan that changes the
  // lighting invalidates both calculation grids and recalculates the plan's point objects.
  int Exporta();

private:
  char idOrigen_[kTamIdentificador] = {};
  std::string nombreOrigen_;
  char idDestino_[kTamIdentificador] = {};
  std::optional<std::string> nombreDestino_;
  Punto origen_{0.0, 0.0};
  Punto destino_{0.0, 0.0};
  Lista *luminarias_ = nullptr;
  Lista *tramos_ = nullptr;
};

// The pending exporter of the products window, or null.
extern ExportadorProd *ExportadorActual;
