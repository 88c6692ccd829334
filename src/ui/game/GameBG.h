#pragma once
// The picture that frames the play field during a stage: wide and opaque, with a window of
// exactly the field's size through which the game shows. The game scene puts it above the field
// and sets its scale and x; its only child is the picture.
#include <memory>

#include "kit/Display.h"

class GameBG : public kit::Sprite {
 public:
  // Between the left edge of the designed 940 x 720 layout and the play field.
  static constexpr int PADDING = 40;
  // Picture that reaches left of the designed layout.
  static constexpr int MARGIN = 150;

  static constexpr const char* PICTURE = "img/gamebg.png";
  // The picture is drawn at twice the size it is shown: 2560 x 1440 at scale 0.5.
  static constexpr double PICTURE_SCALE = 0.5;
  static constexpr int PICTURE_WIDTH = 2560, PICTURE_HEIGHT = 1440;
  // The window over the field, in logical pixels of the scaled picture: 560 x 700 at (190, 10).
  static constexpr int WINDOW_X = MARGIN + PADDING, WINDOW_Y = 10;
  static constexpr int WINDOW_WIDTH = 560, WINDOW_HEIGHT = 700;

  GameBG();

  std::shared_ptr<kit::Bitmap> picture;
};
