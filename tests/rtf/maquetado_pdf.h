// The pages of an RTF document as LibreOffice lays them out, read back from the PDF it makes: the
// words and the pictures of each page with their boxes, the page frame and the page drawn; and the
// checks every page of a finished report passes (pictures on the page of their title, nothing over
// a picture, another text or out of the frame, no word cut away, two columns starting level, the
// rule between them on every page of two columns and over no text, the header's lines, the title
// block, underlines).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comun/herramientas_prueba.h"
#include "rtf_pruebas.h"

#include <gtest/gtest.h>

class MapaBits;

// Whether LibreOffice conversions are left out of this run (the shuffled run sets ORBEL_BARAJADA:
// the tests that convert run in the ordinary one).
inline bool SinConversionesLibreOffice() { return std::getenv("ORBEL_BARAJADA") != nullptr; }

// Skips a test that converts documents with LibreOffice in the shuffled run, or without the tools.
#define EXIGE_LIBREOFFICE(...)                                                                               \
  if (SinConversionesLibreOffice()) GTEST_SKIP() << "no LibreOffice conversions in the shuffled run";        \
  EXIGE_PROGRAMAS("soffice", "pdftotext", "pdftohtml", "pdftoppm" __VA_OPT__(, ) __VA_ARGS__)

// A box in points from the page's top left corner.
struct CajaPDF {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double Ancho() const { return x1 - x0; }
  double Alto() const { return y1 - y0; }
};

struct PaginaMaquetada {
  int numero = 0; // from 1
  double ancho = 0, alto = 0;
  std::vector<PalabraPDF> palabras;       // in the order of the page's text
  std::vector<CajaPDF> imagenes;          // the bitmap pictures drawn on the page
  std::optional<CajaPDF> marco;           // the page frame; none when one of its four sides is not drawn
  std::string texto;                      // the words joined by single blanks
  std::shared_ptr<const MapaBits> dibujo; // the page drawn at 72 pixels an inch: a pixel a point
};

// Converts the documents to PDF through LibreOffice into `carpeta`; the PDFs in the same order.
std::vector<std::filesystem::path> ConvierteConLibreOffice(const std::vector<std::filesystem::path> &rtfs,
                                                           const std::filesystem::path &carpeta);
// The pages of a PDF.
std::vector<PaginaMaquetada> LeeMaquetado(const std::filesystem::path &pdf);

// What a document's pages must show beyond what every page must.
struct ReglasMaquetado {
  // A page whose text holds the first text of one of these, and none of its others, holds a plan
  // picture (a picture of at least a sixth of the page); a page with a plan picture is one of them.
  std::vector<std::pair<std::string, std::vector<std::string>>> titulosConPlano;
  // A page whose text holds one of these has a picture under its plan picture: its legend.
  std::vector<std::string> titulosConLeyenda;
  // On a page holding both texts (one word, or words that follow each other), the first of the
  // left column and the first of the right one: their tops are level, a rule between them.
  std::vector<std::pair<std::string, std::string>> columnasNiveladas;
  // The pages of the chapters set in two columns: a page whose title block reads the first text
  // (and whose text holds the second, when given) has the rule between the columns, also when its
  // right column is empty.
  std::vector<std::pair<std::string, std::string>> titulosConRegla;
  // The top margin of the chapter pages (cm): the project line and the title block stand above
  // it, the plan line just below it.
  double margenSuperior = 2.7;
  // The header's plan line, "Plano : <plan>", on every page with the project line but those of
  // the project's own (holding one of these texts), which have none.
  std::string etiquetaPlano, plano;
  std::vector<std::string> paginasProyecto;
  // Texts underlined, wherever they stand.
  std::vector<std::string> subrayados;
};

// What is wrong on the pages, one line each ("page 3: …"); empty when every page is right. Every
// page: its frame whole, no word out of it, over a picture or over another word, every word drawn
// (none cut away at the edge of the picture it belongs to), a rule down the middle over no word,
// and on the pages of two columns; the title block above the top margin right-aligned, on
// one line where it fits, its number large.
std::vector<std::string> FallosMaquetado(const std::vector<PaginaMaquetada> &paginas,
                                         const ReglasMaquetado &reglas);
