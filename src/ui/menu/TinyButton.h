#pragma once
// A small button with a column index and a selected look: Previous and Next on the replays page,
// one per screen resolution on the options page (the one in use marked selected).
#include <functional>
#include <string>

#include "ui/menu/PictureButton.h"

class TinyButton : public PictureButton {
 public:
  using Callback = std::function<void(TinyButton&)>;

  TinyButton(int ind, int hind, const std::string& text, Callback callback);
  ~TinyButton() override;

  Callback callback;
  bool active = false;
  int hind = 0;

  // Marks the button as selected (or not) and picks its picture again.
  virtual void setActive(bool b);
  void onPress() override;
  void setBackgroundInactive() override;
  void setBackgroundActive() override;
  void mOver(kit::Event& e) override;
};
