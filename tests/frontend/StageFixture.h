#pragma once
// A started application ready to run a stage: the particle sheet loaded, input allowed, and the
// effects under test replaced by sounds that count their plays.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/SoundMeister.h"
#include "engine/TilesheetMeister.h"
#include "engine/TransitionMeister.h"
#include "game/GameScene.h"
#include "kit/Audio.h"
#include "support/Headless.h"

namespace stage_test {

// An effect that counts its plays and keeps the pan of the last one.
class CountingSound : public kit::Sound {
 public:
  int plays = 0;
  double lastPan = 99;
  kit::SoundKind kind() const override { return kit::SoundKind::Effect; }
  double length() const override { return 1; }
  void play(const kit::SoundTransform& t) override {
    ++plays;
    lastPan = t.pan;
  }
  std::shared_ptr<kit::SoundChannel> playChannel(double, const kit::SoundTransform&) override {
    return nullptr;
  }
};

class StageFixture : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    startApp();
    TilesheetMeister::initParticles();
    TransitionMeister::allowInteraction = true;
  }
  void TearDown() override {
    scene.reset();
    HeadlessTest::TearDown();
  }
  // Puts a fresh counting sound in each slot.
  void countPlays(std::initializer_list<SoundMeister::SoundPtr*> slots) {
    for (auto* slot : slots) {
      auto s = std::make_shared<CountingSound>();
      *slot = s;
      sounds.push_back(s);
    }
  }
  static CountingSound& sound(const SoundMeister::SoundPtr& slot) {
    return static_cast<CountingSound&>(*slot);
  }
  void resetPlays() {
    for (auto& s : sounds) s->plays = 0;
  }

  std::vector<std::shared_ptr<CountingSound>> sounds;
  std::shared_ptr<GameScene> scene;
};

}  // namespace stage_test
