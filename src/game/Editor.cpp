#include "game/Editor.h"

#include "engine/OakLog.h"
#include "kit/Error.h"
#include "kit/Files.h"
#include "stage/GameDataMeister.h"

void Editor::loadData() {
  OakLog::log("Reloading level.", 180, "", nullptr, true);
  try {
    // Every file is read before any is parsed, so a missing one changes nothing.
    const std::string attacks = kit::Files::readText(prefix + "attacks.json");
    const std::string bullets = kit::Files::readText(prefix + "bullets.json");
    const std::string enemies = kit::Files::readText(prefix + "enemies.json");
    const std::string patterns = kit::Files::readText(prefix + "patterns.json");
    const std::string sequence = kit::Files::readText(prefix + "sequence.json");
    // Bullet kinds before the enemy kinds and attacks that name them, every kind before the
    // sequence that uses it.
    GameDataMeister::loadBullets(bullets);
    GameDataMeister::loadEnemies(enemies);
    GameDataMeister::loadAttacks(attacks);
    GameDataMeister::loadPatterns(patterns);
    GameDataMeister::loadSequence(sequence);
  } catch (const kit::KitError& e) {
    OakLog::error(std::string("Error loading level: ") + e.what(), 600);
  }
}
