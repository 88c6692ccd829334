/*
 * Turns a menu choice into a running game scene in two halves. A start function checks its input
 * and asks startOnce for the fade; the matching run function then does the loading at full black.
 * The run functions first write the chosen difficulty and stage into GameDataMeister's shared
 * fields, then ask it for the level, and call enter only with the level in hand, so a failed load
 * leaves the current scene alone. Recorded runs are handed to the scene after initLevel.
 */
#include "frontend/GameStart.h"

#include <functional>

#include "engine/Main.h"
#include "engine/OakLog.h"
#include "engine/TransitionMeister.h"
#include "frontend/CompleteUI.h"
#include "frontend/DeathUI.h"
#include "frontend/HUD.h"
#include "frontend/MenuScene.h"
#include "frontend/PauseUI.h"
#include "game/GameScene.h"
#include "kit/Assets.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "ui/game/GameBG.h"
#include "ui/menu/MenuPictures.h"

namespace GameStart {

namespace {

// Makes the scene current; the caller then starts its level.
std::shared_ptr<GameScene> enter() {
  auto scene = newGameScene();
  if (Main::i) Main::i->setScene(scene);
  // The menu is gone: its pictures and the intro's leave memory and the GPU for the stage, and
  // the next menu decodes them again.
  MenuPictures::releaseAll();
  return scene;
}

}  // namespace

// Builds new objects on every call, so no score, overlay state or sprite carries over from one
// scene to the next.
GameUi makeUi() {
  GameUi ui;
  ui.gameBg = std::make_shared<GameBG>();
  ui.hud = std::make_shared<HUD>();
  ui.pauseUI = std::make_shared<PauseUI>();
  ui.completeUI = std::make_shared<CompleteUI>();
  ui.deathUI = std::make_shared<DeathUI>();
  return ui;
}

std::shared_ptr<GameScene> newGameScene() {
  auto scene = std::make_shared<GameScene>();
  scene->setUi(makeUi());
  // Captures nothing, so the scene does not keep itself alive through its own hook; Main::i is
  // looked up when the hook runs.
  scene->backToMenuHook = [] {
    if (Main::i) Main::i->setScene(std::make_shared<MenuScene>());
  };
  return scene;
}

namespace {
bool g_starting = false;

// Fades to black and runs work there, unless another start is already under way.
void startOnce(std::function<void()> work) {
  if (g_starting) return;
  g_starting = true;
  TransitionMeister::startTransition([work = std::move(work)] {
    // Cleared before the work runs, so a run function that fails and returns null leaves the menu
    // able to start again.
    g_starting = false;
    work();
  });
}
}  // namespace

bool starting() { return g_starting; }
void clearStarting() { g_starting = false; }

void startStage(int character, GameDifficulty difficulty, int stage) {
  startOnce([=] { runStage(character, difficulty, stage); });
}

void startTutorial() {
  startOnce([] { runTutorial(); });
}

void startReplay(const std::shared_ptr<Replay>& replay) {
  if (!replay) return;
  // A replay from the list may hold its header only.
  if (auto problem = replay->readInput()) {
    OakLog::error("Replay not played: " + *problem);
    return;
  }
  // Has to follow readInput: before it, a replay holding only its header would look empty and be
  // dropped without a word.
  if (replay->data.empty()) return;
  // Asked before the fade so a refused replay never darkens the menu; runReplay asks again because
  // it can be called directly.
  if (auto problem = replay->playProblem()) {
    OakLog::error("Replay not played: " + *problem);
    return;
  }
  startOnce([replay] { runReplay(replay); });
}

std::shared_ptr<GameScene> runStage(int character, GameDifficulty difficulty, int stage) {
  // getNextLevel takes no arguments, so the character and the new career must be in place before
  // it is called.
  GameDataMeister::character = character;
  GameDataMeister::startNewCareer(difficulty, stage);
  auto level = GameDataMeister::getNextLevel();
  if (!level) {
    OakLog::error("Stage " + std::to_string(stage) + " could not be loaded");
    return nullptr;
  }
  auto scene = enter();
  scene->initLevel(level, character);
  return scene;
}

std::shared_ptr<GameScene> runTutorial() {
  static const char* const FILE = "tutorial/replay.rep";
  if (!kit::Assets::exists(FILE)) {
    OakLog::error("The tutorial's recorded run is missing");
    return nullptr;
  }
  auto replay = std::make_shared<Replay>(Replay::fromTutorialText(kit::Assets::getText(FILE)));
  GameDataMeister::difficulty = GameDifficulty::Normal;
  GameDataMeister::currentLevelIndex = 0;
  auto level = GameDataMeister::getLevelByPrefix("tutorial");
  if (!level) {
    OakLog::error("The tutorial could not be loaded");
    return nullptr;
  }
  auto scene = enter();
  scene->initLevel(level, replay->character);
  scene->playReplay(replay);
  scene->returnToMenuOnFinish = true;
  return scene;
}

std::shared_ptr<GameScene> runReplay(const std::shared_ptr<Replay>& replay) {
  if (!replay) return nullptr;
  if (auto problem = replay->playProblem()) {
    OakLog::error("Replay not played: " + *problem);
    return nullptr;
  }
  GameDataMeister::difficulty = replay->playDifficulty();
  GameDataMeister::currentLevelIndex = replay->stageNumber();
  auto level = GameDataMeister::getLevelByPrefix(replay->stage.value_or(""));
  if (!level) {
    OakLog::error("The replay's stage could not be loaded");
    return nullptr;
  }
  auto scene = enter();
  scene->initLevel(level, replay->character);
  auto& hud = *scene->ui.hud;
  // The recorded run's starting values go in after the level is set up and before playback begins.
  // refresh then redraws from them; the shown score still eases, so with a score of 5000 and a
  // shown score of 0 it first reads 500.
  hud.score = replay->score;
  hud.lives = replay->lives;
  hud.power = replay->power;
  hud.scoreUntilLife = replay->livesScore;
  hud.scoreUntilPower = replay->powerScore;
  hud.refresh();
  scene->playReplay(replay);
  return scene;
}

}  // namespace GameStart
