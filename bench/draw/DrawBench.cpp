// drawTiles through the display list and the renderer, against the machine's limit: a bare
// instanced draw of the same quads with the same texture, sampling and blending.
//
//   bench_draw [benchmark flags] [--png=<file>]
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
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "kit/Display.h"
#include "kit/Stage.h"
#include "kit/platform/GLWindow.h"
#include "kit/platform/Renderer.h"
#include "kit/platform/glFuncs.h"
#include "common/BareDraw.h"
#include "common/Collector.h"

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
  bool repetitionsGiven = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--png=", 6) == 0) {
      png = argv[i] + 6;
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
  if (!png.empty()) writePicture(png);
  benchmark::Shutdown();
  return 0;
}
