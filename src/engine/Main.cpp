#include "engine/Main.h"
void Main::main() {}
