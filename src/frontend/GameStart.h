#pragma once
// Starting play from the menus: a stage of a new career, the tutorial, or a saved replay. Each
// start fades to black, loads what it needs, and only then makes a new game scene (with the real
// HUD and overlays) current; a start that cannot load its stage logs why and stays in the menu.
#include <memory>

#include "game/GameUi.h"
#include "settings/GameDifficulty.h"

class GameScene;
class Replay;

namespace GameStart {

// The game's HUD and its three overlays.
GameUi makeUi();
// A game scene with the real HUD and overlays that returns to a new main menu.
std::shared_ptr<GameScene> newGameScene();

// Each fades to black and runs the matching run* there. One start at a time: while a start's
// fade to black runs, every further start is ignored, so a second press (a key and a click, or a
// list row, which ignores nothing during a fade) never starts a second game.
void startStage(int character, GameDifficulty difficulty, int stage);
void startTutorial();
// A listed replay's recording is read first. A replay with nothing recorded is ignored; one that
// cannot be read or whose header cannot be played says why on the log and starts nothing.
void startReplay(const std::shared_ptr<Replay>& replay);
// True from a start until its fade reaches full black.
bool starting();
// Forgets a start whose fade was cut short (a new menu scene calls it: no start is under way then).
void clearStarting();

// The work at full black. Each returns the scene made current, or null when nothing started.
std::shared_ptr<GameScene> runStage(int character, GameDifficulty difficulty, int stage);
std::shared_ptr<GameScene> runTutorial();
std::shared_ptr<GameScene> runReplay(const std::shared_ptr<Replay>& replay);

}  // namespace GameStart
