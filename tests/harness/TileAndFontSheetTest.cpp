// A test scene drawn by the real renderer offscreen: every tile id of the shared sheet in a grid
// (each scaled to fit its cell, id in the corner) and each font's printable set. Writes
// <build>/screenshots/tile_and_font_sheet.png to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/TileIndices.h"
#include "engine/TilesheetMeister.h"
#include "kit/Display.h"
#include "kit/Stage.h"
#include "kit/platform/GLWindow.h"
#include "kit/platform/Renderer.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"

namespace {

constexpr int W = 1280, H = 1040;
constexpr int CELL = 88, COLS = 14, GRID_Y = 8;
constexpr uint32_t BG = 0x14122a;

TEST(TileAndFontSheet, EveryTileAndGlyphDraws) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  std::string error;
  auto window = kit::GLWindow::create("tiles and fonts", W, H, false, false, false, &error);
  if (!window) {
    SDL_Quit();
    GTEST_SKIP() << "no GL context: " << error;
  }
  {
    kit::Renderer renderer;
    ASSERT_TRUE(renderer.init(&error)) << error;
    kit::Stage::reset(W, H);
    TilesheetMeister::reset();
    TilesheetMeister::initParticles();
    ZovadaFonts::init();
    auto& stage = kit::Stage::get();
    auto sheet = TilesheetMeister::particleSheet;
    const auto& tiles = sheet->tiles();

    // Cell backgrounds, then every tile scaled to fit its cell and centred in it: the whole frame,
    // though the sheet holds only its visible part.
    struct Whole {
      double width, height;
      kit::Point centre;
    };
    std::vector<Whole> whole(tiles.size());
    for (const auto& [name, id] : TilesheetMeister::particleAtlas->tiles) {
      const kit::Rect &w = TilesheetMeister::particleAtlas->map.at(name),
                      &part = TilesheetMeister::particleAtlas->trimmed.at(name);
      const kit::Point c = tiles[size_t(id)].centre;
      whole[size_t(id)] = {w.width, w.height, {c.x + part.x - w.x, c.y + part.y - w.y}};
    }
    auto grid = std::make_shared<kit::Sprite>();
    std::vector<float> data;
    for (size_t id = 0; id < tiles.size(); ++id) {
      double cx = (id % COLS) * CELL + 8, cy = GRID_Y + (id / COLS) * CELL;
      grid->graphics.beginFill(id % 2 ? 0x1c1a38 : 0x22203f, 1);
      grid->graphics.drawRect(cx, cy, CELL - 2, CELL - 2);
      const Whole& f = whole[id];
      double s = std::min(1.0, (CELL - 10) / std::max(f.width, f.height));
      double px = cx + (CELL - 2) / 2.0 + (f.centre.x - f.width / 2) * s;
      double py = cy + (CELL - 2) / 2.0 + (f.centre.y - f.height / 2) * s;
      data.insert(data.end(), {float(px), float(py), float(id), float(s), 0.f, 1.f});
    }
    grid->graphics.endFill();
    grid->graphics.drawTiles(sheet, data, true, 11);
    stage.addChild(grid);
    for (size_t id = 0; id < tiles.size(); ++id) {
      auto label = std::make_shared<ZovadaTextField>(40, 25, ZovadaFonts::debug_white, -1, 25);
      label->setText(std::to_string(id));
      label->x = (id % COLS) * CELL + 9;
      label->y = GRID_Y + (id / COLS) * CELL - 4;
      stage.addChild(label);
    }

    // Each font's printable set, two lines a font; the dark one on a light strip.
    std::string printable;
    for (int c = 32; c <= 126; ++c) printable += char(c);
    std::string split = printable.substr(0, 48) + "\n" + printable.substr(48);
    struct Row {
      ZovadaFont* font;
      int lineHeight;
      std::string text;
    } rows[] = {{ZovadaFonts::debug_white, 25, printable},
                {ZovadaFonts::debug_red, 25, printable},
                {ZovadaFonts::quicksand_book, 30, split},
                {ZovadaFonts::quicksand_book_dark, 30, split},
                {ZovadaFonts::quicksand_label, 30, split},
                {ZovadaFonts::gold_numbers, 30, "0123456789 9876543210"},
                {ZovadaFonts::white_numbers, 30, "0123456789 9876543210"}};
    double y = GRID_Y + 8 * CELL + 6;
    std::vector<std::shared_ptr<ZovadaTextField>> fontRows;
    for (auto& r : rows) {
      int lines = int(std::count(r.text.begin(), r.text.end(), '\n')) + 1;
      if (r.font == ZovadaFonts::quicksand_book_dark) {
        grid->graphics.beginFill(0xd8d0f0, 1);
        grid->graphics.drawRect(0, y, W, lines * r.lineHeight);
        grid->graphics.endFill();
      }
      auto f = std::make_shared<ZovadaTextField>(W - 16, lines * r.lineHeight, r.font, -1, r.lineHeight);
      f->setText(r.text);
      f->x = 8;
      f->y = y;
      stage.addChild(f);
      fontRows.push_back(f);
      y += lines * r.lineHeight + 2;
    }

    renderer.draw(stage, W, H, BG);
    auto px = renderer.readPixels(W, H);
    ASSERT_EQ(px.size(), size_t(W) * H * 4);
    std::filesystem::create_directories(std::string(LUMAVEX_BINARY_DIR) + "/screenshots");
    EXPECT_TRUE(kit::writePng(std::string(LUMAVEX_BINARY_DIR) + "/screenshots/tile_and_font_sheet.png", W, H, px));

    // Every cell shows something of its tile beyond the cell's own colour and the id label.
    for (size_t id = 0; id < tiles.size(); ++id) {
      int x0 = int((id % COLS) * CELL + 8), y0 = int(GRID_Y + (id / COLS) * CELL);
      uint32_t cellColour = id % 2 ? 0x1c1a38 : 0x22203f;
      int differing = 0;
      for (int yy = y0 + 1; yy < y0 + CELL - 4; ++yy)
        for (int xx = x0 + 1; xx < x0 + CELL - 4; ++xx) {
          if (yy < y0 + 20 && xx < x0 + 30) continue;  // the id label
          const uint8_t* p = &px[(size_t(yy) * W + xx) * 4];
          uint32_t c = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
          differing += c != cellColour;
        }
      EXPECT_GT(differing, 3) << "tile " << id << " drew nothing";
    }
    // Every glyph reaches the screen: each fully opaque pixel the text fields composed shows in
    // its own colour where the field lies.
    for (const auto& f : fontRows) {
      SCOPED_TRACE(f->getText().value_or(""));
      const auto& bd = *f->bitmapData();
      int inked = 0, missing = 0;
      for (int yy = 0; yy < bd.height(); ++yy)
        for (int xx = 0; xx < bd.width(); ++xx) {
          const uint32_t c = bd.getPixel32(xx, yy);
          if (c >> 24 != 255) continue;
          ++inked;
          const uint8_t* p = &px[(size_t(int(f->y) + yy) * W + size_t(int(f->x) + xx)) * 4];
          for (int k = 0; k < 3; ++k)
            if (std::abs(int(p[k]) - int((c >> (16 - 8 * k)) & 255)) > 2) {
              ++missing;
              break;
            }
        }
      EXPECT_GT(inked, 100) << "the field composed no glyphs";
      EXPECT_EQ(missing, 0) << "of " << inked << " glyph pixels";
    }
    kit::Stage::reset();
    TilesheetMeister::reset();
  }
  window.reset();
  SDL_Quit();
}

}  // namespace
