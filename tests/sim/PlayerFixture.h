#pragma once
// A play field with its player, distinct tile ids for the player's parts, sounds that count their
// plays, and frames driven by holding the keys of a Tick's bits.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/SoundMeister.h"
#include "engine/TileIndices.h"
#include "settings/Settings.h"
#include "sim/PlayField.h"
#include "sim/Player.h"
#include "sim/RunState.h"
#include "stage/Tick.h"
#include "support/Headless.h"
#include "support/SimKit.h"

namespace player_test {

using testing_support::CountingSound;

class PlayerFixture : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    int id = 1;
    for (int* t : {&TileIndices::CHAR1_FLYING1, &TileIndices::CHAR1_FLYING2,
                   &TileIndices::CHAR1_FLYING3, &TileIndices::CHAR2_FLYING1,
                   &TileIndices::CHAR2_FLYING2, &TileIndices::CHAR2_FLYING3,
                   &TileIndices::CHAR1_LEGS_NORMAL, &TileIndices::CHAR1_LEGS_UP,
                   &TileIndices::CHAR1_LEGS_DOWN, &TileIndices::CHAR1_LEGS_LEFT,
                   &TileIndices::CHAR1_LEGS_RIGHT, &TileIndices::CHAR2_LEGS_NORMAL,
                   &TileIndices::CHAR2_LEGS_UP, &TileIndices::CHAR2_LEGS_DOWN,
                   &TileIndices::CHAR2_LEGS_LEFT, &TileIndices::CHAR2_LEGS_RIGHT,
                   &TileIndices::PLAYER_DOT, &TileIndices::PLAYER_BULLET_ONE,
                   &TileIndices::PLAYER_BULLET_TWO, &TileIndices::TRAIL_1, &TileIndices::TRAIL_2,
                   &TileIndices::TRAIL_3, &TileIndices::TRAIL_PINK, &TileIndices::TRAIL_PURPLE,
                   &TileIndices::RED_PLUS, &TileIndices::YELLOW_PLUS})
      *t = id++;
    Settings::soundVolume = 100;
    SoundMeister::SHOOT = shoot;
    SoundMeister::NO_SPECIAL = noSpecial;
    SoundMeister::SHIELD_ON = shieldOn;
    SoundMeister::SHIELD_OFF = shieldOff;
    SoundMeister::MISSILE_LAUNCH = missile;
    field = std::make_unique<PlayField>(&run);
    player = field->player.get();
    start(Player::CHAR_ONE);
  }
  void TearDown() override {
    field.reset();
    HeadlessTest::TearDown();
  }

  // A stage start as the play field does it: parts, weapon and specials anew, nothing running.
  void start(int character, double x = 280, double y = 600) {
    player->setChar(character);
    player->resetSpecials();
    player->x = x;
    player->y = y;
  }

  // Holds exactly the keys standing for `bits` (others up) and runs one player update.
  void frame(int bits) {
    hold(bits);
    player->update();
  }
  void frames(int bits, int n) {
    for (int i = 0; i < n; ++i) frame(bits);
  }
  static void hold(int bits) { testing_support::holdKeys(bits); }

  std::shared_ptr<CountingSound> shoot = std::make_shared<CountingSound>();
  std::shared_ptr<CountingSound> noSpecial = std::make_shared<CountingSound>();
  std::shared_ptr<CountingSound> shieldOn = std::make_shared<CountingSound>();
  std::shared_ptr<CountingSound> shieldOff = std::make_shared<CountingSound>();
  std::shared_ptr<CountingSound> missile = std::make_shared<CountingSound>();
  RunState run;
  std::unique_ptr<PlayField> field;
  Player* player = nullptr;
};

}  // namespace player_test
