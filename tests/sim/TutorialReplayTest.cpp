// The tutorial flown by its recorded run (assets/tutorial/replay.rep, written by
// tools/replaygen): every message shows in turn and is answered as it asks, the practice enemies
// all go down, crystals are pulled in by the magnet, both specials fire, the ship is never hit,
// the ship stays in sight above the message box while the box is up, and the script runs to its
// end with the recording.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FieldFixture.h"
#include "frontend/HUD.h"
#include "kit/Assets.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "stage/SequenceItem.h"

using field_test::FieldFixture;

namespace {

// The run state, also noting each tutorial message with the tick it showed in.
struct TutorialRun : field_test::RecordingRun {
  const int* tick = nullptr;
  std::vector<std::pair<int, std::string>> shown;
  void setTutorialMessage(const std::optional<std::string>& msg) override {
    shown.emplace_back(*tick, msg.value_or(""));
  }
};

// The tutorial's messages, in script order.
std::vector<std::string> scriptMessages(const Level& level) {
  std::vector<std::string> out;
  for (const auto& step : level.sequence)
    if (auto* m = dynamic_cast<const SequenceItem_Message*>(step.get())) out.push_back(m->message.value_or(""));
  return out;
}

std::string firstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

class TutorialReplay : public FieldFixture {
 protected:
  void SetUp() override {
    FieldFixture::SetUp();
    tutorialRun.tick = &tick;
    field = std::make_unique<PlayField>(&tutorialRun);
  }
  TutorialRun tutorialRun;
  int tick = 0;
};

}  // namespace

TEST_F(TutorialReplay, RecordedRunPlaysTheWholeTutorial) {
  // As the main menu starts it.
  GameDataMeister::difficulty = GameDifficulty::Normal;
  const auto replay =
      std::make_shared<Replay>(Replay::fromTutorialText(kit::Assets::getText("tutorial/replay.rep")));
  ASSERT_EQ(replay->playProblem(), std::nullopt);
  GameDataMeister::currentLevelIndex = 0;
  auto level = GameDataMeister::getLevelByPrefix("tutorial");
  ASSERT_TRUE(level);
  EXPECT_TRUE(GameDataMeister::reports.empty()) << GameDataMeister::reports.front();
  const auto messages = scriptMessages(*level);
  ASSERT_GE(messages.size(), 9u);
  field->initLevel(level, replay->character);
  field->playReplay(replay);
  Keyz::reset();

  const int recorded = static_cast<int>(replay->data.size() / 3);
  int spawned = 0, killed = 0, magnetPicks = 0, attackLaunches = 0, shieldLaunches = 0;
  size_t mostBulletsWiped = 0;
  std::vector<std::shared_ptr<Enemy>> seen;
  std::set<const Enemy*> escaped;
  std::ostringstream trace;  // where things stood at each message, for a failing run
  size_t lastShown = 0;
  // The message box covers the field from here down to tutorialBottom above its bottom edge; the
  // ship's picture is 80 pixels square around its position.
  const double boxTop = PlayField::original_height - HUD::tutorialBottom - HUD::tutorialHeight;
  const double shipHalf = 40;
  int ticksUnderBox = 0;
  for (tick = 0; tick < recorded + 600 && !field->levelEnded; ++tick) {
    const size_t pickedBefore = collect->plays.size();
    const int livesBefore = tutorialRun.lives;
    const int cooldownBefore = field->player->specialCooldown;
    const size_t enemyBullets = [&] {
      size_t n = 0;
      for (const auto& b : field->particles.items) n += b.antiPlayer && !b.removed;
      return n;
    }();
    field->runFrame();
    const Player& p = *field->player;
    if (p.currentTick.contains(Tick::MAGNET)) magnetPicks += collect->plays.size() - pickedBefore;
    if (cooldownBefore == 0 && p.specialCooldown > 0) {
      if (p.currentSpecial == p.specialAttack.get()) ++attackLaunches;
      if (p.currentSpecial == p.specialDefense.get()) ++shieldLaunches;
    }
    if (p.shieldOn) {
      size_t now = 0;
      for (const auto& b : field->particles.items) now += b.antiPlayer && !b.removed;
      if (enemyBullets > now) mostBulletsWiped = std::max(mostBulletsWiped, enemyBullets - now);
    }
    const bool boxUp = !tutorialRun.shown.empty() && !tutorialRun.shown.back().second.empty();
    if (boxUp && p.y + shipHalf > boxTop && ticksUnderBox++ == 0)
      trace << "tick " << tick << ": the ship goes under the message box at (" << p.x << ", "
            << p.y << ")\n";
    if (tutorialRun.lives < livesBefore)
      trace << "tick " << tick << ": hit at (" << p.x << ", " << p.y << ")\n";
    for (const auto& e : seen)
      if (e->health > 0 && !escaped.count(e.get()) &&
          std::find(field->enemies.begin(), field->enemies.end(), e) == field->enemies.end()) {
        escaped.insert(e.get());
        trace << "tick " << tick << ": an enemy left alive at (" << e->x << ", " << e->y << ")\n";
      }
    for (const auto& e : field->enemies)
      if (!e->isEmitter && std::find(seen.begin(), seen.end(), e) == seen.end()) seen.push_back(e);
    if (tutorialRun.shown.size() > lastShown) {
      lastShown = tutorialRun.shown.size();
      trace << "tick " << tick << " \"" << firstLine(tutorialRun.shown.back().second)
            << "\": ship (" << p.x << ", " << p.y << "), lives " << tutorialRun.lives
            << ", power " << tutorialRun.power << ", score " << tutorialRun.score << ", enemies "
            << field->enemies.size() << ", crystals " << field->collectibles.size() << "\n";
    }
  }
  for (const auto& e : seen) {
    ++spawned;
    killed += e->health <= 0;
  }
  SCOPED_TRACE(trace.str());

  EXPECT_TRUE(field->levelEnded) << "the script runs to its end";
  EXPECT_EQ(tick, recorded) << "the recording is exactly as long as the script";
  ASSERT_EQ(tutorialRun.shown.size(), messages.size());
  for (size_t i = 0; i < messages.size(); ++i)
    EXPECT_EQ(tutorialRun.shown[i].second, messages[i]) << "message " << i + 1 << " in turn";

  EXPECT_EQ(ticksUnderBox, 0) << "the ship stays in sight above the message box";
  EXPECT_EQ(tutorialRun.hurts + tutorialRun.deaths, 0) << "the ship is never hit";
  EXPECT_EQ(tutorialRun.lives, Consts::SPAWN_LIVES);
  EXPECT_EQ(spawned, 12) << "four targets, two shooters, five targets, one shooter";
  EXPECT_EQ(killed, spawned) << "every practice enemy goes down";
  EXPECT_GE(magnetPicks, 5) << "the magnet pulls crystals in";
  EXPECT_EQ(attackLaunches, 1);
  EXPECT_EQ(shieldLaunches, 1);
  EXPECT_GE(mostBulletsWiped, 1u) << "the shield wipes bullets";
  EXPECT_GT(tutorialRun.score, 0);
}
