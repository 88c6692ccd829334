// The game's own speed: the simulation headless, and the whole game drawn offscreen.
//
//   bench_game [benchmark flags]
//
// - BM_LogicTick: one PlayField::step with 3,000 enemy bullets of stage 5 (Hard) flying their
//   flight scripts, each with its trail, over the city. Target: at most 0.5 ms.
// - BM_StageReplay_<stage>: a whole stage played back headless from a recorded run (stage 1
//   flown by the tests' scripted player, and the tutorial's own recording). Target: at least
//   200 times real time (ticks per second / 60).
// - BM_GameFrame: the running game (menu-less root, game scene with its HUD) at the densest boss
//   phase of stage 5 on Hard: logic and draw through the renderer, against a bare instanced
//   draw of the same frame's tiles, timed in turns. Target: at most 1.2 times the bare draw.
//   Beside it, the anonymous memory (RssAnon) of a fresh process running the game to that
//   phase: at most 64 MB. For comparison, the same figure of a fresh process that goes the
//   player's way with the real loop, window, renderer and audio (intro with the sound loads,
//   main menu, stage start), and its figure in the main menu; and the same way in a 1920 x 1080
//   window (the layout at zoom 1.5, as full screen on the most common desktop shows it).
//
//   bench_game --road-probe=<phase> [<width>x<height>]   the player's way alone, in a window of
//                                                         that size (940 x 720 unless given)
//
// Runs offscreen (SDL_VIDEODRIVER=offscreen unless set). Prints the figures and targets at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/Keyz.h"
#include "engine/Main.h"
#include "engine/TilesheetMeister.h"
#include "frontend/GameStart.h"
#include "frontend/IntroScene.h"
#include "frontend/MenuScene.h"
#include "game/GameScene.h"
#include "kit/Assets.h"
#include "kit/Clock.h"
#include "kit/Display.h"
#include "kit/Files.h"
#include "kit/Stage.h"
#include "kit/platform/App.h"
#include "kit/platform/GLWindow.h"
#include "kit/platform/Renderer.h"
#include "kit/platform/glFuncs.h"
#include "settings/Consts.h"
#include "settings/KeyConfig.h"
#include "settings/Settings.h"
#include "sim/Backgrounder.h"
#include "sim/PlayField.h"
#include "sim/Player.h"
#include "sim/RunState.h"
#include "stage/AttackType.h"
#include "stage/Boss.h"
#include "stage/EnemyType.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "stage/SequenceItem_AddBoss.h"
#include "stage/Tick.h"
#include "support/StageRun.h"
#include "common/BareDraw.h"
#include "common/Collector.h"

namespace {

using kit::gl;

constexpr int W = 940, H = 720;
constexpr int BULLETS = 3000;

// ---------------------------------------------------------------- stage set-up

// The stage-run support of the tests: stage loading, the scripted player and the jump to the boss.
using stage_run::holdKeys;
using stage_run::loadStage;

// The scripted player of the tests (it fires, aims, dodges, focuses and pulls crystals in), with a
// special now and then.
int autopilot(int t, const PlayField& field) {
  static const stage_run::Autopilot pilot = [] {
    stage_run::Autopilot p;
    for (int t = 600; t < 40000; t += 1200) p.attackAt.push_back(t), p.defenseAt.push_back(t + 500);
    return p;
  }();
  return pilot.input(t, field);
}

// Jumps the level's script to its boss fight, starting at `phase`. Returns the boss step.
SequenceItem_AddBoss* skipToBoss(Level& level, int phase) {
  if (!stage_run::skipToBoss(level)) return nullptr;
  auto* b = static_cast<SequenceItem_AddBoss*>(
      level.sequence[static_cast<size_t>(stage_run::bossStep(level))].get());
  if (b->boss) b->boss->currentStage = phase;
  return b;
}

Enemy* bossBody(SequenceItem_AddBoss* step) {
  if (!step || !step->boss) return nullptr;
  auto& b = *step->boss;
  if (b.currentStage < 0 || b.currentStage >= int(b.stages.size())) return nullptr;
  return b.stages[size_t(b.currentStage)]->enemy.get();
}

size_t enemyBullets(const PlayField& f) {
  size_t n = 0;
  for (const auto& b : f.particles.items) n += b.antiPlayer && !b.removed;
  return n;
}

// Lives topped up and the body's health restored: the phase runs on while the ship fights it.
void holdPhase(PlayField& field, SequenceItem_AddBoss* step) {
  field.hud->lives = Consts::MAX_LIVES;
  if (Enemy* body = bossBody(step); body && body->type) body->health = body->type->health;
}

void initHeadless() {
  Main::resetAll();
  TilesheetMeister::initParticles();
  Keyz::reset();
}

// ---------------------------------------------------------------- logic tick, 3,000 bullets

// A field over stage 5 (Hard)'s city, with BULLETS enemy bullets of the stage's own flight
// scripts and trails spread across it. Each timed tick starts from the same saved lists.
class BulletField {
 public:
  explicit BulletField(bool trails) : trails_(trails) {
    initHeadless();
    auto level = loadStage(GameDifficulty::Hard, 5);
    if (!level) return;
    field_ = std::make_unique<PlayField>(nullptr);
    field_->initLevel(level, Player::CHAR_ONE);
    field_->currentLevel.reset();  // no script: only the bullets, their trails and the city
    field_->player->isVulnerable = false;
    for (const auto& [name, attack] : GameDataMeister::attackMap)
      if (attack && attack->bullet && !attack->nodes.empty()) attacks_.push_back(attack);
    // Let the trails grow to their steady length while the bullets are kept at full count.
    for (int t = 0; t < 90; ++t) {
      topUp();
      field_->backgrounder->update();
      field_->step();
    }
    topUp();
    savedBullets_ = live(field_->particles.items);
    savedBack_ = live(field_->effects_background.items);
    savedFore_ = live(field_->effects_foreground.items);
    savedCity_[0] = live(field_->background_tiles.items);
    savedCity_[1] = live(field_->background_objects.items);
    savedCity_[2] = live(field_->background_effects.items);
  }
  ~BulletField() { Main::resetAll(); }
  bool ok() const { return field_ && !attacks_.empty(); }
  PlayField& field() { return *field_; }
  void restore() {
    auto& f = *field_;
    f.particles.clear();
    f.particles.items = savedBullets_;
    f.effects_background.clear();
    f.effects_background.items = savedBack_;
    f.effects_foreground.clear();
    f.effects_foreground.items = savedFore_;
    f.background_tiles.clear();
    f.background_tiles.items = savedCity_[0];
    f.background_objects.clear();
    f.background_objects.items = savedCity_[1];
    f.background_effects.clear();
    f.background_effects.items = savedCity_[2];
  }

 private:
  // The elements a walk would visit (a list may still hold marked ones).
  template <class T>
  static std::vector<T> live(const std::vector<T>& items) {
    std::vector<T> out;
    for (const T& v : items)
      if (!v.removed) out.push_back(v);
    return out;
  }
  void topUp() {
    auto& f = *field_;
    for (size_t n = enemyBullets(f); n < BULLETS; ++n) {
      const auto& attack = attacks_[next_ % attacks_.size()];
      ++next_;
      Particle& b = f.particles.items.emplace_back();
      b.x = rnd() * PlayField::original_width;
      b.y = rnd() * PlayField::original_height * 0.8;
      b.antiPlayer = true;
      b.attackType = attack;
      b.type = attack->bullet->type;
      b.radius = attack->bullet->radius;
      b.nextAttackNode(*f.player);
      if (trails_) {
        b.emitter = Emitter::newEmitter(*attack->bullet, &f.effects_background);
        // Bullets on a real field were fired over time, so their trails do not all emit on the
        // same tick: spread them over the emitter's rhythm.
        b.emitter.ticks = static_cast<decltype(b.emitter.ticks)>(next_ % (b.emitter.maxTicks + 1));
      }
    }
  }
  double rnd() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return double(seed_ >> 8) / 16777216.0;
  }
  bool trails_;
  std::unique_ptr<PlayField> field_;
  std::vector<std::shared_ptr<const AttackType>> attacks_;
  size_t next_ = 0;
  uint32_t seed_ = 12345;
  std::vector<Particle> savedBullets_;
  std::vector<EffectParticle> savedBack_, savedFore_, savedCity_[3];
};

// Argument 1: the bullets with their trails (the target's case); 0: the same bullets without
// trails, to show what the trail pieces cost.
void BM_LogicTick(benchmark::State& state) {
  BulletField bf(state.range(0) != 0);
  if (!bf.ok()) {
    state.SkipWithError("stage 5 (Hard) did not load");
    return;
  }
  PlayField& f = bf.field();
  size_t bullets = 0, effects = 0, sprites = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bf.restore();
    bullets = enemyBullets(f);
    effects = f.effects_background.liveCount() + f.effects_foreground.liveCount();
    state.ResumeTiming();
    f.step();
    benchmark::DoNotOptimize(f.tileData.data());
    sprites = f.tileData.size() / 6;
  }
  state.counters["bullets"] = double(bullets);
  state.counters["trail_effects"] = double(effects);
  state.counters["sprites"] = double(sprites);
}

// ---------------------------------------------------------------- a stage played back

struct Recording {
  std::shared_ptr<Replay> replay;
  std::string prefix;
  GameDifficulty difficulty = GameDifficulty::Normal;
  int stageIndex = 0;
  int ticks = 0;
};

// Stage 1 (Normal) flown by the autopilot to its end (or 40,000 ticks), recorded.
const Recording& stageOneRecording() {
  static Recording rec = [] {
    Recording r;
    initHeadless();
    auto level = loadStage(GameDifficulty::Normal, 1);
    if (!level) return r;
    r.prefix = GameDataMeister::getCurrentLevelPrefix();
    r.stageIndex = GameDataMeister::currentLevelIndex;
    PlayField field(nullptr);
    field.initLevel(level, Player::CHAR_ONE);
    int t = 0;
    for (; t < 40000 && !field.levelEnded; ++t) {
      holdKeys(autopilot(t, field));
      field.runFrame();
    }
    Keyz::reset();
    r.replay = level->replay;
    r.ticks = t;
    Main::resetAll();
    return r;
  }();
  return rec;
}

const Recording& tutorialRecording() {
  static Recording rec = [] {
    Recording r;
    if (!kit::Assets::exists("tutorial/replay.rep")) return r;
    r.replay = std::make_shared<Replay>(
        Replay::fromTutorialText(kit::Assets::getText("tutorial/replay.rep")));
    r.prefix = "tutorial";
    r.stageIndex = 0;
    r.ticks = int(r.replay->data.size() / 3);
    return r;
  }();
  return rec;
}

// Plays `rec` back on a fresh field until the stage ends: the ticks run, and whether it ended.
struct PlayedBack {
  int ticks = 0;
  bool ended = false;
};
PlayedBack playBack(const Recording& rec, std::shared_ptr<Level> level, RunState& run) {
  run.resetRun();
  if (rec.replay->lives > 0) {
    run.lives = rec.replay->lives;
    run.power = rec.replay->power;
    run.scoreUntilLife = rec.replay->livesScore;
    run.scoreUntilPower = rec.replay->powerScore;
    run.score = rec.replay->score;
  }
  PlayField field(&run);
  field.initLevel(level, rec.replay->character);
  field.playReplay(rec.replay);
  int t = 0;
  // Past the recording's end the player holds nothing; the script may still run a little.
  const int limit = rec.ticks + 2000;
  for (; t < limit && !field.levelEnded; ++t) field.runFrame();
  return {t, field.levelEnded};
}

void replayBench(benchmark::State& state, const Recording& rec) {
  if (!rec.replay) {
    state.SkipWithError("no recording");
    return;
  }
  initHeadless();
  GameDataMeister::difficulty = rec.difficulty;
  RunState run;
  int64_t ticks = 0;
  int last = 0;
  bool everyEnded = true;
  for (auto _ : state) {
    state.PauseTiming();
    GameDataMeister::currentLevelIndex = rec.stageIndex;
    auto level = GameDataMeister::getLevelByPrefix(rec.prefix);
    state.ResumeTiming();
    if (!level) {
      state.SkipWithError("stage did not load");
      return;
    }
    const PlayedBack played = playBack(rec, level, run);
    last = played.ticks;
    everyEnded = everyEnded && played.ended;
    ticks += last;
  }
  Main::resetAll();
  state.SetItemsProcessed(ticks);
  state.counters["ticks"] = last;
  state.counters["ticks_per_s"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate);
  state.counters["x_realtime"] =
      benchmark::Counter(double(ticks) / 60.0, benchmark::Counter::kIsRate);
  // Measured on the playback itself: a run that stopped short is no whole stage.
  state.counters["ended"] = everyEnded ? 1 : 0;
}

void BM_StageReplay_Stage1(benchmark::State& state) { replayBench(state, stageOneRecording()); }
void BM_StageReplay_Tutorial(benchmark::State& state) { replayBench(state, tutorialRecording()); }

// ---------------------------------------------------------------- the running game, drawn

using bench_common::BareDraw;
using bench_common::Gpu;
Gpu& gpu() { return bench_common::gpu(W, H); }

// Resident anonymous memory (RssAnon of /proc/self/status: the heap, the decoded pictures and the
// GL driver's copies of the textures), in MB.
double anonymousMB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("RssAnon:", 0) == 0) return std::strtod(line.c_str() + 8, nullptr) / 1024.0;
  return -1;
}

// The game as the program runs it, without the menus: the root on the stage, the game scene with
// the real HUD and overlays, stage 5 on Hard, fast-forwarded into the boss phase given.
class RunningGame {
 public:
  explicit RunningGame(int phase) {
    Main::resetAll();
    kit::Stage::reset(W, H);
    Main::firstScene = nullptr;
    Main::main();
    auto& s = kit::Stage::get();
    s.resize(s.stageWidth, s.stageHeight, true);
    TilesheetMeister::initParticles();
    Keyz::reset();
    scene_ = GameStart::runStage(Player::CHAR_ONE, GameDifficulty::Hard, 5);
    if (!scene_ || !scene_->currentLevel()) return;
    boss_ = skipToBoss(*scene_->currentLevel(), phase);
  }
  ~RunningGame() {
    Keyz::reset();
    scene_.reset();
    Main::resetAll();
    kit::Stage::reset();
  }
  bool ok() const { return scene_ && boss_; }
  GameScene& scene() { return *scene_; }
  // One frame of the program: input, the stage's frame (root, scene, logic tick), the draw.
  void frame(bool draw = true) {
    PlayField& f = scene_->field;
    holdKeys(autopilot(t_++, f) & ~(Tick::SPECIAL_ATTACK | Tick::SPECIAL_DEFENSE));
    holdPhase(f, boss_);
    kit::Stage::get().frame();
    if (draw) {
      gpu().renderer->draw(kit::Stage::get(), W, H, 0x070707);
      gl.Finish();
    }
  }
  size_t phases() const { return boss_ && boss_->boss ? boss_->boss->stages.size() : 0; }
  // The boss's phase now, from 0; -1 without a boss.
  int phase() const { return boss_ && boss_->boss ? boss_->boss->currentStage : -1; }

 private:
  std::shared_ptr<GameScene> scene_;
  SequenceItem_AddBoss* boss_ = nullptr;
  int t_ = 0;
};

constexpr int WARM_UP = 420;  // frames into the phase before measuring (its bullets build up)

// Sprites of each boss phase of stage 5 (Hard), on average over frames WARM_UP..WARM_UP+300: the
// densest one is the frame benchmark's.
int densestPhase() {
  static int phase = [] {
    int best = 0;
    double bestSprites = -1;
    RunningGame probe(0);
    const size_t n = probe.phases();
    for (size_t p = 0; p < n; ++p) {
      RunningGame g{int(p)};
      if (!g.ok()) continue;
      double sum = 0, bullets = 0;
      for (int i = 0; i < WARM_UP + 300; ++i) {
        g.frame(false);
        if (i < WARM_UP) continue;
        sum += double(g.scene().field.tileData.size() / 6);
        bullets += double(enemyBullets(g.scene().field));
      }
      std::printf("stage 5 (Hard) boss phase %zu: %.0f sprites and %.0f enemy bullets a frame on "
                  "average\n", p + 1, sum / 300, bullets / 300);
      if (sum / 300 > bestSprites) bestSprites = sum / 300, best = int(p);
    }
    return best;
  }();
  return phase;
}

// The anonymous memory of a fresh process that runs just the game into `phase` and draws it
// (this one has run the other benchmarks and probes first): the program runs itself with
// --anon-probe=<phase>.
double gameMemoryMB(int phase) {
  static std::map<int, double> cache;
  if (auto it = cache.find(phase); it != cache.end()) return it->second;
  std::string cmd = "/proc/" + std::to_string(getpid()) + "/exe";
  cmd += " --anon-probe=" + std::to_string(phase);
  double mb = -1;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, p))
      if (std::strncmp(line, "anon_MB ", 8) == 0) mb = std::strtod(line + 8, nullptr);
    pclose(p);
  }
  return cache[phase] = mb;
}

int anonProbe(int phase) {
  if (!gpu().renderer) return 1;
  RunningGame game(phase);
  if (!game.ok()) return 1;
  for (int i = 0; i < WARM_UP; ++i) game.frame(i >= WARM_UP - 30);
  std::printf("anon_MB %.2f\n", anonymousMB());
  return 0;
}

// The player's way in a fresh process: the program's own loop offscreen (window, renderer, audio
// device on the source folder's sounds and music) in a folder of its own, tweens on a clock of
// 1/60 s a frame, every frame drawn. The intro loads the sounds and opens the menu; after two
// seconds there stage 5 (Hard) starts as the stage page starts it, jumps to its boss in `phase`
// and is flown for WARM_UP frames, in a window of width x height with the automatic resolution.
// Prints "menu_MB" and "anon_MB".
int roadProbe(int phase, int width, int height) {
  namespace fs = std::filesystem;
  setenv("ALSOFT_DRIVERS", "null", 0);
  const fs::path dir = fs::temp_directory_path() / ("lvx_bench_road_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::error_code ec;
  for (const char* media : {"sounds", "music"})
    fs::create_directory_symlink(fs::path(LUMAVEX_SOURCE_DIR) / media, dir / media, ec);
  fs::current_path(dir);
  kit::Files::writeText("settings.cfg", "{\"fullscreen\":false}");

  int frame = 0, menuFrames = 0, t = 0;
  double menuMB = -1, playMB = -1;
  std::shared_ptr<GameScene> scene;
  SequenceItem_AddBoss* boss = nullptr;
  kit::Clock::setSecondsSource([&frame] { return 1000.0 + frame / 60.0; });
  kit::AppConfig config;
  config.visible = false;
  config.paced = false;
  config.width = width;
  config.height = height;
  config.beforeFrame = [&](int f) {
    frame = f;
    auto current = Main::i ? Main::i->currentScene : nullptr;
    if (!scene) {
      if (menuMB < 0) {
        if (!std::dynamic_pointer_cast<MenuScene>(current) || ++menuFrames < 120) return;
        menuMB = anonymousMB();
        GameStart::startStage(Player::CHAR_ONE, GameDifficulty::Hard, 5);
        return;
      }
      scene = std::dynamic_pointer_cast<GameScene>(current);
      if (!scene) return;
      boss = scene->currentLevel() ? skipToBoss(*scene->currentLevel(), phase) : nullptr;
      if (!boss) kit::Stage::get().requestExit(1);
    }
    if (!boss) return;
    holdKeys(autopilot(t++, scene->field) & ~(Tick::SPECIAL_ATTACK | Tick::SPECIAL_DEFENSE));
    holdPhase(scene->field, boss);
    if (t < WARM_UP) return;
    playMB = anonymousMB();
    kit::Stage::get().requestExit(0);
  };
  // An offscreen surface's swap does not wait for the GPU as a window's does: unpaced, the frames
  // would pile up in the driver and count as the game's memory.
  config.afterDraw = [](int, kit::Renderer&, int, int) { gl.Finish(); };
  // Long enough for any sound loading; a stuck road ends here with no figure.
  config.maxFrames = 100000;
  Main::firstScene = [] { return std::make_shared<IntroScene>(); };
  const int code = kit::runApplication(config, [] { Main::main(); },
                                       [&scene] { scene.reset(), Main::resetAll(); });
  kit::Clock::setSecondsSource(nullptr);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir, ec);
  if (code != 0 || playMB < 0) return 1;
  std::printf("menu_MB %.2f\nanon_MB %.2f\n", menuMB, playMB);
  return 0;
}

// The figures of roadProbe(phase, width, height), run in a fresh process: {menu, play}.
std::pair<double, double> roadMemoryMB(int phase, int width = W, int height = H) {
  static std::map<std::array<int, 3>, std::pair<double, double>> cache;
  const std::array<int, 3> key{phase, width, height};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::string cmd = "/proc/" + std::to_string(getpid()) + "/exe";
  cmd += " --road-probe=" + std::to_string(phase) + " " + std::to_string(width) + "x" +
         std::to_string(height);
  std::pair<double, double> mb{-1, -1};
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
      if (std::strncmp(line, "menu_MB ", 8) == 0) mb.first = std::strtod(line + 8, nullptr);
      if (std::strncmp(line, "anon_MB ", 8) == 0) mb.second = std::strtod(line + 8, nullptr);
    }
    pclose(p);
  }
  return cache[key] = mb;
}

// The game's frame and the bare draw of that frame's tiles in turns, each timed on its own, so
// load from elsewhere on the machine falls on both alike.
void BM_GameFrame(benchmark::State& state) {
  if (!gpu().renderer) {
    state.SkipWithError(("no GL context: " + gpu().error).c_str());
    return;
  }
  const int phase = densestPhase();
  RunningGame game(phase);
  if (!game.ok()) {
    state.SkipWithError("stage 5 (Hard) or its boss did not load");
    return;
  }
  for (int i = 0; i < WARM_UP; ++i) game.frame(false);
  auto bare = std::make_unique<BareDraw>();
  std::string error;
  if (!bare->init(TilesheetMeister::particleSheet, Settings::bitmapSmoothing, &error)) {
    state.SkipWithError(("bare draw: " + error).c_str());
    return;
  }
  const auto& area = *game.scene().gameArea;
  using Clock = std::chrono::steady_clock;
  double bareSeconds = 0, gameSeconds = 0, sprites = 0, bullets = 0;
  bool bareFirst = false;
  for (auto _ : state) {
    auto timeBare = [&] {
      bare->setTiles(game.scene().field.tileData);
      gl.Finish();
      auto t0 = Clock::now();
      bare->frame(W, H, float(area.x), float(area.y));
      gl.Finish();
      bareSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    };
    if (bareFirst) timeBare();
    auto t0 = Clock::now();
    game.frame();
    gameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    if (!bareFirst) timeBare();
    sprites += bare->count();
    bullets += double(enemyBullets(game.scene().field));
    bareFirst = !bareFirst;
  }
  // The phase the frames were drawn in, read from the boss: the figures are that phase's.
  if (game.phase() != phase) state.SkipWithError("the boss left the phase it was held in");
  double it = double(state.iterations());
  state.counters["phase"] = game.phase() + 1;
  state.counters["sprites"] = sprites / it;
  state.counters["enemy_bullets"] = bullets / it;
  state.counters["bare_ms"] = bareSeconds / it * 1e3;
  state.counters["frame_ms"] = gameSeconds / it * 1e3;
  state.counters["ratio"] = bareSeconds > 0 ? gameSeconds / bareSeconds : 0;
  state.counters["anon_MB"] = gameMemoryMB(phase);
  const auto road = roadMemoryMB(phase);
  state.counters["road_menu_MB"] = road.first;
  state.counters["road_anon_MB"] = road.second;
  const auto roadFullHd = roadMemoryMB(phase, 1920, 1080);
  state.counters["road_1080_menu_MB"] = roadFullHd.first;
  state.counters["road_1080_anon_MB"] = roadFullHd.second;
  state.counters["anon_MB_here"] = anonymousMB();
}

// Timings on a shared machine wander: each is repeated and the summary takes the medians.
BENCHMARK(BM_LogicTick)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StageReplay_Stage1)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_StageReplay_Tutorial)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(3);

// ---------------------------------------------------------------- summary

using bench_common::Collector;

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (argc == 2 && std::strncmp(argv[1], "--anon-probe=", 13) == 0)
    return anonProbe(std::atoi(argv[1] + 13));
  if ((argc == 2 || argc == 3) && std::strncmp(argv[1], "--road-probe=", 13) == 0) {
    int width = W, height = H;
    if (argc == 3 && (std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width < 1 ||
                      height < 1 || width > 8192 || height > 8192)) {
      std::fprintf(stderr, "bench_game: a window size reads like 1920x1080, not %s\n", argv[2]);
      return 2;
    }
    return roadProbe(std::atoi(argv[1] + 13), width, height);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector c;
  benchmark::RunSpecifiedBenchmarks(&c);

  std::printf("\nmedians over repetitions\n");
  const std::string tickName = "BM_LogicTick";
  for (int trails : {1, 0}) {
    std::string n = tickName + (trails ? "/1" : "/0");
    double tick = c.time(n);
    if (tick < 0) continue;
    std::printf("logic tick, %.0f enemy bullets %s, %.0f effect pieces, %.0f sprites: %.3f ms%s\n",
                c.counter(n, "bullets"), trails ? "with trails" : "without trails",
                c.counter(n, "trail_effects"), c.counter(n, "sprites"), tick,
                !trails       ? ""
                : tick <= 0.5 ? "  (target <= 0.5 ms: met)"
                              : "  (target <= 0.5 ms: MISSED)");
  }
  for (const char* name : {"BM_StageReplay_Stage1", "BM_StageReplay_Tutorial"}) {
    double ms = c.time(name), ticks = c.counter(name, "ticks");
    if (ms <= 0 || ticks < 0) continue;
    double x = ticks / 60.0 / (ms / 1000.0);
    std::printf("%s: %.0f ticks in %.1f ms, %.0f times real time  (target >= 200: %s)%s\n", name,
                ticks, ms, x, verdict(x >= 200),
                c.counter(name, "ended") == 1 ? ""
                                              : "; the playback did not reach the stage's end, so "
                                                "this is no whole stage");
  }
  double ratio = c.counter("BM_GameFrame", "ratio");
  if (ratio >= 0) {
    std::printf("game frame, stage 5 (Hard) boss phase %.0f, %.0f sprites (%.0f enemy bullets): "
                "%.2f ms, bare draw %.2f ms, ratio %.3f  (target <= 1.2: %s)\n",
                c.counter("BM_GameFrame", "phase"), c.counter("BM_GameFrame", "sprites"),
                c.counter("BM_GameFrame", "enemy_bullets"), c.counter("BM_GameFrame", "frame_ms"),
                c.counter("BM_GameFrame", "bare_ms"), ratio, verdict(ratio <= 1.2));
    double mb = c.counter("BM_GameFrame", "anon_MB");
    std::printf("anonymous memory (RssAnon) of the game at that phase (a fresh process): %.1f MB  "
                "(target <= 64 MB: %s); this process, after every benchmark: %.1f MB\n",
                mb, verdict(mb >= 0 && mb <= 64), c.counter("BM_GameFrame", "anon_MB_here"));
    double road = c.counter("BM_GameFrame", "road_anon_MB");
    std::printf("the same the player's way (intro with the sounds, menu, stage start; a fresh "
                "process): %.1f MB; in the main menu before it: %.1f MB\n",
                road, c.counter("BM_GameFrame", "road_menu_MB"));
    std::printf("the same in a 1920 x 1080 window (zoom 1.5): %.1f MB; in the main menu before it: "
                "%.1f MB\n",
                c.counter("BM_GameFrame", "road_1080_anon_MB"),
                c.counter("BM_GameFrame", "road_1080_menu_MB"));
  }
  benchmark::Shutdown();
  return 0;
}
