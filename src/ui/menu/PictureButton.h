#pragma once
// What the button kinds share: a picture layer under a caption, the picture swap on focus, the
// caption's focus pulse, and the pointer wiring (over focuses, out unfocuses, click presses).
// The kinds name their pictures and callbacks and keep their own small rules.
#include <functional>
#include <memory>
#include <string>

#include "kit/Display.h"
#include "ui/menu/MenuItem.h"

class ZovadaFont;
class ZovadaTextField;

class PictureButton : public kit::Sprite, public FocusableMenuItem {
 public:
  ~PictureButton() override;

  std::shared_ptr<kit::Sprite> bg;
  std::shared_ptr<ZovadaTextField> zovadaTxt;
  int ind = 0;

  // Hides or shows the picture and the caption; the button itself stays on its page.
  void hide() override;
  void show() override;
  void spawnAnim(double delay = 0) override;
  virtual void setText(const std::string& text);
  void focusOn() override;
  void focusOut() override;
  void onIncrease() override {}
  void onDecrease() override {}
  virtual void setBackgroundInactive() = 0;
  virtual void setBackgroundActive() = 0;
  int getTabIndex() const override { return ind; }
  void setTabIndex(int i) override { ind = i; }
  // Pointer handlers, listened for on the button itself.
  virtual void mOver(kit::Event& e);
  virtual void mOut(kit::Event& e);
  virtual void mClick(kit::Event& e);

 protected:
  // pulse: whether the caption pulses while focused.
  PictureButton(int ind, bool pulse);
  // The caption box at (x, y), kept from the pointer so the pointer reaches the button below it.
  void addCaption(int width, int height, ZovadaFont* font, int align, double x, double y,
                  const std::string& text);
  // Listens for the pointer going over, out and clicking.
  void listenForPointer();
  // Whether focus and press are taken now.
  virtual bool interactive() const;
  // A press: the click sound, then the kind's callback with the button as its own kind.
  template <class Self>
  void press(const std::function<void(Self&)>& callback) {
    if (!callback || !interactive()) return;
    auto keep = weak_from_this().lock();  // the callback may take the button off its page
    playClick();
    auto cb = callback;
    cb(static_cast<Self&>(*this));
  }

 private:
  static void playClick();
  bool pulse_;
};
