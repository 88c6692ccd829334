#pragma once
// The large picture panel of the character page: the pilot's picture, shrunk and dimmed until
// focused, grows to full size while an information card fades in beside it.
#include <functional>
#include <memory>
#include <string>

#include "ui/menu/PictureButton.h"

class CharacterButton : public PictureButton {
 public:
  using Callback = std::function<void(CharacterButton&)>;
  static constexpr double BG_SCALE = 0.8;
  static constexpr double BG_ANIM_LENGTH = 1;

  CharacterButton(int ind, int hind, const std::string& text,
                  std::shared_ptr<kit::BitmapData> picture, std::shared_ptr<kit::BitmapData> infoPicture,
                  kit::Point infoPosition, Callback callback);
  ~CharacterButton() override;

  std::shared_ptr<kit::Sprite> backLayer, info;
  Callback callback;
  int hind = 0;

  // hide and show leave the pointer area and the information card as they are: a hidden panel
  // still reacts.
  void spawnAnim(double delay = 0) override { (void)delay; }
  void onPress() override;
  void setBackgroundInactive() override;
  void setBackgroundActive() override;
  void mOver(kit::Event& e) override;
};
