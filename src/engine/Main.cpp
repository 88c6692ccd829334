#include "engine/Main.h"

#include "engine/Scene.h"

Main* Main::i = nullptr;
Main::Main() = default;
Main::~Main() = default;
void Main::main() {}
void Main::resetAll() {}
