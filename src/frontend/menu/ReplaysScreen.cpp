#include "frontend/menu/ReplaysScreen.h"

#include "stage/Replay.h"
#include "ui/menu/MenuNavigator.h"

ReplaysScreen::ReplaysScreen(std::shared_ptr<kit::Sprite> container_,
                             MenuButton::Callback backCallback_)
    : backCallback(std::move(backCallback_)), container(std::move(container_)) {}

void ReplaysScreen::update() { MenuNavigator::work(rows.buttons); }

void ReplaysScreen::added() {
  currentOffset = 0;
  createListAtOffset();
}

void ReplaysScreen::removed() {
  if (container) container->removeChildren();
}

void ReplaysScreen::loadReplays() { replays.clear(); }

void ReplaysScreen::createListAtOffset() {}

void ReplaysScreen::goPrevious(TinyButton&) {}

void ReplaysScreen::goNext(TinyButton&) {}

std::shared_ptr<ListButton> ReplaysScreen::addListButton(const std::shared_ptr<Replay>&, int) {
  return nullptr;
}

void ReplaysScreen::playReplay(const std::shared_ptr<Replay>&) {}

std::shared_ptr<MenuButton> ReplaysScreen::addButton(const std::string& text,
                                                     MenuButton::Callback callback, int y) {
  return rows.addButton(*container, text, std::move(callback), y);
}

std::shared_ptr<TinyButton> ReplaysScreen::addButtonSmall(int, int, const std::string&,
                                                          TinyButton::Callback, int, int) {
  return nullptr;
}
