#pragma once
// How every stage script value is read: lenient about types (a number written as text, a flag
// as a number), with 0, false or no text for what is missing.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace stageread {

using Json = nlohmann::json;

// The value under key, or null when obj is no object or lacks the key.
const Json* field(const Json& obj, std::string_view key);

// Number (fraction cut toward zero, clamped to the int range), true 1, false 0, text the decimal
// integer it begins with; anything else 0.
int toInt(const Json* v);
// Number, true 1, false 0, text the decimal number it begins with; anything else (and anything
// not finite) 0.
double toFloat(const Json* v);
// True when read as Int it is not 0.
bool toBool(const Json* v);
// Text unchanged, numbers, flags, lists and objects as their JSON text (a list or object nested
// too deeply to print reads as "[...]" or "{...}"); missing or null gives no text.
std::optional<std::string> toText(const Json* v);

inline int readInt(const Json& o, std::string_view k) { return toInt(field(o, k)); }
inline double readFloat(const Json& o, std::string_view k) { return toFloat(field(o, k)); }
inline bool readBool(const Json& o, std::string_view k) { return toBool(field(o, k)); }
inline std::optional<std::string> readText(const Json& o, std::string_view k) {
  return toText(field(o, k));
}

// The number a text begins with, by the rules above.
int parseIntPrefix(std::string_view s);
double parseFloatPrefix(std::string_view s);

}  // namespace stageread
