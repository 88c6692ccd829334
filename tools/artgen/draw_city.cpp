// The city below the play field: ground strips, the five districts' scenery, dust and the dimmer.
#include <cmath>

#include "art.h"
#include "frames.h"

using namespace art;

void drawGround(cairo_t* cr, int w, int h, int kind) {
  setColor(cr, kind == 0 ? hex(0x14241e) : kind == 1 ? hex(0x1a1a26) : hex(0x261c1a));
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
}
static void block(cairo_t* cr, int w, int h, RGB c) {
  roundRect(cr, 6, 6, w - 12, h - 12, 4);
  setColor(cr, c);
  cairo_fill(cr);
}
void drawBuilding(cairo_t* cr, int w, int h, int) { block(cr, w, h, pal::STEEL); }
void drawBuildingEffect(cairo_t* cr, int w, int h, int) { softDot(cr, w / 2.0, h / 2.0, 20, pal::PINK, 0.6); }
void drawIndustry(cairo_t* cr, int w, int h, int) { block(cr, w, h, hex(0x3a2a24)); }
void drawGardens(cairo_t* cr, int w, int h, int) { block(cr, w, h, hex(0x1f3a2a)); }
void drawResident(cairo_t* cr, int w, int h, int) { block(cr, w, h, pal::SLATE); }
void drawDowntown(cairo_t* cr, int w, int h, int) { block(cr, w, h, pal::INK); }
void drawDust(cairo_t* cr, int w, int h) { softDot(cr, w / 2.0, h / 2.0, w / 2.0, pal::HAZE, 0.2); }
void drawUnderlay(cairo_t* cr, int w, int h) {
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
}
void drawMenuCloud(cairo_t* cr, int w, int h, int kind) {
  softDot(cr, w / 2.0, h / 2.0, w / 2.0, kind == 0 ? pal::VIOLET : kind == 1 ? pal::GOLD : pal::ROSE, 0.5);
}
