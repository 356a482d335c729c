// Plain types and constants of the drawing layer: points, rectangles and sizes in integer
// coordinates, and the mode, style and flag values that the system's drawing code passes to a
// device context. The values are those of the system's own records (metafiles store them), so they
// keep their numbers. No Qt here: the logic folders include this header.
#pragma once

#include <cstdint>

struct POINT {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const POINT &, const POINT &) = default;
};

// Right and bottom are outside the rectangle (they bound it), as every drawing call counts them.
struct RECT {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const RECT &, const RECT &) = default;
};

struct SIZE {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const SIZE &, const SIZE &) = default;
};

// Map modes.
enum ModoMapeo : int {
  MM_TEXT = 1,        // one logical unit = one pixel, y down
  MM_LOMETRIC = 2,    // 0.1 mm, y up
  MM_HIMETRIC = 3,    // 0.01 mm, y up
  MM_LOENGLISH = 4,   // 0.01 inch, y up
  MM_HIENGLISH = 5,   // 0.001 inch, y up
  MM_TWIPS = 6,       // 1/1440 inch, y up
  MM_ISOTROPIC = 7,   // window and viewport extents, same scale on both axes
  MM_ANISOTROPIC = 8, // window and viewport extents, free scales
};

// Mix modes of pens and brushes (SetROP2).
enum ModoMezcla : int {
  R2_BLACK = 1,
  R2_NOT = 6,
  R2_XORPEN = 7,
  R2_NOP = 11,
  R2_COPYPEN = 13,
  R2_WHITE = 16,
};

// Raster operations of the blits.
enum : uint32_t {
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,
  SRCAND = 0x008800C6,
  SRCINVERT = 0x00660046,
  NOTSRCCOPY = 0x00330008,
  DSTINVERT = 0x00550009,
  PATCOPY = 0x00F00021,
  PATINVERT = 0x005A0049,
  BLACKNESS = 0x00000042,
  WHITENESS = 0x00FF0062,
};

// Stretch modes of the stretched blit (all of them sample the nearest source pixel here).
enum : int {
  BLACKONWHITE = 1,
  WHITEONBLACK = 2,
  COLORONCOLOR = 3,
  HALFTONE = 4
};

// Background modes.
enum : int {
  TRANSPARENT = 1,
  OPAQUE = 2
};

// Polygon fill modes.
enum : int {
  ALTERNATE = 1,
  WINDING = 2
};

// Pen styles.
enum : int {
  PS_SOLID = 0,
  PS_DASH = 1,
  PS_DOT = 2,
  PS_DASHDOT = 3,
  PS_DASHDOTDOT = 4,
  PS_NULL = 5,
  PS_INSIDEFRAME = 6,
};

// Brush styles.
enum : int {
  BS_SOLID = 0,
  BS_NULL = 1,
  BS_HOLLOW = 1,
  BS_HATCHED = 2
};
enum : int {
  HS_HORIZONTAL = 0,
  HS_VERTICAL = 1,
  HS_FDIAGONAL = 2,
  HS_BDIAGONAL = 3,
  HS_CROSS = 4,
  HS_DIAGCROSS = 5,
};

// Text alignment flags: horizontal (left, right, centre) combined with vertical (top, bottom,
// baseline); TA_UPDATECP draws at and advances the current position.
enum : uint32_t {
  TA_NOUPDATECP = 0,
  TA_UPDATECP = 1,
  TA_LEFT = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};

// Font weights.
enum : int32_t {
  FW_DONTCARE = 0,
  FW_THIN = 100,
  FW_LIGHT = 300,
  FW_NORMAL = 400,
  FW_MEDIUM = 500,
  FW_SEMIBOLD = 600,
  FW_BOLD = 700,
  FW_HEAVY = 900,
};

// Region combination modes and region kinds (results of the region calls).
enum : int {
  RGN_AND = 1,
  RGN_OR = 2,
  RGN_XOR = 3,
  RGN_DIFF = 4,
  RGN_COPY = 5
};
enum : int {
  ERROR_REGION = 0,
  NULLREGION = 1,
  SIMPLEREGION = 2,
  COMPLEXREGION = 3
};

// Arc kinds of the arc call.
enum class TipoArco {
  Arco,
  Cuerda,
  Tarta
};

// Device capabilities (GetDeviceCaps indices).
enum CapacidadDispositivo : int {
  HORZSIZE = 4, // width in millimetres
  VERTSIZE = 6, // height in millimetres
  HORZRES = 8,  // width in pixels
  VERTRES = 10, // height in pixels
  BITSPIXEL = 12,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90,
  SIZEPALETTE = 104, // 0: true colour, no palette
  PHYSICALWIDTH = 110,
  PHYSICALHEIGHT = 111,
  PHYSICALOFFSETX = 112,
  PHYSICALOFFSETY = 113,
};
