#pragma once
// Development aid for writing stage scripts: reads a stage's five data files from a folder on
// disk instead of the embedded assets and builds a fresh level from them, so the game scene can
// restart the stage from the edited files without rebuilding the program.
#include <string>

class Editor {
 public:
  // The folder holding the five files, relative to the working directory; the file names are
  // appended directly.
  static inline std::string prefix = "../../../../data/";

  virtual ~Editor() = default;
  // Reloads the stage data into the loader's stores and leaves a new level in
  // GameDataMeister::level. A file that cannot be read stops the load before anything is parsed
  // and keeps the level loaded before.
  virtual void loadData();
};
