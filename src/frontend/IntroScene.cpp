#include "frontend/IntroScene.h"
void IntroScene::added() {}
void IntroScene::removed() { Scene::removed(); }
void IntroScene::update() { Scene::update(); }
void IntroScene::resized() { Scene::resized(); }
void IntroScene::incrementAssetsCount() { ++started; }
void IntroScene::incrementProgress() { ++completed; initProgress(completed, started); }
void IntroScene::initProgress(int, int) {}
