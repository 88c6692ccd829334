#pragma once
// What the in-game overlays share: the dark backdrop laid exactly over the play field, the place
// of their menus, the replay save, the menu after a death or a stage's end, and a token that keeps late timer callbacks off an overlay
// that is gone.
#include <functional>
#include <memory>

#include "kit/Display.h"

class GameScene;
class TextMenu;

namespace overlay {

// A black 560 x 700 plate at alpha 0.7 inside a container whose own alpha starts at 0.
std::shared_ptr<kit::Sprite> makeBackdrop();
// Lays the backdrop over the play field for the current window size and zoom.
void placeBackdrop(kit::Sprite& backdrop);
// x of an unscaled menu 380 pixels wide centred on the play field.
double menuX(const kit::Sprite& backdrop);
// Saves the replay of the running stage. A failure is one red line on the log; the run goes on.
// True when the file was written.
bool saveReplay(GameScene& game);
// Fills the menu shown after a death or a stage's end: Continue and Save replay (neither while a
// replay plays back), then Quit to the main menu.
void fillEndMenu(TextMenu& menu, GameScene& game, std::function<void()> onContinue);

// Held by an overlay; its timers hold a weak copy and do nothing once the overlay is gone.
using Alive = std::shared_ptr<char>;
inline Alive makeAlive() { return std::make_shared<char>(0); }

}  // namespace overlay
