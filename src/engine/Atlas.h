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
  // Frame key (the frame's name with every ".png" removed) -> the whole frame's rectangle in the
  // sheet image, as it was drawn: its size is the frame's size, which centres and layouts go by.
  // Its clear margins may lie over other frames' space when a packer put them close.
  std::map<std::string, kit::Rect> map;
  // Frame key -> the part of the frame that holds its visible texels: the rectangle the list
  // gives as "x", "y", "w", "h". A trimmed frame also gives where that part lies in the whole
  // frame ("offsetX", "offsetY") and the whole frame's size ("sourceW", "sourceH"); without them
  // the part is the whole frame.
  std::map<std::string, kit::Rect> trimmed;
  // Frame key -> tile id, one entry per addTileRect call.
  std::map<std::string, int> tiles;

  // Registers the named frame on the sheet with the given centre (pixels from the whole frame's
  // top left) and returns the new id. Only the trimmed part goes on the sheet, its centre moved
  // to match, so the sprite lands where the whole frame would and shades no clear texels. A name
  // the list lacks registers an empty rectangle, so the ids of the frames after it stay where the
  // registry expects them.
  virtual int addTileRect(const std::string& name, const std::shared_ptr<kit::Tilesheet>& sheet,
                          kit::Point centre);

  // The frame key of a file name: every ".png" removed.
  static std::string frameKey(std::string name);

 private:
  void read(const std::string& text, const std::string& where);
};
