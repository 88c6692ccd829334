// drawTiles through the display list and the renderer, against the machine's limit: a bare
// instanced draw of the same quads with the same texture, sampling and blending.
//
//   bench_draw [benchmark flags] [--png=<file>] [--write-frames]
//
// BM_Frame/<name>: the game's own frames (the densest frame of each stage on Hard, the main menu,
// the loading screen; see GameFrames.h) drawn by the renderer. Counters: the fragments shaded per
// frame in window areas (a GL_SAMPLES_PASSED query round the frame), the frame time and, for the
// stages, the bare draw of the field's sprites and the ratio of the two. The summary also counts
// the pixels that differ from the frames kept in bench/draw/frames/ and writes frame_diff_<name>.png
// (into the working folder) for any frame that differs; --write-frames replaces those frames and
// their figures (bench/draw/frames/before.txt) with this build's.
//
// The stage lines also give the field's sprite quads in field areas: as whole frames (clear texels
// and all, as they were drawn before the frames were trimmed; the "quads" column, which picks the
// densest frame) and as drawn, trimmed to their visible texels; each also clipped to the field.
//
// Runs offscreen (SDL_VIDEODRIVER=offscreen unless set). Prints the ratios and targets at the
// end; --png writes a picture of a 2,500-sprite frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "kit/Assets.h"
#include "kit/Display.h"
#include "kit/Stage.h"
#include "kit/platform/GLWindow.h"
#include "kit/platform/Renderer.h"
#include "kit/platform/glFuncs.h"
#include "common/BareDraw.h"
#include "common/Collector.h"
#include "draw/GameFrames.h"

namespace {

using kit::gl;

constexpr int W = 940, H = 720;
constexpr uint32_t BACKGROUND = 0x070707;
constexpr int KINDS = 25;  // tiles of 16, 17, ... 40 pixels
constexpr bool SMOOTH = true;  // the game's default

// ---------------------------------------------------------------- the scene

struct Rng {
  uint32_t s = 12345;
  float next() {  // [0, 1)
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / 16777216.f;
  }
};

// A sheet of round sprites with soft edges (straight alpha), each its own size and colour, with
// a nose that shows the rotation.
std::shared_ptr<kit::Tilesheet> makeSheet() {
  auto image = std::make_shared<kit::BitmapData>(256, 256, true, 0);
  auto sheet = std::make_shared<kit::Tilesheet>(image);
  uint8_t* px = image->rgbaMutable();
  int x = 0, y = 0, rowH = 0;
  for (int k = 0; k < KINDS; ++k) {
    int size = 16 + k;
    if (x + size > 256) x = 0, y += rowH + 1, rowH = 0;
    float hue = float(k) / KINDS;
    for (int j = 0; j < size; ++j)
      for (int i = 0; i < size; ++i) {
        float dx = (i + 0.5f) / size * 2 - 1, dy = (j + 0.5f) / size * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp((1 - d) * size / 2, 0.f, 1.f);
        float ring = d > 0.55f && d < 0.75f ? 1.f : 0.6f;
        uint8_t* p = &px[((y + j) * 256 + x + i) * 4];
        if (dx > 0.2f && std::abs(dy) < 0.12f) {  // a white nose pointing at angle 0
          p[0] = p[1] = p[2] = p[3] = 255;
          continue;
        }
        p[0] = uint8_t(255 * ring * (0.5f + 0.5f * std::sin(6.283f * hue)));
        p[1] = uint8_t(255 * ring * (0.5f + 0.5f * std::sin(6.283f * (hue + 0.33f))));
        p[2] = uint8_t(255 * ring * (0.5f + 0.5f * std::sin(6.283f * (hue + 0.67f))));
        p[3] = uint8_t(255 * a);
      }
    sheet->addTileRect({double(x), double(y), double(size), double(size)},
                       {size / 2.0, size / 2.0});
    x += size + 1;
    rowH = std::max(rowH, size);
  }
  return sheet;
}

struct Mover {
  float x, y, vx, vy, id, scale, rotation, spin, alpha;
};

std::vector<Mover> makeMovers(int n) {
  Rng r;
  std::vector<Mover> m(static_cast<size_t>(n));
  for (auto& p : m) {
    p.x = r.next() * W, p.y = r.next() * H;
    p.vx = r.next() * 4 - 2, p.vy = r.next() * 4 - 2;
    p.id = float(int(r.next() * KINDS));
    p.scale = 1;
    p.rotation = r.next() * 2 * std::numbers::pi_v<float>;
    p.spin = r.next() * 0.1f - 0.05f;
    p.alpha = 0.5f + 0.5f * r.next();
  }
  return m;
}

// One frame of the game's side: the tile array emptied in place and refilled, six numbers per
// sprite, as the update-and-draw passes do.
void fillTileData(std::vector<Mover>& movers, std::vector<float>& data) {
  data.clear();
  for (auto& p : movers) {
    data.insert(data.end(), {p.x, p.y, p.id, p.scale, p.rotation, p.alpha});
    p.x += p.vx, p.y += p.vy, p.rotation += p.spin;
    if (p.x < 0 || p.x > W) p.vx = -p.vx;
    if (p.y < 0 || p.y > H) p.vy = -p.vy;
  }
}

// ---------------------------------------------------------------- the GL side

using bench_common::BareDraw;
using bench_common::Gpu;
Gpu& gpu() { return bench_common::gpu(W, H); }

const std::shared_ptr<kit::Tilesheet>& sheet() {
  static auto s = makeSheet();
  return s;
}

// The movers' first frame, baked for the bare draw.
void setSprites(BareDraw& bare, std::vector<Mover> movers) {
  std::vector<float> data;
  fillTileData(movers, data);
  bare.setTiles(data);
}

bool ready(benchmark::State& state) {
  if (!gpu().renderer) {
    state.SkipWithError(("no GL context: " + gpu().error).c_str());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- benchmarks

// One frame as the game gives it: the tile array refilled, the play-field graphics cleared and
// given the array, the whole stage drawn, and glFinish so the GPU's share is counted.
class TileFrame {
 public:
  explicit TileFrame(int sprites) : movers_(makeMovers(sprites)) {
    kit::Stage::reset(W, H);
    layer_ = std::make_shared<kit::Sprite>();
    kit::Stage::get().addChild(layer_);
  }
  ~TileFrame() { kit::Stage::reset(); }
  void frame() {
    fillTileData(movers_, data_);
    layer_->graphics.clear();
    layer_->graphics.drawTiles(sheet(), data_, SMOOTH, 11);
    gpu().renderer->draw(kit::Stage::get(), W, H, BACKGROUND);
    gl.Finish();
  }

 private:
  std::vector<Mover> movers_;
  std::vector<float> data_;
  std::shared_ptr<kit::Sprite> layer_;
};

BareDraw* bareDraw(benchmark::State& state) {
  static BareDraw bare;
  static std::string error;
  static bool ok = bare.init(sheet(), SMOOTH, &error);
  if (!ok) state.SkipWithError(("bare draw: " + error).c_str());
  return ok ? &bare : nullptr;
}

void BM_DrawTiles(benchmark::State& state) {
  if (!ready(state)) return;
  TileFrame tiles(int(state.range(0)));
  for (auto _ : state) tiles.frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareDraw(benchmark::State& state) {
  if (!ready(state)) return;
  BareDraw* bare = bareDraw(state);
  if (!bare) return;
  setSprites(*bare, makeMovers(int(state.range(0))));
  for (auto _ : state) {
    bare->frame(W, H);
    gl.Finish();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both draws frame by frame in turn, each timed on its own, so that load from elsewhere on the
// machine falls on both alike. Counters: bare_ms, drawTiles_ms and their ratio.
void BM_Paired(benchmark::State& state) {
  if (!ready(state)) return;
  BareDraw* bare = bareDraw(state);
  if (!bare) return;
  int n = int(state.range(0));
  setSprites(*bare, makeMovers(n));
  TileFrame tiles(n);
  using Clock = std::chrono::steady_clock;
  double bareSeconds = 0, tileSeconds = 0;
  bool bareFirst = true;
  for (auto _ : state) {
    auto t0 = Clock::now();
    if (bareFirst) bare->frame(W, H), gl.Finish();
    else tiles.frame();
    auto t1 = Clock::now();
    if (bareFirst) tiles.frame();
    else bare->frame(W, H), gl.Finish();
    auto t2 = Clock::now();
    double a = std::chrono::duration<double>(t1 - t0).count();
    double b = std::chrono::duration<double>(t2 - t1).count();
    bareSeconds += bareFirst ? a : b;
    tileSeconds += bareFirst ? b : a;
    bareFirst = !bareFirst;
  }
  double it = double(state.iterations());
  state.counters["bare_ms"] = bareSeconds / it * 1e3;
  state.counters["drawTiles_ms"] = tileSeconds / it * 1e3;
  state.counters["ratio"] = bareSeconds > 0 ? tileSeconds / bareSeconds : 0;
}

// The CPU share of building a frame's instance data: the game's tile array plus the copy the
// display list keeps until the next clear. The renderer uploads these numbers as they are.
void BM_BuildInstanceData(benchmark::State& state) {
  auto movers = makeMovers(int(state.range(0)));
  std::vector<float> data;
  kit::Graphics graphics;
  for (auto _ : state) {
    fillTileData(movers, data);
    graphics.clear();
    graphics.drawTiles(sheet(), data, SMOOTH, 11);
    benchmark::DoNotOptimize(graphics.batches().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_BareDraw)->Arg(1000)->Arg(4000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawTiles)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Paired)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildInstanceData)->Arg(10000)->Unit(benchmark::kMicrosecond);


// ---------------------------------------------------------------- the game's frames

const std::vector<std::string> FRAME_NAMES = {"stage1", "stage2", "stage3", "stage4",
                                              "stage5", "menu",   "intro"};

const game_frames::Frame* gameFrame(const std::string& name) {
  for (const auto& f : game_frames::frames(W, H))
    if (f.name == name) return f.tree ? &f : nullptr;
  return nullptr;
}

// Fragments shaded by one draw of the stage as it stands, in window areas.
double fillOfFrame(const std::function<void()>& draw) {
  GLuint query = 0;
  gl.GenQueries(1, &query);
  gl.BeginQuery(GL_SAMPLES_PASSED, query);
  draw();
  gl.EndQuery(GL_SAMPLES_PASSED);
  GLuint64 samples = 0;
  gl.GetQueryObjectui64v(query, GL_QUERY_RESULT, &samples);
  gl.DeleteQueries(1, &query);
  return double(samples) / (double(W) * H);
}

void drawStage() { gpu().renderer->draw(kit::Stage::get(), W, H, BACKGROUND); }

// The bare draw of the field's sprites from `sheet`, with the game's sampling.
BareDraw* fieldBareDraw(const game_frames::Frame& f, const std::shared_ptr<kit::Tilesheet>& sheet) {
  static std::map<const kit::Tilesheet*, std::unique_ptr<BareDraw>> made;
  if (!sheet || f.fieldTiles.empty()) return nullptr;
  auto& bare = made[sheet.get()];
  if (!bare) {
    bare = std::make_unique<BareDraw>();
    std::string error;
    if (!bare->init(sheet, SMOOTH, &error)) {
      std::printf("bare draw: %s\n", error.c_str());
      bare.reset();
      return nullptr;
    }
  }
  bare->setTiles(f.fieldTiles);
  return bare.get();
}

void BM_Frame(benchmark::State& state, const std::string& name) {
  if (!ready(state)) return;
  const game_frames::Frame* f = gameFrame(name);
  if (!f) {
    state.SkipWithError((name + " could not be built").c_str());
    return;
  }
  game_frames::show(*f, W, H);
  // The field's sprites drawn bare, as drawn (trimmed) and as whole frames.
  BareDraw* bares[2] = {fieldBareDraw(*f, f->sheet), fieldBareDraw(*f, f->wholeSheet)};
  const auto bareFrame = [&](int k) {
    bares[k]->frame(W, H, float(f->fieldOrigin.x), float(f->fieldOrigin.y));
  };
  const double fill = fillOfFrame(drawStage);
  const double bareFill = bares[0] ? fillOfFrame([&] { bareFrame(0); }) : 0;
  using Clock = std::chrono::steady_clock;
  double seconds[3] = {0, 0, 0};  // the frame, the bare draw, the bare draw of whole frames
  int turn = 0;
  for (auto _ : state) {
    // Each iteration draws all three, starting with a different one, so the machine's load falls
    // on them alike.
    for (int i = 0; i < 3; ++i) {
      const int k = (turn + i) % 3;
      if (k > 0 && !bares[k - 1]) continue;
      auto t0 = Clock::now();
      if (k == 0) drawStage();
      else bareFrame(k - 1);
      gl.Finish();
      seconds[k] += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    turn = (turn + 1) % 3;
  }
  double it = double(state.iterations());
  state.counters["fill_windows"] = fill;
  state.counters["bare_fill_windows"] = bareFill;
  state.counters["frame_ms"] = seconds[0] / it * 1e3;
  state.counters["bare_ms"] = seconds[1] / it * 1e3;
  state.counters["ratio"] = seconds[1] > 0 ? seconds[0] / seconds[1] : 0;
  state.counters["whole_bare_ms"] = seconds[2] / it * 1e3;
  state.counters["whole_ratio"] = seconds[2] > 0 ? seconds[0] / seconds[2] : 0;
  state.counters["sprites"] = double(f->fieldTiles.size() / 6);
  state.counters["quad_areas"] = f->quadAreas;
  state.counters["drawn_quad_areas"] = f->drawnQuadAreas;
  state.counters["tick"] = f->tick;
  kit::Stage::reset();
}

// Where the frames drawn before are kept, with their figures.
std::string framesDir() { return std::string(LUMAVEX_SOURCE_DIR) + "/bench/draw/frames"; }

std::vector<uint8_t> framePixels(const game_frames::Frame& f) {
  game_frames::show(f, W, H);
  drawStage();
  auto px = gpu().renderer->readPixels(W, H);
  kit::Stage::reset();
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window shows no alpha
  return px;
}

// Pixels of `f` that differ from its kept picture; -1 when there is none. Writes a picture of
// the differences (red, brighter for larger ones, over the frame dimmed) when any differ.
long differingPixels(const game_frames::Frame& f) {
  std::ifstream in(framesDir() + "/" + f.name + ".png", std::ios::binary);
  if (!in) return -1;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto kept = kit::BitmapData::decode(bytes.data(), bytes.size());
  if (!kept || kept->width() != W || kept->height() != H) return -1;
  auto now = framePixels(f);
  const uint8_t* old = kept->rgba();
  std::vector<uint8_t> diff(now.size());
  long n = 0;
  for (size_t i = 0; i < now.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(now[i + c]) - int(old[i + c])));
    if (d) ++n;
    for (int c = 0; c < 3; ++c) diff[i + c] = uint8_t(now[i + c] / 4);
    if (d) diff[i] = uint8_t(std::min(255, 96 + d * 8)), diff[i + 1] = diff[i + 2] = 0;
    diff[i + 3] = 255;
  }
  if (n) kit::writePng("frame_diff_" + f.name + ".png", W, H, diff);
  return n;
}

struct FrameFigures {
  double fill = -1, frameMs = -1, bareMs = -1, ratio = -1;
};

std::map<std::string, FrameFigures> readBefore() {
  std::map<std::string, FrameFigures> out;
  std::ifstream in(framesDir() + "/before.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    std::string name;
    FrameFigures f;
    if (row >> name >> f.fill >> f.frameMs >> f.bareMs >> f.ratio) out[name] = f;
  }
  return out;
}

FrameFigures figuresOf(const bench_common::Collector& c, const std::string& name) {
  const std::string b = "BM_Frame/" + name;
  return {c.counter(b, "fill_windows"), c.counter(b, "frame_ms"), c.counter(b, "bare_ms"),
          c.counter(b, "ratio")};
}

void writeFrames(const bench_common::Collector& c) {
  std::filesystem::create_directories(framesDir());
  std::ofstream figures(framesDir() + "/before.txt");
  figures << "# frame, fragments in window areas, frame ms, bare draw ms, ratio (940 x 720)\n";
  for (const auto& name : FRAME_NAMES) {
    const game_frames::Frame* f = gameFrame(name);
    if (!f) continue;
    const std::string path = framesDir() + "/" + name + ".png";
    bool ok = kit::writePng(path, W, H, framePixels(*f));
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
    FrameFigures now = figuresOf(c, name);
    figures << name << ' ' << now.fill << ' ' << now.frameMs << ' ' << now.bareMs << ' '
            << now.ratio << '\n';
  }
}

void printFrames(const bench_common::Collector& c) {
  if (!gpu().renderer || !c.ms.count("BM_Frame/" + FRAME_NAMES[0])) return;
  const auto before = readBefore();
  std::printf("\nthe game's frames (940 x 720, medians): fragments shaded in window areas, ms per "
              "frame and against the bare draw of the field's sprites; before -> now\n");
  std::printf("frame    tick  sprites quads |  fragments   |     frame ms    | bare ms |    ratio"
              "      | pixels differing\n");
  for (const auto& name : FRAME_NAMES) {
    const game_frames::Frame* f = gameFrame(name);
    if (!f) continue;
    FrameFigures now = figuresOf(c, name);
    FrameFigures was = before.count(name) ? before.at(name) : FrameFigures{};
    const bool stage = name.rfind("stage", 0) == 0;
    const double fillTarget = stage ? 4 : name == "menu" ? 2 : -1;
    long differ = differingPixels(*f);
    std::printf("%-7s %5d %8zu %5.1f | %5.2f -> %5.2f | %6.2f -> %6.2f | %7.2f | %5.3f -> %5.3f | "
                "%ld%s\n",
                name.c_str(), f->tick, f->fieldTiles.size() / 6, f->quadAreas, was.fill, now.fill,
                was.frameMs, now.frameMs, now.bareMs, was.ratio, now.ratio, differ,
                differ > 0 ? " (see frame_diff_" : "");
    if (differ > 0) std::printf("        frame_diff_%s.png)\n", name.c_str());
    if (stage) {
      const double toWindow = 560.0 * 700 / (double(W) * H);
      std::printf("        the field's sprite quads in field areas: whole frames %5.1f, clipped to the "
                  "field %4.1f (%.2f window areas), dust clouds %.1f\n",
                  f->quadAreas, f->fieldAreas, f->fieldAreas * toWindow, f->dustAreas);
      std::printf("        trimmed to their visible texels (drawn) %5.1f, clipped to the field %4.1f "
                  "(%.2f window areas), dust clouds %.1f\n",
                  f->drawnQuadAreas, f->drawnFieldAreas, f->drawnFieldAreas * toWindow,
                  f->drawnDustAreas);
    }
    if (fillTarget > 0)
      std::printf("        fragments <= %.0f window areas: %s\n", fillTarget,
                  now.fill >= 0 && now.fill <= fillTarget ? "met" : "MISSED");
    if (stage) {
      const double whole = c.counter("BM_Frame/" + name, "whole_ratio");
      std::printf("        frame <= 0.9 x the bare draw: %s against the sprites as drawn (trimmed), "
                  "%s against them as whole frames (%.3f, %.2f ms)\n",
                  now.ratio >= 0 && now.ratio <= 0.9 ? "met" : "MISSED",
                  whole > 0 && whole <= 0.9 ? "met" : "MISSED", whole,
                  c.counter("BM_Frame/" + name, "whole_bare_ms"));
    }
  }
}

// ---------------------------------------------------------------- summary

using bench_common::Collector;

void writePicture(const std::string& path) {
  if (!gpu().renderer) return;
  kit::Stage::reset(W, H);
  auto back = std::make_shared<kit::Sprite>();
  back->graphics.beginFill(0x222222);
  back->graphics.drawRect(40, 10, 560, 700);
  kit::Stage::get().addChild(back);
  auto layer = std::make_shared<kit::Sprite>();
  kit::Stage::get().addChild(layer);
  auto movers = makeMovers(2500);
  // Every other sprite doubled, to show scaling about the centre too.
  for (size_t i = 0; i < movers.size(); i += 2) movers[i].scale = 2;
  std::vector<float> data;
  fillTileData(movers, data);
  layer->graphics.drawTiles(sheet(), data, SMOOTH, 11);
  gpu().renderer->draw(kit::Stage::get(), W, H, BACKGROUND);
  bool ok = kit::writePng(path, W, H, gpu().renderer->readPixels(W, H));
  std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
  kit::Stage::reset();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string png;
  std::vector<char*> args;
  bool repetitionsGiven = false, writeFramesAsked = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--png=", 6) == 0) {
      png = argv[i] + 6;
      continue;
    }
    if (std::strcmp(argv[i], "--write-frames") == 0) {
      writeFramesAsked = true;
      continue;
    }
    if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitionsGiven = true;
    args.push_back(argv[i]);
  }
  // Draw timings on a shared machine wander: by default repeat, interleaved, and take medians.
  static char reps[] = "--benchmark_repetitions=5";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static char minTime[] = "--benchmark_min_time=0.25";
  if (!repetitionsGiven) args.insert(args.begin() + 1, {reps, interleave, minTime});
  for (const auto& name : FRAME_NAMES)
    benchmark::RegisterBenchmark(("BM_Frame/" + name).c_str(), BM_Frame, name)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  int n = int(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  Collector c;
  benchmark::RunSpecifiedBenchmarks(&c);

  std::printf("\nmedians, ms per frame (940 x 720, sprites of 16 to 40 px, smoothing on)\n");
  std::printf("sprites  drawTiles     bare  ratio | paired: drawTiles     bare  ratio\n");
  for (int sprites : {1000, 5000, 10000}) {
    std::string k = "/";  // built in steps: g++ 12 warns falsely on "/" + std::string
    k += std::to_string(sprites);
    double draw = c.time("BM_DrawTiles" + k), bare = c.time("BM_BareDraw" + k);
    double pDraw = c.counter("BM_Paired" + k, "drawTiles_ms");
    double pBare = c.counter("BM_Paired" + k, "bare_ms");
    double pRatio = c.counter("BM_Paired" + k, "ratio");
    std::printf("%7d  %9.2f %8.2f %6.3f | %17.2f %8.2f %6.3f%s\n", sprites, draw, bare,
                bare > 0 ? draw / bare : -1, pDraw, pBare, pRatio,
                sprites != 5000 || pRatio < 0 ? ""
                : pRatio <= 1.15               ? "  (target <= 1.15: met)"
                                               : "  (target <= 1.15: MISSED)");
  }
  double bare4000 = c.time("BM_BareDraw/4000");
  if (bare4000 > 0) std::printf("bare draw of 4000 sprites: %.2f ms\n", bare4000);
  double build = c.time("BM_BuildInstanceData/10000");
  if (build > 0)
    std::printf("instance data for 10000 sprites: %.4f ms%s\n", build,
                build <= 0.3 ? "  (target <= 0.3 ms: met)" : "  (target <= 0.3 ms: MISSED)");
  if (writeFramesAsked) writeFrames(c);
  printFrames(c);
  if (!png.empty()) writePicture(png);
  benchmark::Shutdown();
  return 0;
}
