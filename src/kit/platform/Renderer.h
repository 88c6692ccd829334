#pragma once
// Draws the display list with OpenGL: shapes, bitmaps (uploaded only when their data changes)
// and tile batches as one instanced draw each.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class Stage;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  // Needs a current GL context. Returns false and fills error when shaders cannot be built.
  bool init(std::string* error);
  // Draws the stage: stage points (stageWidth x stageHeight) map onto drawable pixels.
  void draw(Stage& stage, int drawableWidth, int drawableHeight, uint32_t background);
  // RGBA rows top to bottom of the current framebuffer (tests and screenshots).
  std::vector<uint8_t> readPixels(int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes RGBA pixels (rows top to bottom) as a PNG file. Returns false on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace kit
