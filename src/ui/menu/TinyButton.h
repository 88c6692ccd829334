#pragma once
// A small button with a column index and a selected look: Previous and Next on the replays page,
// one per screen resolution on the options page (the one in use marked selected).
#include <functional>
#include <memory>
#include <string>

#include "kit/Display.h"
#include "ui/menu/MenuItem.h"

class ZovadaTextField;

class TinyButton : public kit::Sprite, public FocusableMenuItem {
 public:
  using Callback = std::function<void(TinyButton&)>;

  TinyButton(int ind, int hind, const std::string& text, Callback callback);
  ~TinyButton() override;

  std::shared_ptr<kit::Sprite> bg;
  std::shared_ptr<ZovadaTextField> zovadaTxt;
  Callback callback;
  bool active = false;
  int ind = 0, hind = 0;

  void hide() override;
  void show() override;
  void spawnAnim(double delay = 0) override;
  virtual void setText(const std::string& text);
  void focusOn() override;
  void focusOut() override;
  // Marks the button as selected (or not) and picks its picture again.
  virtual void setActive(bool b);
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
