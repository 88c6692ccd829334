#include "GameFrames.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <tuple>
#include <unistd.h>

#include "engine/HelperElf.h"
#include "engine/Keyz.h"
#include "engine/Main.h"
#include "engine/TileIndices.h"
#include "engine/TilesheetMeister.h"
#include "engine/TransitionMeister.h"
#include "frontend/GameStart.h"
#include "frontend/IntroScene.h"
#include "frontend/MenuScene.h"
#include "game/GameScene.h"
#include "kit/Clock.h"
#include "kit/Stage.h"
#include "settings/Consts.h"
#include "sim/PlayField.h"
#include "sim/Player.h"
#include "sim/RunState.h"
#include "support/StageRun.h"

namespace game_frames {

namespace {

// Every run sees the same cosmetic random numbers and a clock that moves 1/60 s a frame, so a
// frame drawn today matches the one drawn last week.
uint32_t seed = 1;
double fixedRandom() {
  seed = seed * 1664525u + 1013904223u;
  return double(seed >> 8) / 16777216.0;
}
double clockNow = 100;

// A fresh process state with the application root on a stage of width x height.
void startApp(int width, int height, std::function<std::shared_ptr<Scene>()> first) {
  Main::resetAll();
  seed = 1;
  HelperElf::setRandomSource(fixedRandom);
  clockNow = 100;
  kit::Clock::setSecondsSource([] { return clockNow; });
  kit::Stage::reset(width, height);
  Main::firstScene = std::move(first);
  Main::main();
  auto& s = kit::Stage::get();
  s.resize(s.stageWidth, s.stageHeight, true);
  TilesheetMeister::initParticles();
  Keyz::reset();
}

void stopApp() {
  Keyz::reset();
  Main::resetAll();
  kit::Stage::reset();
  HelperElf::setRandomSource(nullptr);
  kit::Clock::setSecondsSource(nullptr);
}

void step() {
  clockNow += 1.0 / 60;
  kit::Stage::get().frame();
}

// A copy of what the renderer reads: positions, scales, alpha, visibility, drawing commands,
// pictures (shared, not copied) and children.
kit::DisplayObjectPtr freeze(const kit::DisplayObject& o) {
  kit::DisplayObjectPtr out;
  if (auto* b = dynamic_cast<const kit::Bitmap*>(&o)) {
    out = std::make_shared<kit::Bitmap>(b->bitmapData, b->smoothing);
  } else if (auto* c = dynamic_cast<const kit::Container*>(&o)) {
    std::shared_ptr<kit::Container> copy;
    if (auto* s = dynamic_cast<const kit::Sprite*>(&o)) {
      auto sprite = std::make_shared<kit::Sprite>();
      sprite->graphics = s->graphics;
      copy = sprite;
    } else {
      copy = std::make_shared<kit::Container>();
    }
    for (const auto& child : c->children()) copy->addChild(freeze(*child));
    out = copy;
  } else {
    out = std::make_shared<kit::DisplayObject>();
  }
  out->x = o.x, out->y = o.y, out->scaleX = o.scaleX, out->scaleY = o.scaleY;
  out->alpha = o.alpha, out->visible = o.visible, out->clipRect = o.clipRect;
  return out;
}

std::shared_ptr<kit::Container> freezeStage() {
  auto root = std::make_shared<kit::Container>();
  for (const auto& child : kit::Stage::get().children()) root->addChild(freeze(*child));
  return root;
}

// The particle sheet's image with every registered frame whole, under the same ids, as drawn
// before the frames were trimmed: the densest frame is picked by these quads, so trimming leaves
// the pick where it was.
std::shared_ptr<kit::Tilesheet> wholeFrames() {
  const auto& atlas = TilesheetMeister::particleAtlas;
  const auto& sheet = TilesheetMeister::particleSheet;
  if (!atlas || !sheet) return nullptr;
  auto whole = std::make_shared<kit::Tilesheet>(sheet->image());
  for (const auto& r : TileIndices::registrations()) {
    auto at = atlas->map.find(r.frame);
    whole->addTileRect(at == atlas->map.end() ? kit::Rect{} : at->second, {r.centreX, r.centreY});
  }
  return whole;
}

// The field's sprite quads without any clipping, in field areas, by the tiles of `sheet`: the
// shared sheet's trimmed parts, as drawn, or wholeFrames().
double quadAreas(const std::vector<float>& tiles, const std::shared_ptr<kit::Tilesheet>& sheet) {
  if (!sheet) return 0;
  const auto& quads = sheet->tiles();
  double sum = 0;
  for (size_t i = 0; i + 6 <= tiles.size(); i += 6) {
    const int id = int(tiles[i + 2]);
    if (id < 0 || size_t(id) >= quads.size() || tiles[i + 5] <= 0) continue;
    const auto& r = quads[size_t(id)].rect;
    sum += r.width * r.height * double(tiles[i + 3]) * double(tiles[i + 3]);
  }
  return sum / (PlayField::original_width * PlayField::original_height);
}

// The field's sprite quads cut to the field, in field areas (their unturned rectangles): all of
// them, and the dust clouds alone.
std::pair<double, double> fieldAreas(const std::vector<float>& tiles,
                                     const std::shared_ptr<kit::Tilesheet>& sheet) {
  if (!sheet) return {0, 0};
  const auto& quads = sheet->tiles();
  const double W = PlayField::original_width, H = PlayField::original_height;
  double all = 0, dust = 0;
  for (size_t i = 0; i + 6 <= tiles.size(); i += 6) {
    const int id = int(tiles[i + 2]);
    if (id < 0 || size_t(id) >= quads.size() || tiles[i + 5] <= 0) continue;
    const auto& t = quads[size_t(id)];
    const double s = tiles[i + 3];
    const double x0 = tiles[i] - t.centre.x * s, y0 = tiles[i + 1] - t.centre.y * s;
    const double w = std::max(0.0, std::min(W, x0 + t.rect.width * s) - std::max(0.0, x0));
    const double h = std::max(0.0, std::min(H, y0 + t.rect.height * s) - std::max(0.0, y0));
    all += w * h;
    if (id == TileIndices::DUST_CLOUD) dust += w * h;
  }
  return {all / (W * H), dust / (W * H)};
}

// Stage `stage` on Hard, flown by the tests' scripted player with its lives kept topped up.
class StageRun {
 public:
  StageRun(int stage, int width, int height) {
    startApp(width, height, nullptr);
    scene_ = GameStart::runStage(Player::CHAR_ONE, GameDifficulty::Hard, stage);
  }
  ~StageRun() {
    scene_.reset();
    stopApp();
  }
  bool ok() const { return scene_ && scene_->currentLevel(); }
  bool ended() const { return scene_->field.levelEnded; }
  GameScene& scene() { return *scene_; }
  void frame() {
    static const stage_run::Autopilot pilot = [] {
      stage_run::Autopilot p;
      for (int t = 600; t < 40000; t += 1200) p.attackAt.push_back(t), p.defenseAt.push_back(t + 500);
      return p;
    }();
    PlayField& f = scene_->field;
    stage_run::holdKeys(pilot.input(t_++, f));
    if (f.hud) f.hud->lives = Consts::MAX_LIVES;
    step();
  }
  int tick() const { return t_; }

 private:
  std::shared_ptr<GameScene> scene_;
  int t_ = 0;
};

constexpr int STAGE_LIMIT = 24000;  // frames; a stage on Hard with its boss runs less

Frame stageFrame(int stage, int width, int height) {
  Frame f;
  f.name = "stage" + std::to_string(stage);
  // First the whole stage, to find its densest frame; then again up to that frame.
  int best = -1;
  double bestAreas = -1;
  {
    StageRun run(stage, width, height);
    if (!run.ok()) return f;
    const auto whole = wholeFrames();
    while (run.tick() < STAGE_LIMIT && !run.ended()) {
      run.frame();
      double a = quadAreas(run.scene().field.tileData, whole);
      if (a > bestAreas) bestAreas = a, best = run.tick();
    }
    std::printf("%s (Hard): %d frames%s, the densest at frame %d\n", f.name.c_str(), run.tick(),
                run.ended() ? " to its end" : "", best);
  }
  StageRun run(stage, width, height);
  if (!run.ok() || best < 0) return f;
  while (run.tick() < best) run.frame();
  const auto& field = run.scene().field;
  f.tick = best;
  f.sheet = TilesheetMeister::particleSheet;
  f.wholeSheet = wholeFrames();
  f.quadAreas = quadAreas(field.tileData, f.wholeSheet);
  if (f.quadAreas != bestAreas)
    std::printf("warning: %s did not play back the same (%.3f against %.3f field areas)\n",
                f.name.c_str(), f.quadAreas, bestAreas);
  f.drawnQuadAreas = quadAreas(field.tileData, f.sheet);
  std::tie(f.fieldAreas, f.dustAreas) = fieldAreas(field.tileData, f.wholeSheet);
  std::tie(f.drawnFieldAreas, f.drawnDustAreas) = fieldAreas(field.tileData, f.sheet);
  f.fieldTiles = field.tileData;
  const auto& area = *run.scene().gameArea;
  f.fieldOrigin = {area.x, area.y};
  f.tree = freezeStage();
  return f;
}

Frame menuFrame(int width, int height) {
  Frame f;
  f.name = "menu";
  startApp(width, height, nullptr);
  Main::i->setScene(std::make_shared<MenuScene>());
  TransitionMeister::allowInteraction = true;
  // The pointer rests at the window's centre; the band down the middle has opened.
  kit::Stage::get().mouseMove(width / 2.0, height / 2.0);
  for (f.tick = 0; f.tick < 150; ++f.tick) step();
  f.tree = freezeStage();
  stopApp();
  return f;
}

Frame introFrame(int width, int height) {
  Frame f;
  f.name = "intro";
  // Before the loads start (a second in): their completions arrive from another thread.
  startApp(width, height, [] { return std::make_shared<IntroScene>(); });
  for (f.tick = 0; f.tick < 45; ++f.tick) step();
  f.tree = freezeStage();
  stopApp();
  return f;
}

}  // namespace

const std::vector<Frame>& frames(int width, int height) {
  static std::vector<Frame> all = [width, height] {
    // The game writes its settings and score files into the working folder: give it one of its own.
    const auto home = std::filesystem::current_path();
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lumavex_bench_frames_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    std::vector<Frame> out;
    for (int stage = 1; stage <= 5; ++stage) out.push_back(stageFrame(stage, width, height));
    out.push_back(menuFrame(width, height));
    out.push_back(introFrame(width, height));
    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
    return out;
  }();
  return all;
}

void show(const Frame& frame, int width, int height) {
  kit::Stage::reset(width, height);
  if (frame.tree) kit::Stage::get().addChild(frame.tree);
}

}  // namespace game_frames
