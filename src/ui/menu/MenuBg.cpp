/*
 * Stacks three layers on the scene's 2D screen (the picture, the clouds and the dark band) and
 * keeps the first two moving. Adding the entity builds and sizes the layers, then runs the clouds
 * ahead without drawing them. After that each update shifts the picture by the pointer and takes
 * the clouds one step on. Clouds live in a fixed 1280 x 720 space and the cloud layer's scale fits
 * them to the screen, so a resize touches no cloud.
 */
#include "ui/menu/MenuBg.h"

#include <algorithm>
#include <cmath>

#include "engine/HelperElf.h"
#include "engine/Keyz.h"
#include "engine/Scene.h"
#include "engine/ScreenMeister.h"
#include "engine/TileIndices.h"
#include "kit/Stage.h"
#include "kit/Tween.h"
#include "settings/Settings.h"
#include "ui/menu/MenuPictures.h"

MenuBg::~MenuBg() = default;

void MenuBg::added() {
  auto& layer = *scene->screen2D;
  cont = std::make_shared<kit::Bitmap>(MenuPictures::get("img/menu_bg.png", BG_CONT_WIDTH, BG_CONT_HEIGHT),
                                       true);
  cont->mouseEnabled = false;
  layer.addChild(cont);
  bg = std::make_shared<kit::Sprite>();
  bg->mouseEnabled = false;
  layer.addChild(bg);
  overlay = std::make_shared<kit::Sprite>();
  overlay->mouseEnabled = false;
  layer.addChild(overlay);

  // The band's rectangle is centred on its own x = 0, so growing scaleX from 0 to 1 opens it to
  // both sides at once.
  overlay->scaleX = 0;
  kit::Tweens::tween(overlay, 1.0, {{"scaleX", 1}}).delay(0.3);

  ts = std::make_shared<kit::Tilesheet>(
      MenuPictures::get("img/bg_particles.png", 616, 208));
  particleAtlas = std::make_unique<Atlas>("bg_particles");
  const kit::Point centre{100, 100};
  TileIndices::BG_CLOUD = particleAtlas->addTileRect("gold_cloud", ts, centre);
  TileIndices::BG_CLOUD_TWO = particleAtlas->addTileRect("dark_cloud", ts, centre);
  TileIndices::BG_CLOUD_THREE = particleAtlas->addTileRect("light_cloud", ts, centre);

  particles.clear();
  tileData.clear();
  // sizeBg uses all three layers without a null check, so they must exist by now.
  sizeBg();
  cloudSpawnTick = 0;
  // Clouds spawn on steps 1, 32, 63 and 94 of these 120, so four have been made before the first
  // visible frame.
  for (int i = 0; i < WARM_UP_STEPS; ++i) drawBg(false);
}

void MenuBg::removed() {
  if (!scene || !scene->screen2D) return;
  auto& layer = *scene->screen2D;
  if (bg) layer.removeChild(bg.get());
  if (cont) layer.removeChild(cont.get());
  if (overlay) {
    kit::Tweens::stop(overlay.get());
    layer.removeChild(overlay.get());
  }
}

void MenuBg::resized() { sizeBg(); }

void MenuBg::sizeBg() {
  const double W = ScreenMeister::getWidth(), H = ScreenMeister::getHeight();
  const double s = std::max(W / bWidth, H / bHeight);
  bg->scaleX = bg->scaleY = s;

  // At 1920 x 1080 c is 1 and the picture is scaled by 1.1, which leaves 192 spare pixels across;
  // at twice that size c is 2, the scale 2.2 and the spare 384.
  const double c = std::max(W / BG_CONT_WIDTH, H / BG_CONT_HEIGHT);
  initContScale = c;
  // The spare size must cover the parallax shift, which grows with the cover scale: past a
  // 1920 x 1080 screen a fixed extra would leave bands at the right and bottom.
  cont->scaleX = cont->scaleY = std::max(c + offsetPercentFull, c * (1 + offsetPercentFull));

  auto& g = overlay->graphics;
  g.clear();
  g.beginFill(0x000000, 0.3);
  g.drawRect(-OVERLAY_WIDTH / 2, 0, OVERLAY_WIDTH, H);
  g.endFill();
  overlay->x = W / 2;
}

void MenuBg::update() {
  // The pointer's place across the window, from 0 to 1: it is measured in window pixels, which a
  // fixed resolution stretches the logical size over, and it may lie outside the window.
  const auto& stage = kit::Stage::get();
  const double a = -std::clamp(Mouze::x / std::max(stage.stageWidth, 1), 0.0, 1.0);
  const double b = -std::clamp(Mouze::y / std::max(stage.stageHeight, 1), 0.0, 1.0);
  // a and b lie between -1 and 0, so the picture only moves left and up from the origin. With
  // initContScale 1 the largest shift across is 0.05 * 1920 * 2 = 192 pixels, just what sizeBg
  // left spare.
  cont->x = offsetPercent * BG_CONT_WIDTH * initContScale * 2 * a;
  cont->y = offsetPercent * BG_CONT_HEIGHT * initContScale * 2 * b;
  drawBg(true);
}

void MenuBg::drawBg(bool draw) {
  if (cloudSpawnTick == 0) {
    addCloud(TileIndices::BG_CLOUD_TWO);
    cloudSpawnTick = CLOUD_INTERVAL;
  } else {
    --cloudSpawnTick;
  }
  render(draw);
}

void MenuBg::addCloud(int tile) {
  Particle& p = particles.emplace_back();
  // y = 820 is out of sight below the 720 edge but inside the limit of 920, past which render
  // would drop the cloud.
  p.y = bHeight + 100;
  p.x = HelperElf::random() * (bWidth + 100) - 50;
  p.vel_y = -1 - std::floor(HelperElf::random() * 3);
  p.vel_x = std::floor(HelperElf::random() * 2) - 1;
  p.scale = HelperElf::random() * 0.1 + 0.05;
  p.type = tile;
  p.alpha = HelperElf::random() * 0.15 + 0.02;
}

void MenuBg::render(bool draw) {
  bg->graphics.clear();
  tileData.clear();
  // Going from the end, an erase moves only clouds that were already handled, so none is skipped.
  for (size_t i = particles.size(); i-- > 0;) {
    Particle& p = particles[i];
    if (p.x > bWidth + 200 || p.x < -300 || p.y > bHeight + 200 || p.y < -200) {
      particles.erase(particles.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // The values are stored before the cloud moves, so a frame shows where it stood at the start
    // of the step. With draw false the clouds still move.
    tileData.insert(tileData.end(),
                    {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.type),
                     static_cast<float>(p.scale), static_cast<float>(p.rotation),
                     static_cast<float>(p.alpha)});
    p.x += p.vel_x;
    p.y += p.vel_y;
    p.vel_x += p.acc_x;
    p.vel_y += p.acc_y;
  }
  if (draw)
    bg->graphics.drawTiles(ts, tileData, Settings::bitmapSmoothing,
                           kit::Graphics::TILE_SCALE | kit::Graphics::TILE_ROTATION |
                               kit::Graphics::TILE_ALPHA);
}
