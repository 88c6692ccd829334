/*
 * Keeps the stack of on-screen log lines and ages it once a frame. The static calls reach the
 * overlay through instance, and each new line's field becomes a child of that overlay. A stage
 * listener then counts the lines down, removes expired ones and restacks the rest.
 */
#include "engine/OakLog.h"

#include "kit/Stage.h"
#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"

OakLog* OakLog::instance = nullptr;

OakLog::OakLog() {
  instance = this;
  mouseEnabled = false;
  mouseChildren = false;
  kit::Stage& stage = kit::Stage::get();
  stage_ = stage.weak_from_this();
  frameListener_ = stage.addEventListener("enterFrame", [this](kit::Event&) { onEnter(); });
}

OakLog::~OakLog() {
  // A newer overlay may have taken over instance, and it must stay registered.
  if (instance == this) instance = nullptr;
  // A test may have replaced the stage since; only the one we listened on is told.
  if (auto s = stage_.lock())
    if (auto* stage = dynamic_cast<kit::DisplayObject*>(s.get()))
      stage->removeEventListener("enterFrame", frameListener_);
}

void OakLog::log(const std::string& text, int delay, const std::string& id, ZovadaFont* font,
                 bool show) {
  if (!show || !instance) return;
  OakLog& self = *instance;
  if (!id.empty()) {
    for (auto& line : self.logs) {
      // The rewritten line keeps its place in the stack, so no restacking is needed.
      if (line.id == id) {
        line.setText(text, font);
        line.delay = delay;
        return;
      }
    }
  }
  LogMessage line(text, delay, id, font);
  line.field->mouseEnabled = false;
  line.field->mouseChildren = false;
  self.addChild(line.field);
  self.logs.push_back(std::move(line));
  self.place();
}

void OakLog::error(const std::string& text, int delay, const std::string& id) {
  log(text, delay, id, ZovadaFonts::debug_red, true);
}

std::string OakLog::namesLine(const std::string& head, const std::vector<std::string>& names) {
  const std::string more = ", ...";
  std::string out = head;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string next = (i ? ", " : "") + names[i];
    // Room for ", ..." is reserved unless this is the last name, so the suffix still fits when the
    // next name doesn't. The first name goes in whatever its length.
    const size_t after = i + 1 < names.size() ? more.size() : 0;
    if (i > 0 && out.size() + next.size() + after > DEBUG_LINE_CHARS) return out + more;
    out += next;
  }
  return out;
}

void OakLog::onEnter() {
  // Walking backwards keeps the indexes still to visit valid after an erase.
  for (size_t i = logs.size(); i-- > 0;) {
    LogMessage& line = logs[i];
    if (line.delay == -1) continue;
    // A delay of 1 expires on this frame; 0 becomes -1 and from then on is skipped above.
    if (--line.delay == 0) {
      removeChild(line.field.get());
      line.field.reset();
      logs.erase(logs.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  place();
}

// The oldest line sits in the band just above the bottom edge, the newer ones above it.
void OakLog::place() {
  for (size_t i = 0; i < logs.size(); ++i)
    if (logs[i].field) logs[i].field->y = -double(LogMessage::lineHeight) * double(i + 1);
}

std::vector<std::string> OakLog::texts() const {
  std::vector<std::string> out;
  out.reserve(logs.size());
  for (const auto& line : logs) out.push_back(line.text);
  return out;
}
