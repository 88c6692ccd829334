#pragma once
// A long, low, left-aligned list row in the small label font: one per saved replay.
#include <functional>
#include <memory>
#include <string>

#include "kit/Display.h"
#include "ui/menu/MenuItem.h"

class ZovadaTextField;

class ListButton : public kit::Sprite, public FocusableMenuItem {
 public:
  using Callback = std::function<void(ListButton&)>;

  ListButton(int ind, const std::string& text, Callback callback);
  ~ListButton() override;

  std::shared_ptr<kit::Sprite> bg;
  std::shared_ptr<ZovadaTextField> zovadaTxt;
  Callback callback;
  int ind = 0;

  void hide() override;
  void show() override;
  void spawnAnim(double delay = 0) override;
  virtual void setText(const std::string& text);
  void focusOn() override;
  void focusOut() override;
  void onPress() override;
  void onIncrease() override {}
  void onDecrease() override {}
  virtual void setBackgroundInactive();
  virtual void setBackgroundActive();
  int getTabIndex() const override { return ind; }
  // Pointer handlers, listened for on the button itself.
  virtual void mOver(kit::Event& e);
  virtual void mOut(kit::Event& e);
  virtual void mClick(kit::Event& e);
  void setTabIndex(int i) override { ind = i; }
};
