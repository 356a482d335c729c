// The numbered sections of the plan a report is writing: built from the report options and the
// plan's contents before the plan's first page, read by the plan information page (which lists
// them) and by each section page, which looks its own title up to print its number in its title
// block. Both the printed report and the RTF report keep one. Each section holds a copy of its
// title (a text of the string table) and its 1-based position in printing order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Plano;

// String numbers of the section titles, in the order in which sections are added.
enum : int {
  APARTADO_PLANO_SITUACION = 1714, // "Plano de situación de luminarias"
  APARTADO_SITUACION_LUMINARIAS = 1715,
  APARTADO_SITUACION_BALIZAMIENTO = 1716,
  APARTADO_ANTIPANICO = 1717,
  APARTADO_RECORRIDOS = 1718,
  APARTADO_PUNTOS_SEGURIDAD = 1719,
  APARTADO_SENNALIZACION_EVAC = 1720,
  APARTADO_SENNALIZACION_FIRE = 1721,
  APARTADO_SENNALIZACION_INFOR = 1722,
  APARTADO_LISTA_PRODUCTOS = 1723,
};

class InformeApartadosPlano {
public:
  struct Apartado {
    std::string titulo;
    int32_t numero = 0;
  };

  // Empties the list and adds, in printing order, the sections that the current report options
  // (ObtenOpcionesInforme) and the plan's contents call for:
  //  1714 words 17 and 8, and the plan has a placed product or a marker-light run;
  //  1715 words 17 and 8, and a placed product;
  //  1716 words 17 and 8, and a placed product of type 4 (marker light) or a run;
  //  with word 24 on:
  //  1717 word 18, one of words 3, 4 and 15, and a placed product;
  //  1718 words 19 and 5, and an evacuation route;
  //  1719 words 19 and 16, and a point object;
  //  1720 to 1722 for "EVAC", "FIRE" and "INFOR" when the project has signage and the plan a
  //       signage objective: the category's word (25, 29, 33) with one of its three sub-words (the
  //       next three), and a sign face of the category on the plan; when only the externally lit
  //       sub-word is on, a sign of the category lit "EXT" or "FOT";
  //  1723 words 17 and 7.
  // Runs are read from the project database; when they cannot be read the plan counts none. A
  // null plan gives an empty list.
  void ConstruyeApartados(const Plano *plano);
  // Appends a section numbered after its position (from 1); a null title is kept as "".
  void AnnadeApartado(const char *titulo);
  // The number of the section whose title equals the text without regard to letter case; -1 when
  // none does, the list is empty or the text is null.
  int32_t BuscaNumero(const char *titulo) const;
  void Vacia() { apartados_.clear(); }
  int32_t ObtenNumApartados() const { return static_cast<int32_t>(apartados_.size()); }
  const std::vector<Apartado> &Apartados() const { return apartados_; }

private:
  std::vector<Apartado> apartados_;
};
