// Shared pieces of the product windows' tests: the working catalogue they run under, and a
// reference chosen in the products list window as the user does it.
#pragma once

#include <QString>

#include <cstdint>

class TFormProdPresel;

// The working catalogue (by default "EUR_710" in euros, two decimals, prices in the catalogue)
// linked without its program.
void EnlazaCatalogoPrueba(const char *nombre = "EUR_710", const char *moneda = "EUR", uint16_t decimales = 2,
                          uint16_t precios = 1);
// Clicks and double-clicks the reference's row of the open products list window, which closes it
// when the double click did not; without that row only closes it.
void EligeEnListaProductos(TFormProdPresel *lista, const QString &referencia);
