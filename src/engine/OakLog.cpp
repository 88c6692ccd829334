#include "engine/OakLog.h"

OakLog* OakLog::instance = nullptr;

OakLog::OakLog() {
  instance = this;
  mouseEnabled = false;
  mouseChildren = false;
}

OakLog::~OakLog() {
  if (instance == this) instance = nullptr;
}

void OakLog::log(const std::string& text, int delay, const std::string& id, ZovadaFont* font,
                 bool show) {
  if (!show || !instance) return;
  if (!id.empty()) {
    for (auto& m : instance->logs) {
      if (m.id == id) {
        m.text = text;
        if (font) m.font = font;
        m.delay = delay;
        return;
      }
    }
  }
  instance->logs.push_back({delay, id, text, font});
}

void OakLog::onEnter() {
  for (size_t i = logs.size(); i-- > 0;) {
    if (logs[i].delay == -1) continue;
    if (--logs[i].delay == 0) logs.erase(logs.begin() + static_cast<long>(i));
  }
}

std::vector<std::string> OakLog::texts() const {
  std::vector<std::string> out;
  for (auto& m : logs) out.push_back(m.text);
  return out;
}
