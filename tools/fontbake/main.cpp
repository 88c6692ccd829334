// fontbake: renders the game's bitmap fonts with FreeType and writes each glyph sheet with its
// XML description.
//
// Glyph images never start left of their pen position (OX is 0 in every font): the text field
// sums A + OX + B + C to right-align a line, so a negative OX would push the line's end past the
// field's right edge. What the look paints left of the pen (the soft shadow's fringe) is cut,
// which the line start of left-aligned text always did anyway. The debug fonts carry their left
// bearing in A instead; the number fonts, which the game only ever right-aligns, get cells wide
// enough for their outline on both sides, so the last digit keeps its outline.
//   fontbake <output dir>     (normally assets/bitmapfonts)
// Font files come from Debian's fonts-quicksand and fonts-dejavu-core; other copies can be named
// with --quicksand-dir DIR and --mono FILE. Same inputs, same bytes.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <pugixml.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RGB {
  double r, g, b;
};
RGB hex(unsigned c) { return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0}; }

// A float mask of one glyph, with its placement relative to the pen and the baseline.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> a;
  float at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.f : a[size_t(y) * w + x]; }
};

// How a face looks: a vertical fill gradient over the glyph, an optional dark outline, and a
// soft drop shadow.
struct Look {
  RGB top, bottom;         // fill, top of the line box to its bottom
  double outline = 0;      // outline radius in px (0: none)
  RGB outlineColour{0, 0, 0};
  double outlineAlpha = 1;
  double shadowBlur = 0;   // px
  double shadowDx = 0, shadowDy = 0;
  RGB shadowColour{0, 0, 0};
  double shadowAlpha = 0;
};

struct Glyph {
  int code;
  Mask cover;       // the glyph's coverage, padded by the font's margin on every side
  int left, top;    // FreeType bitmap_left/top of the unpadded coverage
  int advance;      // pen advance
  int shift = 0;    // the coverage is drawn this far right of where FreeType puts it
  // The baked image: pen-relative columns [x0, x1) and line-box rows [y0, y1), one per sheet.
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool empty() const { return cover.w == 0; }
  int w() const { return x1 - x0; }
  int h() const { return y1 - y0; }
  int inkLeft() const { return left + shift; }  // the coverage's columns, pen-relative
  int inkRight(int margin) const { return inkLeft() + cover.w - 2 * margin; }
  // In the baked layout:
  int x = 0, y = 0;
};

FT_Library g_ft;

FT_Face openFace(const std::string& path, int px) {
  FT_Face f;
  if (FT_New_Face(g_ft, path.c_str(), 0, &f)) {
    std::fprintf(stderr, "fontbake: cannot open %s\n", path.c_str());
    std::exit(1);
  }
  FT_Set_Pixel_Sizes(f, 0, px);
  return f;
}

Glyph render(FT_Face f, int code, int margin) {
  if (FT_Load_Char(f, code, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) ||
      FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL)) {
    std::fprintf(stderr, "fontbake: no glyph for %d\n", code);
    std::exit(1);
  }
  FT_GlyphSlot s = f->glyph;
  Glyph g;
  g.code = code;
  g.left = s->bitmap_left;
  g.top = s->bitmap_top;
  g.advance = int((s->advance.x + 32) >> 6);
  int bw = int(s->bitmap.width), bh = int(s->bitmap.rows);
  if (bw == 0 || bh == 0) return g;  // the space: an advance without image
  g.cover.w = bw + 2 * margin;
  g.cover.h = bh + 2 * margin;
  g.cover.a.assign(size_t(g.cover.w) * g.cover.h, 0.f);
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x)
      g.cover.a[size_t(y + margin) * g.cover.w + x + margin] =
          s->bitmap.buffer[y * s->bitmap.pitch + x] / 255.f;
  return g;
}

Mask blurred(const Mask& m, double radius) {
  Mask out = m;
  int r = int(std::lround(radius / 2));
  if (r < 1) return out;
  for (int pass = 0; pass < 3; ++pass)
    for (int dir = 0; dir < 2; ++dir) {
      Mask src = out;
      for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
          float s = 0;
          for (int k = -r; k <= r; ++k) s += dir ? src.at(x, y + k) : src.at(x + k, y);
          out.a[size_t(y) * m.w + x] = s / float(2 * r + 1);
        }
    }
  return out;
}

Mask dilated(const Mask& m, double radius) {
  Mask out = m;
  int r = int(std::ceil(radius));
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      float best = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          double d = std::sqrt(double(dx * dx + dy * dy));
          if (d > radius + 0.5) continue;
          float wgt = d <= radius - 0.5 ? 1.f : float(radius + 0.5 - d);
          best = std::max(best, m.at(x + dx, y + dy) * wgt);
        }
      out.a[size_t(y) * m.w + x] = best;
    }
  return out;
}

Mask shifted(const Mask& m, double dx, double dy) {
  // Bilinear shift so fractional shadow offsets stay soft.
  Mask out = m;
  int ix = int(std::floor(dx)), iy = int(std::floor(dy));
  float fx = float(dx - ix), fy = float(dy - iy);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      int sx = x - ix, sy = y - iy;
      out.a[size_t(y) * m.w + x] = m.at(sx, sy) * (1 - fx) * (1 - fy) + m.at(sx - 1, sy) * fx * (1 - fy) +
                                   m.at(sx, sy - 1) * (1 - fx) * fy + m.at(sx - 1, sy - 1) * fx * fy;
    }
  return out;
}

// Premultiplied RGBA, float.
struct Px {
  double r = 0, g = 0, b = 0, a = 0;
};
void over(Px& d, RGB c, double a) {
  d.r = c.r * a + d.r * (1 - a);
  d.g = c.g * a + d.g * (1 - a);
  d.b = c.b * a + d.b * (1 - a);
  d.a = a + d.a * (1 - a);
}

// A description group: one glyph layout shared by every sheet (colouring) of it.
struct Group {
  std::string dialect;     // "FSXML" or "NGL"
  std::string xmlName;     // description file
  std::string fontPath;
  int px;                  // pixel size
  int lineBox;             // height of the line boxes the game draws this font in
  int baseline;            // baseline, px below the line top
  int margin;              // room painted around each glyph for outline and shadow
  // How much of that room the images keep on each side. Left counts only in FSXML: NGL images
  // start at the pen.
  struct Pad {
    int left, top, right, bottom;
  } pad;
  // Outlined fonts: every cell (advance) holds the coverage with at least this much room on both
  // sides for the outline, and the image is the whole cell. 0: advances as the face has them.
  int room;
  std::vector<int> codes;
  int sheetWidth;
  std::string family, style;
  struct Sheet {
    std::string file;
    Look look;
  };
  std::vector<Sheet> sheets;
};

// Where the glyph's image starts and ends, and how its coverage moves to get there.
void place(const Group& g, Glyph& gl) {
  if (gl.empty()) return;
  int l = gl.left, r = gl.inkRight(g.margin);
  if (g.room > 0) {
    // Room for the outline inside the cell on both sides: the advance grows by what is missing.
    gl.shift = std::max(0, g.room - l);
    int rsb = gl.advance - r;
    gl.advance = gl.inkLeft() + (r - l) + std::max(rsb, g.room);
    gl.x0 = 0;
    gl.x1 = gl.advance;
  } else if (g.dialect == "NGL") {
    // Coverage left of the pen would be cut: move it right. Coverage past the advance moves left
    // where the left bearing leaves room, so a right-aligned line's last glyph stays whole.
    if (l < 0)
      gl.shift = -l;
    else if (r > gl.advance)
      gl.shift = -std::min(l, r - gl.advance);
    gl.x0 = 0;
    gl.x1 = gl.inkRight(g.margin) + g.pad.right;
  } else {
    // FSXML: A carries the left bearing, so the image starts where its ink does.
    gl.x0 = gl.inkLeft() - g.pad.left;
    gl.x1 = gl.inkRight(g.margin) + g.pad.right;
  }
  int top = g.baseline - gl.top;  // the coverage's first row in the line box
  gl.y0 = top - g.pad.top;
  gl.y1 = top + gl.cover.h - 2 * g.margin + g.pad.bottom;
}

// Paints one glyph in one look and cuts its image out ([x0, x1) x [y0, y1)).
std::vector<unsigned char> paintGlyph(const Group& g, const Glyph& gl, const Look& look) {
  const Mask& m = gl.cover;
  Mask outline = look.outline > 0 ? dilated(m, look.outline) : Mask{};
  Mask shadowSrc = look.outline > 0 ? outline : m;
  Mask shadow = look.shadowAlpha > 0 ? shifted(blurred(shadowSrc, look.shadowBlur), look.shadowDx, look.shadowDy)
                                     : Mask{};
  // Mask column c sits at pen x c - margin + inkLeft; row r at line row r - margin + coverage top.
  const int ox = gl.inkLeft() - g.margin, oy = g.baseline - gl.top - g.margin;
  std::vector<unsigned char> out(size_t(gl.w()) * gl.h() * 4, 0);
  for (int ly = gl.y0; ly < gl.y1; ++ly)
    for (int lx = gl.x0; lx < gl.x1; ++lx) {
      int x = lx - ox, y = ly - oy;
      Px p;
      // In a cell-sized image the glow fades out over the cell's outer 2 px, so neighbouring
      // digits meet without a seam where each one's glow is cut.
      double fade = g.room > 0 ? std::clamp(std::min(lx + 0.5, gl.advance - lx - 0.5) / 2, 0.0, 1.0) : 1;
      if (look.shadowAlpha > 0) over(p, look.shadowColour, fade * look.shadowAlpha * shadow.at(x, y));
      if (look.outline > 0) over(p, look.outlineColour, look.outlineAlpha * outline.at(x, y));
      double t = std::clamp((ly + 0.5) / double(g.lineBox), 0.0, 1.0);
      RGB c{look.top.r + (look.bottom.r - look.top.r) * t, look.top.g + (look.bottom.g - look.top.g) * t,
            look.top.b + (look.bottom.b - look.top.b) * t};
      over(p, c, m.at(x, y));
      int a = int(std::lround(std::clamp(p.a, 0.0, 1.0) * 255));
      if (a == 0) continue;  // fully transparent pixels stay transparent black
      auto un = [&](double v) { return (unsigned char)std::lround(std::clamp(v / p.a, 0.0, 1.0) * 255); };
      unsigned char* o = &out[(size_t(ly - gl.y0) * gl.w() + (lx - gl.x0)) * 4];
      o[0] = un(p.r);
      o[1] = un(p.g);
      o[2] = un(p.b);
      o[3] = (unsigned char)a;
    }
  return out;
}

std::string fraction(int v, int size) {
  // Enough digits that floor(f * size + 0.5) gives v back exactly.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.12g", double(v) / size);
  return buf;
}

bool bake(const Group& g, const std::string& outDir) {
  FT_Face face = openFace(g.fontPath, g.px);
  std::vector<Glyph> glyphs;
  for (int c : g.codes) glyphs.push_back(render(face, c, g.margin));
  for (Glyph& gl : glyphs) place(g, gl);

  // Every glyph must sit inside the line box the game draws it in.
  std::string overhang;
  for (const Glyph& gl : glyphs) {
    if (gl.empty()) continue;
    if (gl.y0 < 0 || gl.y1 > g.lineBox) {
      std::fprintf(stderr, "fontbake: %s glyph %d spans %d..%d, outside the %d px line box\n",
                   g.xmlName.c_str(), gl.code, gl.y0, gl.y1, g.lineBox);
      return false;
    }
    if (gl.inkLeft() < 0 || gl.inkRight(g.margin) > gl.advance) overhang += char(gl.code);
  }
  // Coverage wider than its advance cannot fit its cell without respacing the font; the last
  // column of such a glyph is cut when it ends a right-aligned line.
  if (!overhang.empty())
    std::printf("fontbake: %s: %s reach past their advance\n", g.xmlName.c_str(), overhang.c_str());

  // Row layout in code order, 2 px apart.
  const int gap = 2;
  int x = gap, y = gap, row = 0;
  for (Glyph& gl : glyphs) {
    if (gl.empty()) continue;
    if (x + gl.w() + gap > g.sheetWidth) {
      x = gap;
      y += row + gap;
      row = 0;
    }
    gl.x = x;
    gl.y = y;
    x += gl.w() + gap;
    row = std::max(row, gl.h());
  }
  int H = (y + row + gap + 3) / 4 * 4, W = g.sheetWidth;

  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  if (g.dialect == "FSXML") {
    auto root = doc.append_child("font");
    int space = 0;
    {
      FT_Load_Char(face, ' ', FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
      space = int((face->glyph->advance.x + 32) >> 6);
    }
    root.append_attribute("name") = g.family.c_str();
    root.append_attribute("size") = g.px;
    root.append_attribute("spacewidth") = space;
    root.append_attribute("numchars") = int(glyphs.size());
    auto chars = root.append_child("characters");
    for (const Glyph& gl : glyphs) {
      // A: left bearing up to the image, B: the inked width, C: what is left of the advance (may
      // be negative). A + B + C is the advance; the image starts right at A (ox 0).
      int a = gl.empty() ? 0 : gl.x0, b = gl.empty() ? gl.advance : gl.inkRight(g.margin) - gl.x0;
      auto e = chars.append_child("chardata");
      e.append_attribute("char") = gl.code;
      e.append_attribute("A") = a;
      e.append_attribute("B") = b;
      e.append_attribute("C") = gl.advance - a - b;
      e.append_attribute("ox") = 0;
      e.append_attribute("oy") = gl.empty() ? 0 : gl.y0;
      e.append_attribute("wid") = gl.w();
      e.append_attribute("hgt") = gl.h();
      e.append_attribute("X1") = fraction(gl.x, W).c_str();
      e.append_attribute("Y1") = fraction(gl.y, H).c_str();
      e.append_attribute("X2") = fraction(gl.x + gl.w(), W).c_str();
      e.append_attribute("Y2") = fraction(gl.y + gl.h(), H).c_str();
    }
  } else {
    auto root = doc.append_child("font");
    auto d = root.append_child("description");
    d.append_attribute("family") = g.family.c_str();
    d.append_attribute("style") = g.style.c_str();
    d.append_attribute("size") = g.px;
    auto m = root.append_child("metrics");
    m.append_attribute("ascender") = int((face->size->metrics.ascender + 32) >> 6);
    m.append_attribute("descender") = int((face->size->metrics.descender - 32) >> 6);
    m.append_attribute("height") = g.baseline;
    auto t = root.append_child("texture");
    t.append_attribute("file") = g.sheets.front().file.c_str();
    t.append_attribute("width") = W;
    t.append_attribute("height") = H;
    auto chars = root.append_child("chars");
    for (const Glyph& gl : glyphs) {
      auto e = chars.append_child("char");
      std::string id(1, char(gl.code));
      e.append_attribute("id") = id.c_str();
      e.append_attribute("offset_x") = gl.empty() ? 0 : gl.x0;
      e.append_attribute("offset_y") = gl.empty() ? 0 : g.baseline - gl.y0;
      e.append_attribute("advance") = gl.advance;
      e.append_attribute("rect_x") = gl.empty() ? 0 : gl.x;
      e.append_attribute("rect_y") = gl.empty() ? 0 : gl.y;
      e.append_attribute("rect_w") = gl.w();
      e.append_attribute("rect_h") = gl.h();
    }
  }
  std::string xmlPath = outDir + "/" + g.xmlName;
  if (!doc.save_file(xmlPath.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
    std::fprintf(stderr, "fontbake: cannot write %s\n", xmlPath.c_str());
    return false;
  }
  for (const auto& sheet : g.sheets) {
    std::vector<unsigned char> rgba(size_t(W) * H * 4, 0);
    for (const Glyph& gl : glyphs) {
      if (gl.empty()) continue;
      auto img = paintGlyph(g, gl, sheet.look);
      for (int yy = 0; yy < gl.h(); ++yy)
        std::memcpy(&rgba[(size_t(gl.y + yy) * W + gl.x) * 4], &img[size_t(yy) * gl.w() * 4], size_t(gl.w()) * 4);
    }
    std::string png = outDir + "/" + sheet.file;
    if (!stbi_write_png(png.c_str(), W, H, 4, rgba.data(), W * 4)) {
      std::fprintf(stderr, "fontbake: cannot write %s\n", png.c_str());
      return false;
    }
    std::printf("fontbake: %s (%d x %d) with %s\n", png.c_str(), W, H, g.xmlName.c_str());
  }
  FT_Done_Face(face);
  return true;
}

std::vector<int> range(int from, int to, std::vector<int> skip = {}) {
  std::vector<int> v;
  for (int c = from; c <= to; ++c)
    if (std::find(skip.begin(), skip.end(), c) == skip.end()) v.push_back(c);
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, quicksandDir = "/usr/share/fonts/truetype/quicksand",
                   mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--quicksand-dir" && i + 1 < argc)
      quicksandDir = argv[++i];
    else if (a == "--mono" && i + 1 < argc)
      mono = argv[++i];
    else if (out.empty() && a[0] != '-')
      out = a;
    else {
      std::fprintf(stderr, "usage: fontbake [--quicksand-dir DIR] [--mono FILE] <output dir>\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: fontbake [--quicksand-dir DIR] [--mono FILE] <output dir>\n");
    return 2;
  }
  if (FT_Init_FreeType(&g_ft)) return 1;

  // Shared looks of the night-city palette.
  Look white{hex(0xffffff), hex(0xe4dbff)};
  white.shadowBlur = 3, white.shadowDx = 0, white.shadowDy = 1.5, white.shadowColour = hex(0x0a0618),
  white.shadowAlpha = 0.85;
  Look dark{hex(0x241a46), hex(0x120c26)};
  dark.shadowBlur = 3, dark.shadowDy = 1.5, dark.shadowColour = hex(0xffffff), dark.shadowAlpha = 0.35;
  Look label{hex(0xffe6f4), hex(0xd6c4ff)};
  label.shadowBlur = 3, label.shadowDy = 1.2, label.shadowColour = hex(0x0a0618), label.shadowAlpha = 0.85;
  Look gold{hex(0xfff5c4), hex(0xff9e1c)};
  gold.outline = 1.6, gold.outlineColour = hex(0x2a1206), gold.shadowBlur = 4, gold.shadowDy = 1.5,
  gold.shadowColour = hex(0xff7a1a), gold.shadowAlpha = 0.45;
  Look whiteNum{hex(0xffffff), hex(0xcfe0ff)};
  whiteNum.outline = 1.6, whiteNum.outlineColour = hex(0x120e2e), whiteNum.shadowBlur = 4,
  whiteNum.shadowDy = 1.5, whiteNum.shadowColour = hex(0x6a7cff), whiteNum.shadowAlpha = 0.45;
  Look debugWhite{hex(0xffffff), hex(0xffffff)};
  debugWhite.shadowBlur = 0, debugWhite.shadowDx = 1, debugWhite.shadowDy = 1, debugWhite.shadowAlpha = 1;
  Look debugRed = debugWhite;
  debugRed.top = hex(0xff6a78), debugRed.bottom = hex(0xff3a50);

  // Debug: the hard shadow falls right and down, so the images need no room left or above.
  // Quicksand: the soft shadow's fringe is kept above, right and below. Numbers: cells with at
  // least 1 px of outline either side of the digit (advances grow by 0-2 px).
  std::vector<Group> groups = {
      {"FSXML", "debug_white.xml", mono, 14, 25, 17, 1, {0, 0, 1, 1}, 0, range(33, 126), 256, "DejaVu Sans Mono",
       "Book", {{"debug_white.png", debugWhite}, {"debug_red.png", debugRed}}},
      {"NGL", "quicksand_book.xml", quicksandDir + "/Quicksand-Medium.ttf", 21, 30, 22, 3, {0, 3, 3, 3}, 0,
       range(32, 126, {'%'}), 512, "Quicksand", "Medium",
       {{"quicksand_book.PNG", white}, {"quicksand_book_dark.PNG", dark}}},
      {"NGL", "quicksand_label.xml", quicksandDir + "/Quicksand-Medium.ttf", 18, 30, 20, 3, {0, 3, 3, 3}, 0,
       range(32, 126, {'%'}), 512, "Quicksand", "Medium", {{"quicksand_label.PNG", label}}},
      {"NGL", "gold_numbers.xml", quicksandDir + "/Quicksand-Bold.ttf", 25, 30, 24, 4, {0, 4, 0, 4}, 1,
       {32, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}, 256, "Quicksand", "Bold",
       {{"gold_numbers.PNG", gold}, {"white_numbers.PNG", whiteNum}}},
  };
  bool ok = true;
  for (const auto& g : groups) ok = bake(g, out) && ok;
  FT_Done_FreeType(g_ft);
  return ok ? 0 : 1;
}
