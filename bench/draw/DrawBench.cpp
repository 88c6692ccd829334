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

struct Gpu {
  std::unique_ptr<kit::GLWindow> window;
  std::unique_ptr<kit::Renderer> renderer;
  std::string error;
};

Gpu& gpu() {
  static Gpu g = [] {
    Gpu out;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      out.error = SDL_GetError();
      return out;
    }
    out.window = kit::GLWindow::create("bench", W, H, false, false, false, &out.error);
    if (!out.window) return out;
    out.renderer = std::make_unique<kit::Renderer>();
    if (!out.renderer->init(&out.error)) out.renderer.reset();
    return out;
  }();
  return g;
}

const std::shared_ptr<kit::Tilesheet>& sheet() {
  static auto s = makeSheet();
  return s;
}

// The limit: no display list, no per-frame work but the draw itself. Every quad is baked once
// (position, cos/sin, tile rectangle, centre, alpha) into a static buffer.
class BareDraw {
 public:
  bool init(std::string* error) {
    const char* vs = R"(#version 330 core
layout(location = 0) in vec4 a_xycs;   // position, cos, sin
layout(location = 1) in vec4 a_rect;   // tile rectangle in sheet pixels
layout(location = 2) in vec3 a_ca;     // centre, alpha
uniform sampler2D u_tex;
uniform vec2 u_size;
out vec2 v_uv;
out float v_alpha;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vec2 p = corner * a_rect.zw - a_ca.xy;
  p = vec2(a_xycs.z * p.x - a_xycs.w * p.y, a_xycs.w * p.x + a_xycs.z * p.y) + a_xycs.xy;
  gl_Position = vec4(p / u_size * vec2(2.0, -2.0) + vec2(-1.0, 1.0), 0.0, 1.0);
  v_uv = (a_rect.xy + corner * a_rect.zw) / vec2(textureSize(u_tex, 0));
  v_alpha = a_ca.z;
})";
    const char* fs = R"(#version 330 core
uniform sampler2D u_tex;
in vec2 v_uv;
in float v_alpha;
out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv) * v_alpha; })";
    program_ = kit::buildGLProgram(vs, fs, error);
    if (!program_) return false;
    gl.UseProgram(program_);
    gl.Uniform1i(gl.GetUniformLocation(program_, "u_tex"), 0);
    GLint size = gl.GetUniformLocation(program_, "u_size");
    gl.UseProgram(0);
    sizeLoc_ = size;

    // Same texture content as the renderer uploads: premultiplied.
    const auto& img = *sheet()->image();
    std::vector<uint8_t> pm(size_t(img.width()) * img.height() * 4);
    const uint8_t* s = img.rgba();
    for (size_t i = 0; i < pm.size(); i += 4) {
      unsigned a = s[i + 3];
      for (int c = 0; c < 3; ++c) pm[i + c] = uint8_t((s[i + c] * a + 127) / 255);
      pm[i + 3] = uint8_t(a);
    }
    gl.GenTextures(1, &texture_);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    GLint filter = SMOOTH ? GL_LINEAR : GL_NEAREST;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, pm.data());
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &buffer_);
    return gl.GetError() == GL_NO_ERROR;
  }

  void setSprites(const std::vector<Mover>& movers) {
    std::vector<float> baked;
    for (const auto& m : movers) {
      const auto& t = sheet()->tiles()[size_t(m.id)];
      float c = std::cos(m.rotation) * m.scale, s = std::sin(m.rotation) * m.scale;
      baked.insert(baked.end(), {m.x, m.y, c, s, float(t.rect.x), float(t.rect.y),
                                 float(t.rect.width), float(t.rect.height), float(t.centre.x),
                                 float(t.centre.y), m.alpha});
    }
    count_ = GLsizei(movers.size());
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(baked.size() * sizeof(float)), baked.data(),
                  GL_STATIC_DRAW);
    const GLsizei stride = 11 * sizeof(float);
    const int sizes[3] = {4, 4, 3};
    size_t offset = 0;
    for (GLuint i = 0; i < 3; ++i) {
      gl.EnableVertexAttribArray(i);
      gl.VertexAttribDivisor(i, 1);
      gl.VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<void*>(offset * sizeof(float)));
      offset += size_t(sizes[i]);
    }
    gl.BindVertexArray(0);
  }

  void frame() {
    gl.Viewport(0, 0, W, H);
    gl.ClearColor(7 / 255.f, 7 / 255.f, 7 / 255.f, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(program_);
    gl.Uniform2f(sizeLoc_, float(W), float(H));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.BindSampler(0, 0);
    gl.BindVertexArray(vao_);
    gl.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count_);
    gl.BindVertexArray(0);
  }

 private:
  GLuint program_ = 0, texture_ = 0, vao_ = 0, buffer_ = 0;
  GLint sizeLoc_ = -1;
  GLsizei count_ = 0;
};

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
  static bool ok = bare.init(&error);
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
  bare->setSprites(makeMovers(int(state.range(0))));
  for (auto _ : state) {
    bare->frame();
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
  bare->setSprites(makeMovers(n));
  TileFrame tiles(n);
  using Clock = std::chrono::steady_clock;
  double bareSeconds = 0, tileSeconds = 0;
  bool bareFirst = true;
  for (auto _ : state) {
    auto t0 = Clock::now();
    if (bareFirst) bare->frame(), gl.Finish();
    else tiles.frame();
    auto t1 = Clock::now();
    if (bareFirst) tiles.frame();
    else bare->frame(), gl.Finish();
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

// Console output (only the aggregates when repeated), and per benchmark the real time per
// iteration in ms and the counters of every repetition.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> ms;
  std::map<std::string, std::map<std::string, std::vector<double>>> counters;

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0) {
        ms[r.run_name.str()].push_back(r.real_accumulated_time / double(r.iterations) * 1e3);
        for (const auto& [k, c] : r.counters) counters[r.run_name.str()][k].push_back(c.value);
      }
      if (r.repetitions <= 1 || r.run_type == Run::RT_Aggregate) shown.push_back(r);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }
  static double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }
  double time(const std::string& name) const {
    auto it = ms.find(name);
    return it == ms.end() ? -1 : median(it->second);
  }
  double counter(const std::string& name, const std::string& key) const {
    auto it = counters.find(name);
    if (it == counters.end()) return -1;
    auto c = it->second.find(key);
    return c == it->second.end() ? -1 : median(c->second);
  }
};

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
    k += "/real_time";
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
  double bare4000 = c.time("BM_BareDraw/4000/real_time");
  if (bare4000 > 0) std::printf("bare draw of 4000 sprites: %.2f ms\n", bare4000);
  double build = c.time("BM_BuildInstanceData/10000");
  if (build > 0)
    std::printf("instance data for 10000 sprites: %.4f ms%s\n", build,
                build <= 0.3 ? "  (target <= 0.3 ms: met)" : "  (target <= 0.3 ms: MISSED)");
  if (!png.empty()) writePicture(png);
  benchmark::Shutdown();
  return 0;
}
