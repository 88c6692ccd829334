#pragma once
// The row of every page and overlay: a plain button (centred caption, a callback on press) or a
// slider row (caption on the left, a 100-pixel value bar on the right, stepped by holding left or
// right, or set by dragging the mouse over it). A slider row tells its page once when a change of
// its value is over, so the page can keep the value without writing on every step.
#include <functional>
#include <memory>
#include <string>

#include "ui/menu/PictureButton.h"

class MenuButton : public PictureButton {
 public:
  using Callback = std::function<void(MenuButton&)>;
  using SetCallback = std::function<void(MenuButton&, int)>;
  static constexpr int SLIDER_X_OFFSET = 285;

  MenuButton(int ind, const std::string& text, Callback callback, bool slider = false,
             Callback increaseCallback = nullptr, Callback decreaseCallback = nullptr,
             SetCallback setSliderCallback = nullptr);
  ~MenuButton() override;

  std::shared_ptr<kit::Sprite> sliderG;
  Callback callback, increaseCallback, decreaseCallback;
  SetCallback setSliderCallback;
  // Run once when a change ends: the held side let go, the drag or the click on the track over,
  // or the row hidden mid-change.
  Callback changeEndCallback;
  bool slider = false;
  bool dragged = false;
  // The value moved since the last end of a change.
  bool changing = false;
  int previousSliderVal = 0;

  // A row hides whole, the slider bar with it.
  void hide() override;
  void show() override;
  virtual void drawSlider(int value);
  void spawnAnim(double delay = 0) override;
  void focusOn() override;
  void focusOut() override;
  void onPress() override;
  void onIncrease() override;
  void onDecrease() override;
  // Runs changeEndCallback if the value moved since the last time.
  void onAdjustEnd() override;
  void setBackgroundInactive() override;
  void setBackgroundActive() override;
  // The value a drag at x (pixels from the row's left edge) sets: 0 up to 285, 100 from 385.
  static int sliderValueAt(int x);
  virtual void dragSlider(int x);
  // Leaving the row also ends a drag.
  void mOut(kit::Event& e) override;
  // The drag handlers, listened for on slider rows only.
  virtual void mDown(kit::Event& e);
  virtual void mUp(kit::Event& e);
  virtual void mMove(kit::Event& e);

 protected:
  // Focus and press also wait for a screen transition to end.
  bool interactive() const override;
};
