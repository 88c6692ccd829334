#pragma once
// The main menu's animated background: a large city picture that drifts against the mouse, faint
// clouds rising from below the screen (one batched tile draw a frame) and a dark band down the
// middle behind the menu column, which opens sideways from the centre line.
#include <memory>
#include <vector>

#include "engine/Atlas.h"
#include "engine/Entity.h"
#include "kit/Display.h"
#include "sim/Particle.h"

class MenuBg : public Entity {
 public:
  static constexpr int bWidth = 1280;
  static constexpr int bHeight = 720;
  static constexpr int BG_CONT_WIDTH = 1920;
  static constexpr int BG_CONT_HEIGHT = 1080;
  static constexpr double offsetPercent = 0.05;
  static constexpr double offsetPercentFull = 0.1;
  static constexpr double OVERLAY_WIDTH = 540;
  // Steps between two clouds (one spawns every CLOUD_INTERVAL + 1 steps).
  static constexpr int CLOUD_INTERVAL = 30;
  // Silent steps when the menu opens, so clouds are already on their way.
  static constexpr int WARM_UP_STEPS = 120;

  std::shared_ptr<kit::Sprite> bg;       // the cloud layer
  std::shared_ptr<kit::Sprite> overlay;  // the dark band
  std::shared_ptr<kit::Tilesheet> ts;
  std::vector<Particle> particles;
  std::vector<float> tileData;
  int cloudSpawnTick = 0;
  std::unique_ptr<Atlas> particleAtlas;
  std::shared_ptr<kit::Bitmap> cont;  // the picture
  double initContScale = 1;

  MenuBg() = default;
  ~MenuBg() override;

  void update() override;
  void added() override;
  void removed() override;
  void resized() override;
  virtual void sizeBg();
  virtual void drawBg(bool draw = true);
  virtual void addCloud(int tile);
  virtual void render(bool draw = true);
};
