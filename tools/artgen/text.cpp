// TrueType text for the pictures, through cairo's FreeType backend, and neon strokes.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <map>

#include "ui.h"

using namespace art;

namespace ui {

namespace {
const char* fontFile(Font f) {
  switch (f) {
    case Font::Bold: return "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    case Font::Medium: return "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";
    case Font::Regular: return "/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf";
    case Font::Sans: return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Font::SansBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  }
  return "";
}
}  // namespace

// Opens each font once and hands out the cached face afterwards, so callers must not destroy it. A
// font file that cannot be opened ends the program; null comes back when FreeType itself fails to
// start.
cairo_font_face_t* face(Font f) {
  static FT_Library lib = nullptr;
  static std::map<Font, cairo_font_face_t*> faces;
  auto it = faces.find(f);
  if (it != faces.end()) return it->second;
  if (!lib && FT_Init_FreeType(&lib)) return nullptr;
  FT_Face ft = nullptr;
  if (FT_New_Face(lib, fontFile(f), 0, &ft)) {
    std::fprintf(stderr, "artgen: cannot open font %s (fonts-quicksand, fonts-dejavu-core)\n", fontFile(f));
    std::exit(1);
  }
  // The faces live until the program ends.
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
  // cairo does not take ownership of the FT_Face, which has to stay open as long as the cached
  // face is in use.
  faces[f] = cf;
  return cf;
}

void useFont(cairo_t* cr, Font f, double px) {
  cairo_set_font_face(cr, face(f));
  cairo_set_font_size(cr, px);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  // Without metric hinting the advances stay fractional instead of being rounded to whole pixels,
  // which textWidth and textPath both build on.
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, o);
  // cairo_set_font_options copies the options, so they can be freed at once.
  cairo_font_options_destroy(o);
}

// Measures pen advances, not ink, in the font set on cr, so useFont must come first.
double textWidth(cairo_t* cr, const std::string& text, double spacing) {
  if (spacing == 0) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
  }
  // With spacing the text is measured byte by byte, so it must be ASCII; a multi-byte UTF-8 letter
  // would be split. Three letters of advance 10 with spacing 2 give 34.
  double w = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    cairo_text_extents_t e;
    std::string ch(1, text[i]);
    cairo_text_extents(cr, ch.c_str(), &e);
    w += e.x_advance + (i + 1 < text.size() ? spacing : 0);
  }
  return w;
}

void textPath(cairo_t* cr, const std::string& text, double x, double y, double spacing) {
  if (spacing == 0) {
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    return;
  }
  for (char c : text) {
    std::string ch(1, c);
    cairo_text_extents_t e;
    cairo_text_extents(cr, ch.c_str(), &e);
    // Each glyph is placed from the same advances that textWidth adds up, so the two loops must
    // change together or centred text drifts.
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, ch.c_str());
    x += e.x_advance + spacing;
  }
}

double centredText(cairo_t* cr, const std::string& text, double cx, double y, RGB c, double a,
                   double spacing) {
  double w = textWidth(cr, text, spacing);
  // Drops any path left on cr, which would otherwise be filled along with the text.
  cairo_new_path(cr);
  // A text 34 wide centred on 100 starts at 83.
  textPath(cr, text, cx - w / 2, y, spacing);
  setColor(cr, c, a);
  cairo_fill(cr);
  return w;
}

void halo(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& trace, RGB c, double width,
          double radius, double alpha, bool fill) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  Layer l(w, h);
  cairo_set_matrix(l.cr, &m);
  cairo_new_path(l.cr);
  // trace should only build a path; colour and the stroke or fill are applied here.
  trace(l.cr);
  setColor(l.cr, c, 1);
  if (fill) {
    cairo_fill(l.cr);
  } else {
    cairo_set_line_width(l.cr, width);
    cairo_set_line_cap(l.cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(l.cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(l.cr);
  }
  // The layer is in device pixels, so the radius is scaled from user units by the horizontal
  // scale.
  blur(l, radius * m.xx);
  cairo_save(cr);
  // The layer was drawn through the transform already; applying it again would scale the halo
  // twice. The clip of cr still holds.
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  cairo_set_source_surface(cr, l.surface, 0, 0);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void neonStroke(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& trace, RGB c, double width,
                double haloAlpha, double coreLighten) {
  // trace runs twice, once for the halo and once for the core, so it must give the same path each
  // time, without fresh random draws.
  halo(cr, w, h, trace, c, width * 3, width * 3, haloAlpha);
  cairo_new_path(cr);
  trace(cr);
  // There is no save here: cr keeps this line width, cap and join after the call.
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, lighten(c, coreLighten), 1);
  cairo_stroke(cr);
}

void fadingBar(cairo_t* cr, double x0, double x1, double y, RGB edge, RGB mid) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, edge.r, edge.g, edge.b, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.5, mid.r, mid.g, mid.b, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, edge.r, edge.g, edge.b, 0);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, x0, y, x1 - x0, 2);
  cairo_fill(cr);
  // This drops the local reference; cr holds its own for as long as the pattern is its source.
  cairo_pattern_destroy(p);
}

void chamferRect(cairo_t* cr, double x, double y, double w, double h, double cut) {
  // A 40 x 20 box at the origin with cut 6 runs (6,0), (40,0), (40,14), (34,20), (0,20), (0,6).
  // The cut must not exceed the shorter side, or the edges cross.
  polygon(cr, {{x + cut, y}, {x + w, y}, {x + w, y + h - cut}, {x + w - cut, y + h}, {x, y + h}, {x, y + cut}});
}

}  // namespace ui
