/*
 * Turns a sheet's JSON frame list into two rectangles per frame key, the visible part and the
 * whole frame, then registers the visible parts on a tile sheet. Both constructors pass their text
 * to read, which fills the two maps side by side under the same key. addTileRect depends on that
 * pairing to move a centre from the whole frame to its part.
 */
#include "engine/Atlas.h"

#include "engine/OakLog.h"
#include "kit/Assets.h"

namespace {
// An absent key and a value of another type, such as the string "12", both give the fallback,
// because get<double> would throw on a string.
double number(const nlohmann::json& frame, const char* key, double missing = 0) {
  auto it = frame.find(key);
  if (it == frame.end() || !it->is_number()) return missing;
  return it->get<double>();
}
}  // namespace

std::string Atlas::frameKey(std::string name) {
  // One pass, like a plain replace-all: pieces joined after removal are not searched again.
  static const std::string ext = ".png";
  std::string out;
  size_t from = 0;
  // For "a.p.pngng" the match at 3 is cut and the search resumes behind it, giving "a.png" rather
  // than "a".
  for (size_t at = name.find(ext); at != std::string::npos; at = name.find(ext, from)) {
    out.append(name, from, at - from);
    from = at + ext.size();
  }
  out.append(name, from, std::string::npos);
  return out;
}

Atlas::Atlas(const std::string& pathName_) : pathName(pathName_) {
  const std::string path = "img/" + pathName + ".json";
  std::string text;
  try {
    text = kit::Assets::getText(path);
  } catch (const std::exception& e) {
    OakLog::log("Error loading frame list " + path + ": " + e.what(), 300, "", nullptr, true);
    json = nlohmann::json::object();
    return;
  }
  read(text, path);
}

Atlas::Atlas(const std::string& pathName_, const std::string& jsonText) : pathName(pathName_) {
  read(jsonText, pathName);
}

void Atlas::read(const std::string& text, const std::string& where) {
  try {
    json = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    OakLog::log("Error loading frame list " + where + ": " + e.what(), 300, "", nullptr, true);
    json = nlohmann::json::object();
    return;
  }
  if (!json.is_object()) return;
  auto frames = json.find("frames");
  if (frames == json.end() || !frames->is_array()) return;
  for (const auto& f : *frames) {
    if (!f.is_object()) continue;
    std::string name;
    if (auto n = f.find("name"); n != f.end() && n->is_string()) name = n->get<std::string>();
    const kit::Rect part{number(f, "x"), number(f, "y"), number(f, "w"), number(f, "h")};
    const double offsetX = number(f, "offsetX"), offsetY = number(f, "offsetY");
    // A missing whole size is the smallest frame that holds the part.
    const double wholeW = number(f, "sourceW", offsetX + part.width);
    const double wholeH = number(f, "sourceH", offsetY + part.height);
    const std::string key = frameKey(name);
    trimmed[key] = part;
    // Steps back from the part to the whole frame's corner: x 100 with offsetX 8 gives 92. A
    // repeated key overwrites both maps, so the last entry wins.
    map[key] = kit::Rect{part.x - offsetX, part.y - offsetY, wholeW, wholeH};
  }
}

int Atlas::addTileRect(const std::string& name, const std::shared_ptr<kit::Tilesheet>& sheet,
                       kit::Point centre) {
  kit::Rect rect;
  if (auto it = trimmed.find(name); it != trimmed.end()) {
    rect = it->second;
    const kit::Rect& whole = map.at(name);
    // The difference is the trim offset, so a centre of 32 with an offset of 8 becomes 24 from the
    // part's own corner.
    centre.x -= rect.x - whole.x;
    centre.y -= rect.y - whole.y;
  }
  int id = sheet->addTileRect(rect, centre);
  tiles[name] = id;
  return id;
}
