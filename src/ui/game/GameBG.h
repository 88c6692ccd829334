#pragma once
// The picture that frames the play field during a stage: wide and opaque, with a window of
// exactly the field's size through which the game shows. The game scene puts it above the field
// and sets its scale and x. Only the frame round the window is shipped and drawn, as four pieces
// (above, below, left and right of the window): the window itself would add nothing but memory
// and work.
//
// The frame is shipped in three sizes. It shows the smallest that puts a texel on every window
// pixel at the scale it is drawn (zoom, and a fixed resolution's stretch), so it is sharp up to
// zoom 2 and holds no more memory than that takes; a new scale takes effect at the next frame.
#include <array>
#include <memory>
#include <string>

#include "kit/Display.h"

class GameBG : public kit::Sprite {
 public:
  // Between the left edge of the designed 940 x 720 layout and the play field.
  static constexpr int PADDING = 40;
  // Picture that reaches left of the designed layout.
  static constexpr int MARGIN = 150;

  // The picture's size in the designed layout, and the window over the field in its pixels:
  // 560 x 700 at (190, 10).
  static constexpr int PICTURE_WIDTH = 1280, PICTURE_HEIGHT = 720;
  static constexpr int WINDOW_X = MARGIN + PADDING, WINDOW_Y = 10;
  static constexpr int WINDOW_WIDTH = 560, WINDOW_HEIGHT = 700;

  // The sizes the frame is shipped in, in percent of the layout's: at 100 % each texel is the
  // mean of 2 x 2 pixels of a drawing at twice the size, as the frame has always looked at zoom 1.
  static constexpr std::array<int, 3> DETAILS = {100, 150, 200};

  struct Piece {
    const char* name;
    int x, y, width, height;  // where it lies, in the layout's pixels of the picture
  };
  static constexpr std::array<Piece, 4> PIECES = {{
      {"top", 0, 0, PICTURE_WIDTH, WINDOW_Y},
      {"bottom", 0, WINDOW_Y + WINDOW_HEIGHT, PICTURE_WIDTH,
       PICTURE_HEIGHT - WINDOW_Y - WINDOW_HEIGHT},
      {"left", 0, WINDOW_Y, WINDOW_X, WINDOW_HEIGHT},
      {"right", WINDOW_X + WINDOW_WIDTH, WINDOW_Y, PICTURE_WIDTH - WINDOW_X - WINDOW_WIDTH,
       WINDOW_HEIGHT},
  }};
  // "img/gamebg_150_left.png" and the like.
  static std::string piecePath(int detail, const Piece& piece);
  // The detail for a frame drawn at `scale` window pixels per pixel of the layout.
  static int detailFor(double scale);

  // Shows the detail for the scale the game layer is drawn at now.
  GameBG();
  ~GameBG() override;

  // Shows the frame in the detail for `scale`; the pictures of the detail it leaves go from the
  // picture cache, so they leave memory and the GPU once nothing shows them.
  void showAt(double scale);
  int detail() const { return detail_; }

  // The pieces' bitmaps, in the order of PIECES.
  std::array<std::shared_ptr<kit::Bitmap>, PIECES.size()> pieces;

 private:
  // The pictures of the detail shown leave the picture cache.
  void releasePictures() const;

  int detail_ = 0;
  std::weak_ptr<kit::Tweenable> stage_;
  int frameListener_ = 0;
};
