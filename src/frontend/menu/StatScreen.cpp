#include "frontend/menu/StatScreen.h"

#include "ui/menu/MenuNavigator.h"

StatScreen::StatScreen(std::shared_ptr<kit::Sprite> container_, MenuButton::Callback backCallback_)
    : backCallback(std::move(backCallback_)), container(std::move(container_)) {}

void StatScreen::update() { MenuNavigator::work(rows.buttons); }

void StatScreen::removed() {
  if (container) container->removeChildren();
}

void StatScreen::loadStats() {}

std::shared_ptr<MenuButton> StatScreen::addButton(const std::string& text,
                                                  MenuButton::Callback callback, int y) {
  return rows.addButton(*container, text, std::move(callback), y);
}

void StatScreen::addScoreRow(const std::string&, const std::string&, ZovadaFont*) {}

void StatScreen::addTitleRow(const std::string&, ZovadaFont*) {}
