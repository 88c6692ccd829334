#pragma once
// What the in-game overlays share: the dark backdrop laid exactly over the play field, the place
// of their menus, showing and driving a menu, the replay save, the menu after a death or a
// stage's end, and a token that keeps late timer callbacks off an overlay that is gone.
#include <memory>

#include "kit/Display.h"
#include "ui/menu/MenuRows.h"

class GameScene;

namespace overlay {

// A black 560 x 700 plate at alpha 0.7 inside a container whose own alpha starts at 0.
std::shared_ptr<kit::Sprite> makeBackdrop();
// Lays the backdrop over the play field for the current window size and zoom.
void placeBackdrop(kit::Sprite& backdrop);
// Places an overlay's menu container: its left edge 190 pixels left of the play field's centre
// line and its top at `y`, both in the designed 940 x 720 layout. On a window smaller than that
// layout the menu shrinks with it (ScreenMeister::getMenuZoom); on larger ones it keeps its size.
void placeMenu(kit::Sprite& menu, const kit::Sprite& backdrop, double y);
// Takes an object off the game layer, when it is on it.
void takeOff(GameScene& game, const std::shared_ptr<kit::DisplayObject>& object);

// Shows a built menu: its buttons fade in one after another and none holds the focus.
void showMenu(kit::Sprite& menu, const MenuRows& rows);
// One frame of keyboard and pad navigation over the rows. The grid is held for the frame, so a
// button that rebuilds or shortens the menu does not pull it away under the navigator.
void work(const MenuRows& rows);

// Saves the replay of the running stage. A failure is one red line on the log; the run goes on.
// True when the file was written.
bool saveReplay(GameScene& game);
// Empties `menu` and fills it with the menu shown after a death or a stage's end: Continue and
// Save replay (neither while a replay plays back), then Quit to the main menu. A saved replay
// takes its row away, Quit keeping its place; a failed save leaves the row to try again.
void fillEndMenu(kit::Sprite& menu, MenuRows& rows, GameScene& game,
                 MenuButton::Callback onContinue);

// Held by an overlay; its timers hold a weak copy and do nothing once the overlay is gone.
using Alive = std::shared_ptr<char>;
inline Alive makeAlive() { return std::make_shared<char>(0); }

}  // namespace overlay
