#pragma once
// Helpers for the single pictures (backdrops, HUD icons, buttons, pilot cards): TrueType text
// through cairo and FreeType, neon strokes on surfaces of any size, and the drawers themselves.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "art.h"

namespace ui {

enum class Font { Bold, Medium, Regular, Sans, SansBold };

// The face for a Debian font file (fonts-quicksand, fonts-dejavu-core); null if it is missing.
cairo_font_face_t* face(Font f);
// Selects the face at size px (greyscale antialiasing, no hinting: the same pixels everywhere).
void useFont(cairo_t* cr, Font f, double px);
// Width of text in the current font, with letter spacing added after each glyph but the last.
double textWidth(cairo_t* cr, const std::string& text, double spacing = 0);
// Appends the text's outline to the path with its baseline starting at (x, y).
void textPath(cairo_t* cr, const std::string& text, double x, double y, double spacing = 0);
// Fills text centred on cx (baseline y) with colour c; returns its width.
double centredText(cairo_t* cr, const std::string& text, double cx, double y, art::RGB c, double a = 1,
                   double spacing = 0);

// Strokes the path traced by fn with a halo: a blurred wide stroke added under a light core.
// Works on a w x h target whose current transform the halo shares.
void neonStroke(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& trace, art::RGB c,
                double width, double haloAlpha = 0.9, double coreLighten = 0.45);
// Only the halo of a traced shape (fill = true fills it instead of stroking).
void halo(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& trace, art::RGB c,
          double width, double radius, double alpha, bool fill = false);
// A bar 2 pixels high from x0 to x1 with its top at y: colour mid at full strength in the middle,
// fading to edge, fully clear, at both ends.
void fadingBar(cairo_t* cr, double x0, double x1, double y, art::RGB edge, art::RGB mid);
// A rectangle with its top-left and bottom-right corners cut off at 45 degrees.
void chamferRect(cairo_t* cr, double x, double y, double w, double h, double cut);

}  // namespace ui

// The single pictures, each drawn into a w x h context.
void drawGameBackdrop(cairo_t* cr, int w, int h);
void drawLifeIcon(cairo_t* cr, int w, int h, bool active);
void drawEnergyIcon(cairo_t* cr, int w, int h, bool active);
void drawBossMarker(cairo_t* cr, int w, int h);
void drawTutorialBox(cairo_t* cr, int w, int h);
void drawIntroBackdrop(cairo_t* cr, int w, int h);
void drawMenuBackdrop(cairo_t* cr, int w, int h);
void drawLogo(cairo_t* cr, int w, int h);
// Menu plates. look: 0 plain, 1 over (focused), 2 selected, 3 selected and over.
void drawButtonPlate(cairo_t* cr, int w, int h, int look);
void drawLockedButton(cairo_t* cr, int w, int h);
void drawPilot(cairo_t* cr, int w, int h, int who);     // 0 Rosa, 1 Violet
void drawPilotInfo(cairo_t* cr, int w, int h, int who);

namespace ui {
// Night scenery shared by the backdrops.
// A row of tower silhouettes from x0 to x1 standing on y = base, heights in [minH, maxH], with
// lit windows (a share `lit` of them) and, on some roofs, neon trim collected into `neon` for
// one halo pass by the caller. Sizes scale with `s`.
struct NeonMark {
  double x0, y0, x1, y1;
  art::RGB c;
};
void skyline(cairo_t* cr, art::Rng& rng, double x0, double x1, double base, double minH, double maxH,
             art::RGB body, double lit, double s, std::vector<NeonMark>* neon, double windowAlpha = 1);
// A band of haze lying on the ground line: colour c at alpha a at `base`, clear `height` above.
void haze(cairo_t* cr, double x0, double x1, double base, double height, art::RGB c, double a);
// Streaks of flying traffic in the box, as neon marks.
void traffic(art::Rng& rng, double x0, double y0, double x1, double y1, int count, double s,
             std::vector<NeonMark>& marks);
// Calls draw(a, b) for the strip left of the gap [gapX0, gapX1] and then the one right of it, in a
// picture width x height, each clipped to its strip; neon marks added meanwhile are cut to it.
void besideGap(cairo_t* cr, double gapX0, double gapX1, double width, double height,
               std::vector<NeonMark>& neon, const std::function<void(double, double)>& draw);
// Draws collected neon marks: one halo layer for all of them, then their light cores.
void neonMarks(cairo_t* cr, int w, int h, const std::vector<NeonMark>& marks, double width, double haloAlpha);
// A low striped sun of radius r sinking at x into the horizon, with its glow; nothing below the
// horizon. dw is the width of the design space.
void sunset(cairo_t* cr, int w, int h, double x, double horizon, double r, double dw);
// Scattered stars, brighter ones with a soft halo.
void stars(cairo_t* cr, art::Rng& rng, double x0, double y0, double x1, double y1, int count, double alpha);
// The glowing floor grid of a night horizon: lines fanning from a vanishing point.
void floorGrid(cairo_t* cr, double x0, double x1, double horizon, double bottom, double vanishX,
               art::RGB c, double alpha, double spacing);
}  // namespace ui
