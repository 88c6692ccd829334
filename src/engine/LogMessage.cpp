/*
 * Builds a log line with its text field, and changes both together so the stored text matches the
 * displayed one.
 */
#include "engine/LogMessage.h"

#include "text/ZovadaFonts.h"
#include "text/ZovadaTextField.h"

LogMessage::LogMessage(const std::string& text_, int delay_, const std::string& id_, ZovadaFont* font_)
    : delay(delay_), id(id_), text(text_), font(font_ ? font_ : ZovadaFonts::debug_white) {
  // Made in the body, once font holds its fallback.
  field = std::make_shared<ZovadaTextField>(debugWidth, lineHeight, font);
  field->setText(text);
}

void LogMessage::setText(const std::string& text_, ZovadaFont* font_) {
  if (font_) {
    font = font_;
    field->setFont(font);
  }
  text = text_;
  field->setText(text);
}
