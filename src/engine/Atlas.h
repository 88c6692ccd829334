#pragma once
// The frame list of one sheet image: named rectangles read from "img/<name>.json", registered on
// a tile sheet by name.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "kit/Display.h"

class Atlas {
 public:
  // Reads and parses "img/" + pathName + ".json". A missing or broken list leaves the atlas
  // empty (and says so on the log); the shipped lists are checked by the asset tests.
  explicit Atlas(const std::string& pathName);
  // The same from a description already in hand (no asset lookup).
  Atlas(const std::string& pathName, const std::string& jsonText);
  virtual ~Atlas() = default;

  std::string pathName;
  nlohmann::json json;
  // Frame key (the frame's name with every ".png" removed) -> rectangle in the sheet image.
  std::map<std::string, kit::Rect> map;
  // Frame key -> tile id, one entry per addTileRect call.
  std::map<std::string, int> tiles;

  // Registers the named frame on the sheet with the given centre (pixels from the frame's top
  // left) and returns the new id. A name the list lacks registers an empty rectangle, so the ids
  // of the frames after it stay where the registry expects them.
  virtual int addTileRect(const std::string& name, const std::shared_ptr<kit::Tilesheet>& sheet,
                          kit::Point centre);

  // The frame key of a file name: every ".png" removed.
  static std::string frameKey(std::string name);

 private:
  void read(const std::string& text, const std::string& where);
};
