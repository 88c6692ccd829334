#pragma once
// The row of every page and overlay: a plain button (centred caption, a callback on press) or a
// slider row (caption on the left, a 100-pixel value bar on the right, stepped by holding left or
// right, or set by dragging the mouse over it).
#include <functional>
#include <memory>
#include <string>

#include "kit/Display.h"
#include "ui/menu/MenuItem.h"

class ZovadaTextField;

class MenuButton : public kit::Sprite, public FocusableMenuItem {
 public:
  using Callback = std::function<void(MenuButton&)>;
  using SetCallback = std::function<void(MenuButton&, int)>;
  static constexpr int SLIDER_X_OFFSET = 285;

  MenuButton(int ind, const std::string& text, Callback callback, bool slider = false,
             Callback increaseCallback = nullptr, Callback decreaseCallback = nullptr,
             SetCallback setSliderCallback = nullptr);
  ~MenuButton() override;

  std::shared_ptr<kit::Sprite> bg;
  std::shared_ptr<kit::Sprite> sliderG;
  std::shared_ptr<ZovadaTextField> zovadaTxt;
  Callback callback, increaseCallback, decreaseCallback;
  SetCallback setSliderCallback;
  bool slider = false;
  int ind = 0;
  bool dragged = false;
  int previousSliderVal = 0;

  void hide() override;
  void show() override;
  virtual void drawSlider(int value);
  void spawnAnim(double delay = 0) override;
  virtual void setText(const std::string& text);
  void focusOn() override;
  void focusOut() override;
  void onPress() override;
  void onIncrease() override;
  void onDecrease() override;
  virtual void setBackgroundInactive();
  virtual void setBackgroundActive();
  int getTabIndex() const override { return ind; }
  void setTabIndex(int i) override { ind = i; }
  // The value a drag at x (pixels from the row's left edge) sets: 0 up to 285, 100 from 385.
  static int sliderValueAt(int x);
  virtual void dragSlider(int x);
  // Pointer handlers, listened for on the button itself (the drag ones on slider rows only).
  virtual void mOver(kit::Event& e);
  virtual void mOut(kit::Event& e);
  virtual void mClick(kit::Event& e);
  virtual void mDown(kit::Event& e);
  virtual void mUp(kit::Event& e);
  virtual void mMove(kit::Event& e);

 private:
  void listen();
  bool interactive() const;
};
