// The program's colour constants (backgrounds of fields and panels, the owner-drawn tabs) and its
// 30-colour table, which is also the logical palette of the plan windows. Values are COLORREF
// 0xHHBBGGRR: a high byte of 0x80 names a system colour, 0x01 a colour matched in the palette.
#pragma once

#include "platform/colores.h"

constexpr COLORREF ColorSoloLectura = 0x00EEEEEE;     // field or panel not being edited
constexpr COLORREF ColorEdicion = 0x00FFFFFF;         // field or panel being edited
constexpr COLORREF ColorFondoBoton = 0x8000000F;      // the system's button face
constexpr COLORREF ColorPestanaActiva = 0x00000000;   // active tab (white text)
constexpr COLORREF ColorPestanaInactiva = 0x00D7D6D2; // inactive tab (black text)
constexpr COLORREF ColorTextoGris = 0x00808080;       // a value shown as not changed

constexpr int NUM_COLORES_TABLA = 30;
// Entries 9 and 23 hold the same value; entry 17 is the selection colour of the plan windows.
constexpr COLORREF TablaColores[NUM_COLORES_TABLA] = {
    0x01000000, 0x01A00000, 0x01008000, 0x01808000, 0x01000080, 0x01804000, 0x01004080, 0x01C0C0C0,
    0x01D8E9EC, 0x01828282, 0x01808080, 0x01004000, 0x01FF8000, 0x01FF0000, 0x010000FF, 0x01FFFF80,
    0x01007DFC, 0x0122FFFF, 0x01FFFFFF, 0x01404040, 0x01545454, 0x01686868, 0x017C7C7C, 0x01828282,
    0x01909090, 0x01A4A4A4, 0x01B8B8B8, 0x01CCCCCC, 0x01E0E0E0, 0x01F4F4F4};
