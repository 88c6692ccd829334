/*
 * Keeps the rows and the container of a menu page in step: a page calls restart() first, adds its
 * rows, and update() then runs the navigator over that grid.
 */
#include "frontend/menu/MenuPage.h"

#include <utility>

#include "ui/menu/MenuNavigator.h"

MenuPage::MenuPage(std::shared_ptr<kit::Sprite> container_, MenuButton::Callback backCallback_)
    : backCallback(std::move(backCallback_)), container(std::move(container_)) {}

void MenuPage::update() { MenuNavigator::work(rows.buttons); }

// The rows keep their items until the next restart().
void MenuPage::removed() {
  if (container) container->removeChildren();
}

void MenuPage::restart(int firstOffsetY, int rowInterval) {
  rows.reset(firstOffsetY, rowInterval);
  if (container) container->removeChildren();
}

// Unlike restart(), this needs a container.
std::shared_ptr<MenuButton> MenuPage::addButton(const std::string& text,
                                                MenuButton::Callback callback, int y) {
  return rows.addButton(*container, text, std::move(callback), y);
}

void MenuPage::addTitleRow(const std::string& text, ZovadaFont* font) {
  rows.addTitleRow(*container, text, font);
}
