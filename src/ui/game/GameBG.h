#pragma once
// The picture that frames the play field during a stage: wide and opaque, with a window of
// exactly the field's size through which the game shows. The game scene puts it above the field
// and sets its scale and x. Only the frame round the window is drawn, as four pieces of the one
// picture: the window itself would add nothing but work.
#include <memory>
#include <vector>

#include "kit/Display.h"

class GameBG : public kit::Sprite {
 public:
  // Between the left edge of the designed 940 x 720 layout and the play field.
  static constexpr int PADDING = 40;
  // Picture that reaches left of the designed layout.
  static constexpr int MARGIN = 150;

  static constexpr const char* PICTURE = "img/gamebg.png";
  // The picture is shipped at the size it is shown in the designed layout.
  static constexpr int PICTURE_WIDTH = 1280, PICTURE_HEIGHT = 720;
  // The window over the field, in pixels of the picture: 560 x 700 at (190, 10).
  static constexpr int WINDOW_X = MARGIN + PADDING, WINDOW_Y = 10;
  static constexpr int WINDOW_WIDTH = 560, WINDOW_HEIGHT = 700;

  GameBG();

  std::shared_ptr<kit::BitmapData> picture;
  // The frame's pieces, top, bottom, left and right of the window: each shows the picture through
  // its clip rectangle.
  std::vector<std::shared_ptr<kit::Bitmap>> pieces;
};
