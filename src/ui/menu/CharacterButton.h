#pragma once
// The large picture panel of the character page: the pilot's picture, shrunk and dimmed until
// focused, grows to full size while an information card fades in beside it.
#include <functional>
#include <memory>
#include <string>

#include "kit/Display.h"
#include "ui/menu/MenuItem.h"

class ZovadaTextField;

class CharacterButton : public kit::Sprite, public FocusableMenuItem {
 public:
  using Callback = std::function<void(CharacterButton&)>;
  static constexpr double BG_SCALE = 0.8;
  static constexpr double BG_ANIM_LENGTH = 1;

  CharacterButton(int ind, int hind, const std::string& text,
                  std::shared_ptr<kit::BitmapData> picture, std::shared_ptr<kit::BitmapData> infoPicture,
                  kit::Point infoPosition, Callback callback);
  ~CharacterButton() override;

  std::shared_ptr<kit::Sprite> bg, backLayer, info;
  std::shared_ptr<ZovadaTextField> zovadaTxt;
  Callback callback;
  int ind = 0, hind = 0;

  void hide() override;
  void show() override;
  void spawnAnim(double delay = 0) override { (void)delay; }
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
