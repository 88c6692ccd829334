#include "kit/platform/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "kit/Display.h"
#include "kit/Stage.h"
#include "kit/platform/glFuncs.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace kit {

namespace {

// Shapes and bitmaps: triangles in stage points with a premultiplied colour, sampling a texture
// (a white texel for plain shapes).
const char* const kQuadVertex = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec4 u_view;
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = vec4(a_pos * u_view.xy + u_view.zw, 0.0, 1.0);
  v_uv = a_uv;
  v_color = a_color;
}
)";

const char* const kQuadFragment = R"(#version 330 core
uniform sampler2D u_tex;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv) * v_color; }
)";

// Tile batches: one instance per sprite, straight from the game's six numbers. The tile table
// holds two texels per tile: the rectangle (x, y, w, h) and the centre (x, y), in sheet pixels.
const char* const kTileVertex = R"(#version 330 core
layout(location = 0) in vec3 a_xyid;
layout(location = 1) in vec3 a_sra;
uniform vec4 u_view;
uniform vec4 u_xform;
uniform float u_alpha;
uniform int u_flags;
uniform int u_count;
uniform sampler2D u_tex;
uniform samplerBuffer u_table;
out vec2 v_uv;
out float v_alpha;
void main() {
  float alpha = u_alpha * ((u_flags & 8) != 0 ? clamp(a_sra.z, 0.0, 1.0) : 1.0);
  // Unknown ids and invisible sprites collapse to nothing: no fill spent on them.
  if (!(a_xyid.z >= 0.0 && a_xyid.z < float(u_count)) || alpha <= 0.0) {
    gl_Position = vec4(-2.0, -2.0, 0.0, 1.0);
    v_uv = vec2(0.0);
    v_alpha = 0.0;
    return;
  }
  int id = int(a_xyid.z);
  vec4 rect = texelFetch(u_table, id * 2);
  vec2 centre = texelFetch(u_table, id * 2 + 1).xy;
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vec2 p = corner * rect.zw - centre;
  float s = (u_flags & 1) != 0 ? a_sra.x : 1.0;
  float r = (u_flags & 2) != 0 ? a_sra.y : 0.0;
  float c = cos(r), sn = sin(r);
  // y grows downward, so a positive angle turns clockwise on screen.
  p = s * vec2(c * p.x - sn * p.y, sn * p.x + c * p.y);
  vec2 stagePos = u_xform.xy * (a_xyid.xy + p) + u_xform.zw;
  gl_Position = vec4(stagePos * u_view.xy + u_view.zw, 0.0, 1.0);
  v_uv = (rect.xy + corner * rect.zw) / vec2(textureSize(u_tex, 0));
  v_alpha = alpha;
}
)";

const char* const kTileFragment = R"(#version 330 core
uniform sampler2D u_tex;
in vec2 v_uv;
in float v_alpha;
out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv) * v_alpha; }
)";

constexpr double kPi = 3.14159265358979323846;

struct QuadVertex {
  float x, y, u, v;
  float r, g, b, a;
};

// Position and scale of an object's space in stage points (the display list has no rotation).
struct Xf {
  double sx = 1, sy = 1, tx = 0, ty = 0;
  double px(double x) const { return tx + sx * x; }
  double py(double y) const { return ty + sy * y; }
};

struct Color {
  float r, g, b, a;
};

// The part of the stage that may be drawn on, in stage points: the stage itself, or what the clip
// rectangles of an object and its ancestors leave of it.
struct Clip {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool scissor = false;  // narrower than the stage: drawn with the scissor test
  bool empty() const { return !(x0 < x1 && y0 < y1); }
  bool operator==(const Clip&) const = default;
};

Color premultiplied(uint32_t rgb, double alpha) {
  float a = float(std::clamp(alpha, 0.0, 1.0));
  return {float((rgb >> 16) & 0xFF) / 255.f * a, float((rgb >> 8) & 0xFF) / 255.f * a,
          float(rgb & 0xFF) / 255.f * a, a};
}

}  // namespace

struct Renderer::Impl {
  enum Sampling { NEAREST = 0, LINEAR = 1 };

  struct Texture {
    std::weak_ptr<BitmapData> owner;
    uint64_t version = 0;
    GLuint id = 0;
    int width = 0, height = 0;
  };
  struct TileTable {
    std::weak_ptr<Tilesheet> owner;
    uint64_t version = 0;
    GLuint buffer = 0, texture = 0;
    int count = 0;
    // Per tile, the farthest its rectangle reaches from its centre (sheet pixels): a sprite's
    // bound at any turn.
    std::vector<double> reach;
  };
  // One step of the frame, recorded during the walk and played after the uploads.
  struct Command {
    bool tiles = false;
    GLuint texture = 0;
    int sampling = NEAREST;
    // quads
    GLint first = 0;
    GLsizei count = 0;
    // tiles
    const Graphics::TileBatch* batch = nullptr;
    const TileTable* table = nullptr;
    size_t instanceOffset = 0;
    float xf[4] = {};
    float alpha = 1;
    Clip clip;
  };

  bool ready = false;
  GLuint quadProgram = 0, tileProgram = 0;
  GLint quadView = -1;
  GLint tileView = -1, tileXform = -1, tileAlpha = -1, tileFlags = -1, tileCount = -1;
  GLuint quadVao = 0, quadBuffer = 0;
  GLuint tileVao = 0, instanceBuffer = 0;
  GLuint samplers[2] = {};
  GLuint white = 0;
  GLint maxTextureSize = 0;

  // Pictures of at least this many bytes free enough memory to be worth returning to the system.
  static constexpr size_t kLargePixels = size_t(1) << 20;
  bool returnFreedMemory = false;

  std::unordered_map<const BitmapData*, Texture> textures;
  std::unordered_map<const Tilesheet*, TileTable> tables;

  // per frame
  std::vector<QuadVertex> vertices;
  std::vector<Command> commands;
  std::vector<float> instances;  // the sprites that show, six numbers each
  Clip clip;                     // where the object being recorded may draw
  double hairline = 1;  // one drawable pixel, in stage points
  double pixelsX = 1, pixelsY = 1;  // drawable pixels per stage point
  int drawableHeight = 0;

  ~Impl() {
    if (!ready) return;
    for (auto& [k, t] : textures) gl.DeleteTextures(1, &t.id);
    for (auto& [k, t] : tables) {
      gl.DeleteTextures(1, &t.texture);
      gl.DeleteBuffers(1, &t.buffer);
    }
    gl.DeleteTextures(1, &white);
    gl.DeleteSamplers(2, samplers);
    gl.DeleteBuffers(1, &quadBuffer);
    gl.DeleteBuffers(1, &instanceBuffer);
    gl.DeleteVertexArrays(1, &quadVao);
    gl.DeleteVertexArrays(1, &tileVao);
    gl.DeleteProgram(quadProgram);
    gl.DeleteProgram(tileProgram);
  }

  bool init(std::string* error) {
    if (!gl.Clear && !loadGL(error)) return false;
    quadProgram = buildGLProgram(kQuadVertex, kQuadFragment, error);
    if (!quadProgram) return false;
    tileProgram = buildGLProgram(kTileVertex, kTileFragment, error);
    if (!tileProgram) return false;
    quadView = gl.GetUniformLocation(quadProgram, "u_view");
    gl.UseProgram(quadProgram);
    gl.Uniform1i(gl.GetUniformLocation(quadProgram, "u_tex"), 0);
    tileView = gl.GetUniformLocation(tileProgram, "u_view");
    tileXform = gl.GetUniformLocation(tileProgram, "u_xform");
    tileAlpha = gl.GetUniformLocation(tileProgram, "u_alpha");
    tileFlags = gl.GetUniformLocation(tileProgram, "u_flags");
    tileCount = gl.GetUniformLocation(tileProgram, "u_count");
    gl.UseProgram(tileProgram);
    gl.Uniform1i(gl.GetUniformLocation(tileProgram, "u_tex"), 0);
    gl.Uniform1i(gl.GetUniformLocation(tileProgram, "u_table"), 1);
    gl.UseProgram(0);

    gl.GenVertexArrays(1, &quadVao);
    gl.GenBuffers(1, &quadBuffer);
    gl.BindVertexArray(quadVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    for (GLuint i = 0; i < 3; ++i) gl.EnableVertexAttribArray(i);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                           reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                           reinterpret_cast<void*>(offsetof(QuadVertex, r)));

    gl.GenVertexArrays(1, &tileVao);
    gl.GenBuffers(1, &instanceBuffer);
    gl.BindVertexArray(tileVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint i = 0; i < 2; ++i) {
      gl.EnableVertexAttribArray(i);
      gl.VertexAttribDivisor(i, 1);
    }
    gl.BindVertexArray(0);

    gl.GenSamplers(2, samplers);
    for (int i = 0; i < 2; ++i) {
      GLint f = i == LINEAR ? GL_LINEAR : GL_NEAREST;
      gl.SamplerParameteri(samplers[i], GL_TEXTURE_MIN_FILTER, f);
      gl.SamplerParameteri(samplers[i], GL_TEXTURE_MAG_FILTER, f);
      gl.SamplerParameteri(samplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      gl.SamplerParameteri(samplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const uint8_t px[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &white);
    gl.BindTexture(GL_TEXTURE_2D, white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    GLenum err = gl.GetError();
    if (err != GL_NO_ERROR) {
      if (error) *error = "OpenGL error " + std::to_string(err) + " while setting up the renderer";
      return false;
    }
    ready = true;
    return true;
  }

  // ---------------------------------------------------------------- caches

  // The texture of a bitmap, uploaded premultiplied (so filtering leaves no dark fringes) and
  // only when its data changed. 0 when it cannot be drawn.
  GLuint texture(const std::shared_ptr<BitmapData>& data) {
    if (!data || data->width() <= 0 || data->height() <= 0 || data->width() > maxTextureSize ||
        data->height() > maxTextureSize)
      return 0;
    Texture& t = textures[data.get()];
    // An expired owner means a new bitmap took the address of a dropped one.
    bool stale = t.owner.expired() || t.version != data->version();
    if (!stale) return t.id;
    if (!t.id) gl.GenTextures(1, &t.id);
    gl.BindTexture(GL_TEXTURE_2D, t.id);
    const size_t n = size_t(data->width()) * data->height() * 4;
    // A picture that can decode itself again hands its pixels over and keeps none while they are
    // on the GPU; any other bitmap is copied. Either way the buffer lasts for this upload only.
    std::vector<uint8_t> scratch = data->takePixels();
    const bool handedOver = scratch.size() == n;
    if (!handedOver) scratch.assign(data->rgba(), data->rgba() + n);
    for (size_t i = 0; i < n; i += 4) {
      unsigned a = scratch[i + 3];
      scratch[i] = uint8_t((scratch[i] * a + 127) / 255);
      scratch[i + 1] = uint8_t((scratch[i + 1] * a + 127) / 255);
      scratch[i + 2] = uint8_t((scratch[i + 2] * a + 127) / 255);
    }
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.width == data->width() && t.height == data->height()) {
      gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE,
                       scratch.data());
    } else {
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
      gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data->width(), data->height(), 0, GL_RGBA,
                    GL_UNSIGNED_BYTE, scratch.data());
      t.width = data->width();
      t.height = data->height();
    }
    t.owner = data;
    t.version = data->version();
    // Pictures go up once; a bitmap the game rewrites may go up every frame.
    if (handedOver && n >= kLargePixels) returnFreedMemory = true;
    return t.id;
  }

  const TileTable* tileTable(const std::shared_ptr<Tilesheet>& sheet) {
    TileTable& t = tables[sheet.get()];
    if (!t.owner.expired() && t.version == sheet->version()) return &t;
    if (!t.buffer) {
      gl.GenBuffers(1, &t.buffer);
      gl.GenTextures(1, &t.texture);
    }
    const auto& tiles = sheet->tiles();
    std::vector<float> table;
    table.reserve(tiles.size() * 8);
    t.reach.clear();
    for (const auto& tile : tiles) {
      const double left = tile.centre.x, right = tile.rect.width - tile.centre.x;
      const double up = tile.centre.y, down = tile.rect.height - tile.centre.y;
      t.reach.push_back(std::hypot(std::max(std::abs(left), std::abs(right)),
                                   std::max(std::abs(up), std::abs(down))));
      float v[8] = {float(tile.rect.x),      float(tile.rect.y), float(tile.rect.width),
                    float(tile.rect.height), float(tile.centre.x), float(tile.centre.y), 0, 0};
      table.insert(table.end(), v, v + 8);
    }
    if (table.empty()) table.resize(8);  // a buffer texture needs storage
    gl.BindBuffer(GL_TEXTURE_BUFFER, t.buffer);
    gl.BufferData(GL_TEXTURE_BUFFER, GLsizeiptr(table.size() * sizeof(float)), table.data(),
                  GL_STATIC_DRAW);
    gl.BindTexture(GL_TEXTURE_BUFFER, t.texture);
    gl.TexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, t.buffer);
    gl.BindBuffer(GL_TEXTURE_BUFFER, 0);
    t.owner = sheet;
    t.version = sheet->version();
    t.count = int(tiles.size());
    return &t;
  }

  void dropExpired() {
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.owner.expired()) {
        gl.DeleteTextures(1, &it->second.id);
        if (size_t(it->second.width) * it->second.height * 4 >= kLargePixels)
          returnFreedMemory = true;
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = tables.begin(); it != tables.end();) {
      if (it->second.owner.expired()) {
        gl.DeleteTextures(1, &it->second.texture);
        gl.DeleteBuffers(1, &it->second.buffer);
        it = tables.erase(it);
      } else {
        ++it;
      }
    }
  }

  // ---------------------------------------------------------------- recording

  // Starts or continues a run of triangles with this texture, sampling and clip.
  void beginTriangles(GLuint tex, int sampling) {
    if (!commands.empty()) {
      Command& last = commands.back();
      if (!last.tiles && last.texture == tex && last.sampling == sampling && last.clip == clip)
        return;
    }
    Command c;
    c.texture = tex;
    c.sampling = sampling;
    c.first = GLint(vertices.size());
    c.clip = clip;
    commands.push_back(c);
  }

  // False when a box in stage points lies wholly outside the clip: nothing of it would show.
  bool shows(double x0, double y0, double x1, double y1) const {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    return !(x1 <= clip.x0 || x0 >= clip.x1 || y1 <= clip.y0 || y0 >= clip.y1);
  }

  void vertex(double x, double y, float u, float v, const Color& c) {
    vertices.push_back({float(x), float(y), u, v, c.r, c.g, c.b, c.a});
    ++commands.back().count;
  }

  // Axis-aligned box in stage points, two triangles.
  void box(double x0, double y0, double x1, double y1, const Color& c, float u0 = 0, float v0 = 0,
           float u1 = 1, float v1 = 1) {
    vertex(x0, y0, u0, v0, c);
    vertex(x1, y0, u1, v0, c);
    vertex(x0, y1, u0, v1, c);
    vertex(x1, y0, u1, v0, c);
    vertex(x1, y1, u1, v1, c);
    vertex(x0, y1, u0, v1, c);
  }

  void segment(double ax, double ay, double bx, double by, double thickness, const Color& c) {
    double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    double h = thickness / 2;
    double ux = len > 0 ? dx / len : 1, uy = len > 0 ? dy / len : 0;
    // Square ends: the stroke reaches half its thickness past each end point.
    ax -= ux * h, ay -= uy * h, bx += ux * h, by += uy * h;
    double nx = -uy * h, ny = ux * h;
    vertex(ax + nx, ay + ny, 0, 0, c);
    vertex(bx + nx, by + ny, 0, 0, c);
    vertex(ax - nx, ay - ny, 0, 0, c);
    vertex(bx + nx, by + ny, 0, 0, c);
    vertex(bx - nx, by - ny, 0, 0, c);
    vertex(ax - nx, ay - ny, 0, 0, c);
  }

  int circleSegments(double rx, double ry) const {
    double rPixels = std::max(rx, ry) / hairline;
    return std::clamp(int(std::ceil(2 * kPi * rPixels / 4)), 12, 256);
  }

  void shape(const Graphics::Shape& s, const Xf& xf, double alpha) {
    double scale = (std::abs(xf.sx) + std::abs(xf.sy)) / 2;
    double stroke = s.lineThickness < 0 ? 0 : std::max(hairline, s.lineThickness * scale);
    Color fill = premultiplied(s.fillColor, s.fillAlpha * alpha);
    Color line = premultiplied(s.lineColor, s.lineAlpha * alpha);
    bool drawFill = s.filled && fill.a > 0, drawLine = stroke > 0 && line.a > 0;
    if (!drawFill && !drawLine) return;
    beginTriangles(white, NEAREST);
    switch (s.kind) {
      case Graphics::Shape::RECT: {
        double x0 = xf.px(s.x), x1 = xf.px(s.x + s.w), y0 = xf.py(s.y), y1 = xf.py(s.y + s.h);
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        if (drawFill) box(x0, y0, x1, y1, fill);
        if (drawLine) {
          double h = stroke / 2;
          // Four bands that do not overlap, so corners are not blended twice.
          box(x0 - h, y0 - h, x1 + h, y0 + h, line);
          box(x0 - h, y1 - h, x1 + h, y1 + h, line);
          box(x0 - h, y0 + h, x0 + h, y1 - h, line);
          box(x1 - h, y0 + h, x1 + h, y1 - h, line);
        }
        break;
      }
      case Graphics::Shape::CIRCLE: {
        double cx = xf.px(s.x), cy = xf.py(s.y);
        double rx = std::abs(s.w * xf.sx), ry = std::abs(s.w * xf.sy);
        if (rx <= 0 && ry <= 0 && !drawLine) return;
        int n = circleSegments(rx, ry);
        for (int i = 0; i < n; ++i) {
          double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
          double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
          if (drawFill) {
            vertex(cx, cy, 0, 0, fill);
            vertex(cx + rx * c0, cy + ry * s0, 0, 0, fill);
            vertex(cx + rx * c1, cy + ry * s1, 0, 0, fill);
          }
        }
        if (drawLine) {
          double h = stroke / 2;
          double irx = std::max(0.0, rx - h), iry = std::max(0.0, ry - h);
          double orx = rx + h, ory = ry + h;
          for (int i = 0; i < n; ++i) {
            double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
            double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
            vertex(cx + irx * c0, cy + iry * s0, 0, 0, line);
            vertex(cx + orx * c0, cy + ory * s0, 0, 0, line);
            vertex(cx + orx * c1, cy + ory * s1, 0, 0, line);
            vertex(cx + irx * c0, cy + iry * s0, 0, 0, line);
            vertex(cx + orx * c1, cy + ory * s1, 0, 0, line);
            vertex(cx + irx * c1, cy + iry * s1, 0, 0, line);
          }
        }
        break;
      }
      case Graphics::Shape::LINE:
        if (drawLine) segment(xf.px(s.x), xf.py(s.y), xf.px(s.w), xf.py(s.h), stroke, line);
        break;
    }
  }

  void bitmap(const Bitmap& b, const Xf& xf, double alpha) {
    if (!b.bitmapData) return;
    const double x0 = xf.px(0), y0 = xf.py(0);
    const double x1 = xf.px(b.bitmapData->width()), y1 = xf.py(b.bitmapData->height());
    if (!shows(x0, y0, x1, y1)) return;
    GLuint tex = texture(b.bitmapData);
    if (!tex) return;
    float a = float(alpha);
    beginTriangles(tex, b.smoothing ? LINEAR : NEAREST);
    box(x0, y0, x1, y1, {a, a, a, a});
  }

  // Only the sprites that can show reach the GPU: unknown ids, invisible ones and those wholly
  // outside the clip (their bound at any turn) are left out here.
  void tiles(const Graphics::TileBatch& batch, const Xf& xf, double alpha) {
    if (batch.data.empty() || !batch.sheet || !batch.sheet->image()) return;
    GLuint tex = texture(batch.sheet->image());
    if (!tex) return;
    const TileTable* table = tileTable(batch.sheet);
    const size_t first = instances.size();
    const bool scaled = batch.flags & Graphics::TILE_SCALE;
    const bool faded = batch.flags & Graphics::TILE_ALPHA;
    const double stretch = std::max(std::abs(xf.sx), std::abs(xf.sy));
    // A hair more than the bound, for the GPU's float sums.
    constexpr double slack = 0.01;
    const float* d = batch.data.data();
    for (size_t i = 0; i + Graphics::TILE_STRIDE <= batch.data.size(); i += Graphics::TILE_STRIDE) {
      const float id = d[i + 2];
      if (!(id >= 0 && id < float(table->count))) continue;
      if (faded && !(d[i + 5] > 0)) continue;
      const double reach = table->reach[size_t(id)] * (scaled ? std::abs(d[i + 3]) : 1.0);
      const double e = reach * stretch + slack;
      const double x = xf.px(d[i]), y = xf.py(d[i + 1]);
      if (x + e <= clip.x0 || x - e >= clip.x1 || y + e <= clip.y0 || y - e >= clip.y1) continue;
      instances.insert(instances.end(), d + i, d + i + Graphics::TILE_STRIDE);
    }
    const size_t count = (instances.size() - first) / Graphics::TILE_STRIDE;
    if (!count) return;
    Command c;
    c.tiles = true;
    c.texture = tex;
    c.sampling = batch.smooth ? LINEAR : NEAREST;
    c.batch = &batch;
    c.table = table;
    c.count = GLsizei(count);
    c.instanceOffset = first * sizeof(float);
    c.xf[0] = float(xf.sx), c.xf[1] = float(xf.sy), c.xf[2] = float(xf.tx), c.xf[3] = float(xf.ty);
    c.alpha = float(alpha);
    c.clip = clip;
    commands.push_back(c);
  }

  void walk(const DisplayObject& o, const Xf& parent, double parentAlpha, const Clip& parentClip) {
    if (!o.visible) return;
    double alpha = parentAlpha * std::clamp(o.alpha, 0.0, 1.0);
    // Alpha multiplies down the tree: nothing below a transparent object can show.
    if (alpha <= 0) return;
    Xf xf{parent.sx * o.scaleX, parent.sy * o.scaleY, parent.px(o.x), parent.py(o.y)};
    Clip here = parentClip;
    if (o.clipRect) {
      const Rect& r = *o.clipRect;
      double x0 = xf.px(r.x), x1 = xf.px(r.x + r.width), y0 = xf.py(r.y), y1 = xf.py(r.y + r.height);
      if (x0 > x1) std::swap(x0, x1);
      if (y0 > y1) std::swap(y0, y1);
      here = {std::max(here.x0, x0), std::max(here.y0, y0), std::min(here.x1, x1),
              std::min(here.y1, y1), true};
      // Nothing of the object or its children can show.
      if (here.empty()) return;
    }
    clip = here;
    if (auto* b = dynamic_cast<const Bitmap*>(&o)) {
      bitmap(*b, xf, alpha);
      return;
    }
    if (auto* s = dynamic_cast<const Sprite*>(&o)) {
      // Shapes and batches in the order they were drawn, then the children on top.
      const auto& shapes = s->graphics.shapes();
      size_t next = 0;
      for (const auto& batch : s->graphics.batches()) {
        for (; next < std::min(batch.shapesBefore, shapes.size()); ++next)
          shape(shapes[next], xf, alpha);
        tiles(batch, xf, alpha);
      }
      for (; next < shapes.size(); ++next) shape(shapes[next], xf, alpha);
    }
    if (auto* c = dynamic_cast<const Container*>(&o))
      for (const auto& child : c->children()) walk(*child, xf, alpha, here);
  }

  // ---------------------------------------------------------------- playing

  void play(const float view[4]) {
    if (!vertices.empty()) {
      gl.BindBuffer(GL_ARRAY_BUFFER, quadBuffer);
      gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(QuadVertex)),
                    vertices.data(), GL_STREAM_DRAW);
    }
    if (!instances.empty()) {
      // Fresh storage every frame: no wait on last frame's draws.
      gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(float)),
                    instances.data(), GL_STREAM_DRAW);
    }
    GLuint program = 0, boundTex = 0, boundTable = 0;
    int boundSampling = -1;
    bool quadViewSet = false, tileViewSet = false;
    Clip scissor;  // the scissor in force; off at first
    gl.ActiveTexture(GL_TEXTURE0);
    for (const Command& c : commands) {
      if (!(c.clip == scissor)) {
        setScissor(c.clip);
        scissor = c.clip;
      }
      GLuint want = c.tiles ? tileProgram : quadProgram;
      if (program != want) {
        program = want;
        gl.UseProgram(program);
        gl.BindVertexArray(c.tiles ? tileVao : quadVao);
        if (c.tiles && !tileViewSet) {
          gl.Uniform4f(tileView, view[0], view[1], view[2], view[3]);
          tileViewSet = true;
        } else if (!c.tiles && !quadViewSet) {
          gl.Uniform4f(quadView, view[0], view[1], view[2], view[3]);
          quadViewSet = true;
        }
      }
      if (boundTex != c.texture) {
        gl.BindTexture(GL_TEXTURE_2D, c.texture);
        boundTex = c.texture;
      }
      if (boundSampling != c.sampling) {
        gl.BindSampler(0, samplers[c.sampling]);
        boundSampling = c.sampling;
      }
      if (!c.tiles) {
        gl.DrawArrays(GL_TRIANGLES, c.first, c.count);
        continue;
      }
      if (boundTable != c.table->texture) {
        gl.ActiveTexture(GL_TEXTURE1);
        gl.BindTexture(GL_TEXTURE_BUFFER, c.table->texture);
        gl.ActiveTexture(GL_TEXTURE0);
        boundTable = c.table->texture;
      }
      gl.Uniform4f(tileXform, c.xf[0], c.xf[1], c.xf[2], c.xf[3]);
      gl.Uniform1f(tileAlpha, c.alpha);
      gl.Uniform1i(tileFlags, c.batch->flags);
      gl.Uniform1i(tileCount, c.table->count);
      gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      constexpr GLsizei stride = Graphics::TILE_STRIDE * sizeof(float);
      gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<void*>(c.instanceOffset));
      gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<void*>(c.instanceOffset + 3 * sizeof(float)));
      gl.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, c.count);
    }
    gl.BindVertexArray(0);
    gl.BindSampler(0, 0);
    gl.UseProgram(0);
    gl.Disable(GL_SCISSOR_TEST);
  }

  // The scissor over every drawable pixel the clip touches, so that a clip edge between two
  // pixels loses nothing of the pixel it cuts.
  void setScissor(const Clip& c) {
    if (!c.scissor) {
      gl.Disable(GL_SCISSOR_TEST);
      return;
    }
    constexpr double eps = 1e-6;  // sums that land a hair off a pixel edge
    const double x0 = std::floor(c.x0 * pixelsX + eps), x1 = std::ceil(c.x1 * pixelsX - eps);
    const double y0 = std::floor(c.y0 * pixelsY + eps), y1 = std::ceil(c.y1 * pixelsY - eps);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(GLint(x0), GLint(drawableHeight - y1), GLsizei(std::max(0.0, x1 - x0)),
               GLsizei(std::max(0.0, y1 - y0)));
  }

  void draw(Stage& stage, int dw, int dh, uint32_t background) {
    gl.Viewport(0, 0, dw, dh);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.ClearColor(float((background >> 16) & 0xFF) / 255.f, float((background >> 8) & 0xFF) / 255.f,
                  float(background & 0xFF) / 255.f, 1.f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    if (!ready || dw <= 0 || dh <= 0 || stage.stageWidth <= 0 || stage.stageHeight <= 0) return;
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Layout is in stage points; the viewport covers the drawable pixels (more on HiDPI).
    hairline = double(stage.stageWidth) / dw;
    const float view[4] = {2.f / float(stage.stageWidth), -2.f / float(stage.stageHeight), -1.f,
                           1.f};
    pixelsX = double(dw) / stage.stageWidth;
    pixelsY = double(dh) / stage.stageHeight;
    drawableHeight = dh;
    vertices.clear();
    commands.clear();
    instances.clear();
    walk(stage, Xf{}, 1.0, Clip{0, 0, double(stage.stageWidth), double(stage.stageHeight), false});
    play(view);
    dropExpired();
#ifdef __GLIBC__
    // A large picture went up (its pixels and the premultiplied copy were freed) or a large
    // texture went: the allocator would keep those pages in its heap for good, so hand them back.
    if (returnFreedMemory) malloc_trim(0);
#endif
    returnFreedMemory = false;
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::init(std::string* error) { return impl_->init(error); }

void Renderer::draw(Stage& stage, int drawableWidth, int drawableHeight, uint32_t background) {
  impl_->draw(stage, drawableWidth, drawableHeight, background);
}

std::vector<uint8_t> Renderer::readPixels(int width, int height) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0) return out;
  out.resize(size_t(width) * height * 4);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  // GL rows run bottom to top.
  size_t row = size_t(width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &out[size_t(y) * row];
    uint8_t* b = &out[size_t(height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return out;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) return false;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace kit
