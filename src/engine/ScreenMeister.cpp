#include "engine/ScreenMeister.h"

#include <algorithm>
#include <cmath>

#include "engine/Main.h"
#include "engine/Scene.h"
#include "kit/Stage.h"
#include "settings/Settings.h"

namespace {
// The size the in-game layout is designed for: the field, the side panel and two borders.
constexpr double FULL_WIDTH = 940, FULL_HEIGHT = 720;

kit::Stage& stage() { return kit::Stage::get(); }

void notifyScene() {
  if (Main::i && Main::i->currentScene) Main::i->currentScene->resized();
}

// The automatic mode holds the window at no less than the designed 940 x 720 where the desktop
// has room for it, else at as much of it as the room allows (the layout then zooms below 1). What
// it asks for never exceeds the room, so the fitting of the window never shrinks it.
kit::PixelSize designedSize() {
  const ScreenRes& m = Settings::allResolutions.at(1);
  return {m.width, m.height};
}
}  // namespace

int ScreenMeister::getWidth() {
  return Settings::resolution.automatic ? stage().stageWidth : Settings::resolution.width;
}

int ScreenMeister::getHeight() {
  return Settings::resolution.automatic ? stage().stageHeight : Settings::resolution.height;
}

void ScreenMeister::toggleFullscreen() {
  if (stage().displayState == kit::DisplayState::FULL_SCREEN_INTERACTIVE) {
    stage().requestDisplayState(kit::DisplayState::NORMAL);
    Settings::fullscreen = false;
  } else {
    stage().requestDisplayState(kit::DisplayState::FULL_SCREEN_INTERACTIVE);
    Settings::fullscreen = true;
  }
}

void ScreenMeister::scaleStage() {
  if (!Main::i || !Main::i->screen2D) return;
  auto& layer = *Main::i->screen2D;
  const ScreenRes& r = Settings::resolution;
  if (r.automatic || r.width <= 0 || r.height <= 0) {
    layer.scaleX = layer.scaleY = 1;
  } else {
    layer.scaleX = static_cast<double>(stage().stageWidth) / r.width;
    layer.scaleY = static_cast<double>(stage().stageHeight) / r.height;
  }
  if (Main::i->debugLayer2D) {
    Main::i->debugLayer2D->scaleX = layer.scaleX;
    Main::i->debugLayer2D->scaleY = layer.scaleY;
  }
}

double ScreenMeister::getZoom() {
  const double h = getHeight(), w = getWidth();
  double z = h / FULL_HEIGHT;
  if (z > w / FULL_WIDTH) z = w / FULL_WIDTH;
  return std::floor(z * 100 + 0.5) / 100;
}

double ScreenMeister::getMenuZoom() { return std::min(1.0, getZoom()); }

void ScreenMeister::setResolution(const ScreenRes& res) {
  const bool leavingFixed = res.automatic && !Settings::resolution.automatic;
  Settings::resolution = res;
  if (Settings::fullscreen || stage().stageWidth != res.width ||
      stage().stageHeight != res.height) {
    if (leavingFixed) {
      // The window was sized for the fixed resolution: Auto starts again from the window of a
      // fresh start, the designed 940 x 720 as far as the desktop has room for it.
      const kit::PixelSize start = kit::heldMinimum(designedSize(), stage().windowRoom());
      stage().requestWindowSize(start.width, start.height);
    } else {
      // Auto chosen again asks for 0 x 0, which leaves the player's window as it is.
      stage().requestWindowSize(res.width, res.height);
    }
    notifyScene();
    if (Main::i) Main::i->positionDebug();
  }
  scaleStage();
}

void ScreenMeister::onWindowResize() {
  if (!Settings::resolution.automatic) {
    setResolution(Settings::resolution);
  } else {
    const kit::PixelSize held = kit::heldSize({stage().stageWidth, stage().stageHeight},
                                              designedSize(), stage().windowRoom());
    if (held.width != stage().stageWidth || held.height != stage().stageHeight) {
      stage().requestWindowSize(held.width, held.height);
      notifyScene();
    }
    if (Main::i) Main::i->positionDebug();
  }
  scaleStage();
}
