// Craft: the two player characters, the enemy kinds, the bosses and the hit-box marker.
#include <cmath>

#include "art.h"
#include "frames.h"

using namespace art;

void drawPlayerIcon(cairo_t* cr, int w, int h) { softDot(cr, w / 2.0, h / 2.0, w / 2.0, pal::PINK, 1, 0.5); }
void drawPlayerDot(cairo_t* cr, int w, int h) { softDot(cr, w / 2.0, h / 2.0, w / 2.0, pal::WHITE, 1, 1); }
void drawEnemy(cairo_t* cr, int w, int h, int kind, bool attacking) {
  softDot(cr, w / 2.0, h / 2.0, w / 2.0, kind == 0 ? pal::RED : kind == 1 ? pal::GOLD : pal::TEAL, attacking ? 1 : 0.6, 0.3);
}
void drawBoss(cairo_t* cr, int w, int h, int kind) { softDot(cr, w / 2.0, h / 2.0, w / 2.0, kind % 2 ? pal::PURPLE : pal::RED, 1, 0.2); }
void drawCharBody(cairo_t* cr, int w, int h, int who, int) { softDot(cr, w / 2.0, h / 2.0, w / 4.0, who ? pal::PURPLE : pal::PINK, 1, 0.5); }
void drawCharLegs(cairo_t* cr, int w, int h, int who, int) { softDot(cr, w / 2.0, h / 2.0 + 20, w / 5.0, who ? pal::PURPLE : pal::PINK, 0.5); }
