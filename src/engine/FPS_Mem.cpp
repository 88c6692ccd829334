#include "engine/FPS_Mem.h"

#include <cmath>
#include <cstdio>

#include "engine/HelperElf.h"
#include "kit/Clock.h"
#include "kit/Stage.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"

FPS_Mem::FPS_Mem(double x_, double y_) {
  x = x_;
  y = y_;
  bText = std::make_shared<ZovadaTextField>(160, 94, ZovadaFonts::quicksand_label, -1, 40,
                                            ZovadaTextField::ALIGN_RIGHT);
  bText->x = 3;
  bText->y = 75;
  addChild(bText);
  lastTimes.assign(maxLastTimes, 0);
  kit::Stage& stage = kit::Stage::get();
  stage_ = stage.weak_from_this();
  frameListener_ = stage.addEventListener("enterFrame", [this](kit::Event&) { onEnter(); });
}

FPS_Mem::~FPS_Mem() {
  if (auto s = stage_.lock())
    if (auto* stage = dynamic_cast<kit::DisplayObject*>(s.get()))
      stage->removeEventListener("enterFrame", frameListener_);
}

void FPS_Mem::onEnter() {
  // A millisecond timer, read as seconds.
  const double now = std::floor(kit::Clock::seconds() * 1000.0) / 1000.0;
  times.push_back(now);
  // A stamp exactly one second old still counts; the one just added always does. Compared in
  // whole milliseconds so that "exactly" survives floating-point rounding.
  const long long nowMs = std::llround(now * 1000.0);
  while (std::llround(times.front() * 1000.0) < nowMs - 1000) times.pop_front();
  lastTimes.erase(lastTimes.begin());
  lastTimes.push_back(static_cast<int>(times.size()));
  const double avg = HelperElf::arithmeticAverage(lastTimes);
  if (visible) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "FPS: %.15g", avg);
    bText->setText(buf);  // recomposed only when the number changes
  }
}
