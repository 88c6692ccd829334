#pragma once
// Starting play from the menus: a stage of a new career, the tutorial, or a saved replay. Each
// start fades to black, loads what it needs, and only then makes a new game scene (with the real
// HUD and overlays) current; a start that cannot load its stage logs why and stays in the menu.
#include <memory>

#include "game/GameUi.h"
#include "stage/GameDifficulty.h"

class GameScene;
class Replay;

namespace GameStart {

// The game's HUD and its three overlays.
GameUi makeUi();
// A game scene with the real HUD and overlays that returns to a new main menu.
std::shared_ptr<GameScene> newGameScene();

// Each fades to black and runs the matching run* there.
void startStage(int character, GameDifficulty difficulty, int stage);
void startTutorial();
void startReplay(const std::shared_ptr<Replay>& replay);

// The work at full black. Each returns the scene made current, or null when nothing started.
std::shared_ptr<GameScene> runStage(int character, GameDifficulty difficulty, int stage);
std::shared_ptr<GameScene> runTutorial();
std::shared_ptr<GameScene> runReplay(const std::shared_ptr<Replay>& replay);

}  // namespace GameStart
