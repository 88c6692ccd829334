#pragma once
// What the drawing benchmarks share: the offscreen GL window with the game's renderer, and the
// machine's limit for a frame of tiles, a bare instanced draw.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/Display.h"
#include "kit/platform/GLWindow.h"
#include "kit/platform/Renderer.h"
#include "kit/platform/glFuncs.h"

namespace bench_common {

using kit::gl;

struct Gpu {
  std::unique_ptr<kit::GLWindow> window;
  std::unique_ptr<kit::Renderer> renderer;
  std::string error;
};

// The GL window and renderer of a benchmark program, made on first use at `width` x `height`.
inline Gpu& gpu(int width, int height) {
  static Gpu g = [width, height] {
    Gpu out;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      out.error = SDL_GetError();
      return out;
    }
    out.window = kit::GLWindow::create("bench", width, height, false, false, false, &out.error);
    if (!out.window) return out;
    out.renderer = std::make_unique<kit::Renderer>();
    if (!out.renderer->init(&out.error)) out.renderer.reset();
    return out;
  }();
  return g;
}

// The limit for a frame of tiles: no display list and no per-frame work but the draw itself.
// Every sprite is baked (position, cos/sin times scale, tile rectangle, centre, alpha) into one
// buffer drawn instanced, with the same texture, sampling and blending as the renderer.
class BareDraw {
 public:
  BareDraw() = default;
  BareDraw(const BareDraw&) = delete;
  BareDraw& operator=(const BareDraw&) = delete;
  ~BareDraw() {
    if (program_) gl.DeleteProgram(program_);
    if (texture_) gl.DeleteTextures(1, &texture_);
    if (buffer_) gl.DeleteBuffers(1, &buffer_);
    if (vao_) gl.DeleteVertexArrays(1, &vao_);
  }
  bool init(const std::shared_ptr<kit::Tilesheet>& sheet, bool smooth, std::string* error) {
    if (!sheet || !sheet->image()) {
      *error = "no sprite sheet";
      return false;
    }
    const char* vs = R"(#version 330 core
layout(location = 0) in vec4 a_xycs;   // position, cos, sin
layout(location = 1) in vec4 a_rect;   // tile rectangle in sheet pixels
layout(location = 2) in vec3 a_ca;     // centre, alpha
uniform sampler2D u_tex;
uniform vec4 u_view;                   // stage size, then the layer's offset
out vec2 v_uv;
out float v_alpha;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vec2 p = corner * a_rect.zw - a_ca.xy;
  p = vec2(a_xycs.z * p.x - a_xycs.w * p.y, a_xycs.w * p.x + a_xycs.z * p.y);
  p += a_xycs.xy + u_view.zw;
  gl_Position = vec4(p / u_view.xy * vec2(2.0, -2.0) + vec2(-1.0, 1.0), 0.0, 1.0);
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
    viewLoc_ = gl.GetUniformLocation(program_, "u_view");
    gl.UseProgram(0);
    sheet_ = sheet;

    // The renderer's texture content: premultiplied.
    const auto& img = *sheet->image();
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
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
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

  // Bakes the game's tile data (x, y, id, scale, rotation, alpha per sprite).
  void setTiles(const std::vector<float>& data) {
    baked_.clear();
    const auto& tiles = sheet_->tiles();
    for (size_t i = 0; i + 6 <= data.size(); i += 6) {
      int id = int(data[i + 2]);
      float alpha = std::clamp(data[i + 5], 0.f, 1.f);
      if (id < 0 || size_t(id) >= tiles.size() || alpha <= 0) continue;
      const auto& t = tiles[size_t(id)];
      float c = std::cos(data[i + 4]) * data[i + 3], s = std::sin(data[i + 4]) * data[i + 3];
      baked_.insert(baked_.end(), {data[i], data[i + 1], c, s, float(t.rect.x), float(t.rect.y),
                                   float(t.rect.width), float(t.rect.height), float(t.centre.x),
                                   float(t.centre.y), alpha});
    }
    count_ = GLsizei(baked_.size() / 11);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(baked_.size() * sizeof(float)), baked_.data(),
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

  // Draws the baked sprites on a cleared `width` x `height` frame, shifted by the offset.
  void frame(int width, int height, float offsetX = 0, float offsetY = 0) {
    gl.Viewport(0, 0, width, height);
    gl.Disable(GL_SCISSOR_TEST);
    gl.ClearColor(7 / 255.f, 7 / 255.f, 7 / 255.f, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(program_);
    gl.Uniform4f(viewLoc_, float(width), float(height), offsetX, offsetY);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.BindSampler(0, 0);
    gl.BindVertexArray(vao_);
    gl.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count_);
    gl.BindVertexArray(0);
    gl.UseProgram(0);
  }
  int count() const { return count_; }

 private:
  std::shared_ptr<kit::Tilesheet> sheet_;
  std::vector<float> baked_;
  GLuint program_ = 0, texture_ = 0, vao_ = 0, buffer_ = 0;
  GLint viewLoc_ = -1;
  GLsizei count_ = 0;
};

}  // namespace bench_common
