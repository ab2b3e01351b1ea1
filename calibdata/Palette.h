#pragma once
// The programs' palette: every colour a page, grid or chart shows, named here once, as a
// classic colour number (&HBBGGRR, red in the low byte) so that the logic below the pages
// uses the same values without Qt. A widget turns a number into its colour with
// plat::basicColor; a number with the high bit set is a system colour.
#include <cstdint>

namespace calibdata::pages {

using Colour = std::uint32_t;

// States of the calibration that pages, buttons and cells show.
constexpr Colour ColourGreen = 0x00FF00;         // accepted, complete, valid
constexpr Colour ColourLightCyan = 0xFFFF80;     // criteria met / next thing to do (R128 G255 B255)
constexpr Colour ColourLightOrange = 0x80C0FF;   // pending, out of date, simulator (R255 G192 B128)
constexpr Colour ColourLightYellow = 0x80FFFF;   // a field to fill, the converter's note on them (R255 G255 B128)
constexpr Colour ColourRed = 0x0000FF;           // review mode, a flip prompt to heed, excess noise
constexpr Colour ColourLightGreen = 0x80FF80;    // a criterion met in a review or result (R128 G255 B128)
constexpr Colour ColourLightPeach = 0xC0E0FF;    // a trial's start, a serial ending in a hyphen (R255 G224 B192)
constexpr Colour ColourPaleCyan = 0xFFFFC0;      // a trial's further drops, the plot's Next (R192 G255 B255)
constexpr Colour ColourLightRed = 0xC0C0FF;      // a trial with every drop taken (R255 G192 B192)
constexpr Colour ColourLightMagenta = 0xFFC0FF;  // a trial back after a rejected drop (R255 G192 B255)
constexpr Colour ColourYellow = 0x00FFFF;        // the next drop's cell, a flip step to take, a converter value to enter
constexpr Colour ColourOrange = 0x0080FF;        // a setup page not yet done (R255 G128)
constexpr Colour ColourDarkGreen = 0x008000;     // G128
constexpr Colour ColourBlue = 0xFF0000;          // a plot's line, the strip chart's trigger marker
constexpr Colour ColourBlack = 0x000000;         // plain writing
constexpr Colour ColourWhite = 0xFFFFFF;         // a converter value that needs nothing
constexpr Colour ColourLightGrey = 0xC0C0C0;     // a plot's grid and its line of equal values
constexpr Colour ColourWindowBackground = 0x80000005;  // the system's window background
constexpr Colour ColourButtonFace = 0x8000000F;        // the system's button face
constexpr Colour ColourWindowText = 0x80000008;        // the system's window text: a plot's fitted line

// Grids.
constexpr Colour ColourGridHeading = 0xF0F0F0;  // the heading row and column of the relative pages' grids
constexpr Colour ColourGridFixed = 0xE0E0E0;    // the history's heading cells, the analysis of variance's total row

// Single places.
constexpr Colour ColourStartPicture = 0xE0D0B0;      // the start page's picture panel (R176 G208 B224)
constexpr Colour ColourStartTitle = 0x0000C0;        // the start page's title, review mode line and credit (R192)
constexpr Colour ColourStartSubtitle = 0xC00000;     // the start page's subtitle and acknowledgement (B192)
constexpr Colour ColourFirstCheckPending = ColourOrange;  // the checklist's first item until it is first checked
constexpr Colour ColourFirstCheckWriting = ColourWhite;  // its writing on that colour
constexpr Colour ColourStripBackground = ColourBlack;    // the strip chart behind its trace
constexpr Colour ColourStripGrid = 0x006000;             // the strip chart's quarter lines (G96)
constexpr Colour ColourStripTrace = ColourGreen;         // the strip chart's trace
constexpr Colour ColourDrawingPaper = 0xE8F1F4;  // behind a drawing: the sensor stand, the converter's picture (R244 G241 B232)
constexpr Colour ColourStandBeam = 0x909090;     // the sensor stand's beam (R144 G144 B144)

// The converter's pictures: the deflectometer on its road (the about window) and a file
// converted into a PDDX file (the main window).
constexpr Colour ColourSkyHigh = 0x9E5F3A;          // the sky at its top (R58 G95 B158)
constexpr Colour ColourSkyLow = 0x8AC0F2;           // the sky at the horizon (R242 G192 B138)
constexpr Colour ColourVerge = 0x4A7D5E;            // the verge (R94 G125 B74)
constexpr Colour ColourRoadNear = 0x585555;         // the road at the verge (R85 G85 B88)
constexpr Colour ColourRoadFar = 0x302E2E;          // the road at the picture's foot (R46 G46 B48)
constexpr Colour ColourRoadMarking = 0xE6EEEE;      // the road's centre line (R238 G238 B230)
constexpr Colour ColourTrailer = 0x1CB0E8;          // the trailer's body (R232 G176 B28)
constexpr Colour ColourDrawbar = 0x303030;          // the drawbar (R48 G48 B48)
constexpr Colour ColourWeightFrame = 0x202020;      // the falling weight's frame (R32 G32 B32)
constexpr Colour ColourWeight = 0x747070;           // the falling weight (R112 G112 B116)
constexpr Colour ColourTyre = 0x202020;             // the wheel's tyre (R32 G32 B32)
constexpr Colour ColourWheelHub = 0xA0A0A0;         // the wheel's hub (R160 G160 B160)
constexpr Colour ColourPlateAndBeam = 0x404040;     // the load plate and the sensor beam (R64 G64 B64)
constexpr Colour ColourSensorMark = 0x2030C0;       // the deflection sensors on the beam (R192 G48 B32)
constexpr Colour ColourSheetOutline = 0x585050;     // the outline of the two files (R80 G80 B88)
constexpr Colour ColourMarkedLine = 0x60F2FF;       // the FWD file's marked drop line (R255 G242 B96)
constexpr Colour ColourDropLine = 0xA29A9A;         // the FWD file's drop lines (R154 G154 B162)
constexpr Colour ColourConversion = ColourSkyHigh;  // the arrow of the conversion and the PDDX file's section names
constexpr Colour ColourPDDXKey = 0x787070;          // a key of the PDDX file (R112 G112 B120)
constexpr Colour ColourPDDXValue = 0xB8B0B0;        // a value of the PDDX file (R176 G176 B184)

}  // namespace calibdata::pages
