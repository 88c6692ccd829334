#pragma once
// The frames the generator draws, by family. Every drawer paints one frame into a w x h context
// whose origin is the frame's top left corner.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

struct FrameSpec {
  std::string name;  // frame key; ".png" is appended in the frame list
  int w, h;
  std::function<void(cairo_t*, int, int)> draw;
  // Ground strips tile both ways: their padding repeats the opposite edge so filtered sampling
  // at the frame's border sees the neighbouring strip, not transparency.
  bool wraps = false;
  // The city is drawn in full colour and then toned down (brightness, saturation) so that the
  // play field's sprites stand out against it.
  double brightness = 1, saturation = 1;
};

// Shots, sparks, auras, clouds, trails, debris, confetti, pick-ups.
void drawShot(cairo_t* cr, int w, int h, int kind);         // 0..4: circle, spiral, side, delayed, big
void drawSpark(cairo_t* cr, int w, int h, int kind);        // 0 pink, 1 blue
void drawCollectible(cairo_t* cr, int w, int h, int frame);  // 0, 1
void drawPlayerBullet(cairo_t* cr, int w, int h, int who);  // 0 Rosa, 1 Violet
void drawBulletHit(cairo_t* cr, int w, int h, int who);
void drawAura(cairo_t* cr, int w, int h, int kind);  // 0 magnet, 1 focus, 2 enemy
void drawShockwave(cairo_t* cr, int w, int h);
void drawCloud(cairo_t* cr, int w, int h, int kind);  // 0 gold, 1 blue
void drawSmallTrail(cairo_t* cr, int w, int h, int kind);  // trail_1, trail_2, trail_3
void drawGib(cairo_t* cr, int w, int h, int kind);        // 0, 1
void drawColourTrail(cairo_t* cr, int w, int h, int colour);  // blood, pink, teal, purple, yellow, blue
void drawCharTrail(cairo_t* cr, int w, int h, int who);   // trail_purple (1), trail_pink (0)
void drawPlus(cairo_t* cr, int w, int h, int kind);       // 0 yellow, 1 red
void drawConfetti(cairo_t* cr, int w, int h, int colour);  // green, purple, teal, white, yellow

// Craft: the two player characters, enemies, bosses, the hit-box dot.
void drawPlayerIcon(cairo_t* cr, int w, int h);
void drawPlayerDot(cairo_t* cr, int w, int h);
void drawEnemy(cairo_t* cr, int w, int h, int kind, bool attacking);  // kind 0..2
void drawBoss(cairo_t* cr, int w, int h, int kind);                   // 0..4
void drawCharBody(cairo_t* cr, int w, int h, int who, int frame);     // frame 0..2
void drawCharLegs(cairo_t* cr, int w, int h, int who, int pose);  // normal, up, down, left, right

// The city below: ground strips, district scenery, dust, the dimmer.
void drawGround(cairo_t* cr, int w, int h, int kind);  // 0 grass, 1 asphalt, 2 brownish asphalt
void drawBuilding(cairo_t* cr, int w, int h, int n);   // 1..4
void drawBuildingEffect(cairo_t* cr, int w, int h, int n);  // 1..8
void drawIndustry(cairo_t* cr, int w, int h, int n);   // 1..7
void drawGardens(cairo_t* cr, int w, int h, int n);    // 1..6
void drawResident(cairo_t* cr, int w, int h, int n);   // 1..5
void drawDowntown(cairo_t* cr, int w, int h, int n);   // 1..5
void drawDust(cairo_t* cr, int w, int h);
void drawUnderlay(cairo_t* cr, int w, int h);

// The menu background's own sheet.
void drawMenuCloud(cairo_t* cr, int w, int h, int kind);  // 0 dark, 1 gold, 2 light
