/*
 * Turns JSON values of loose type into ints, floats, flags and text. field looks a key up and
 * gives null when there is nothing, and the converters take that null as 0, false or no text, so
 * the two chain without a check between them. Text goes through the prefix parsers, which read the
 * leading number and ignore what follows it.
 */
#include "stage/StageReading.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace stageread {

namespace {

// NaN has to go first, since both comparisons below are false for it and casting it to int is
// undefined. 2.9 gives 2 and -2.9 gives -2.
int clampToInt(double d) {
  if (std::isnan(d)) return 0;
  d = std::trunc(d);
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(d);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Printing a list or object recurses once per level: a value nested deeper than this would
// overflow the stack, so it is not printed.
constexpr int MAX_PRINTED_DEPTH = 64;

// Plain values use up no level, so with a limit of 64 a nest of 64 lists passes and a 65th fails.
// The walk itself stops at the limit, which bounds its own recursion.
bool nestedAtMost(const Json& v, int levels) {
  if (!v.is_structured()) return true;
  if (levels == 0) return false;
  for (const Json& child : v)
    if (!nestedAtMost(child, levels - 1)) return false;
  return true;
}

size_t skipSpace(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  return i;
}

}  // namespace

// The pointer refers into obj, so it must not outlive obj.
const Json* field(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

int parseIntPrefix(std::string_view s) {
  size_t i = skipSpace(s);
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  long long value = 0;
  bool any = false;
  for (; i < s.size() && isDigit(s[i]); ++i) {
    any = true;
    // Digits past this bound are still consumed but no longer added, so value stays below
    // 21474836480 and cannot overflow; "99999999999" ends up as INT_MAX.
    if (value < static_cast<long long>(INT_MAX) + 1) value = value * 10 + (s[i] - '0');
  }
  if (!any) return 0;
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double parseFloatPrefix(std::string_view s) {
  size_t i = skipSpace(s);
  // Rebuilt in the form from_chars takes: no plus sign, a digit before the point.
  std::string text;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') text.push_back('-');
    ++i;
  }
  size_t digits = 0;
  if (i < s.size() && s[i] == '.') text.push_back('0');
  while (i < s.size() && isDigit(s[i])) text.push_back(s[i++]), ++digits;
  if (i < s.size() && s[i] == '.') {
    text.push_back(s[i++]);
    while (i < s.size() && isDigit(s[i])) text.push_back(s[i++]), ++digits;
  }
  // The 0 put before a bare point is not counted, so "." gives 0 here, while "-.5" goes on as
  // "-0.5".
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    // An exponent counts only with a digit in it: "2e" reads as 2, "1e+3" as 1000.
    if (j < s.size() && isDigit(s[j])) {
      text.push_back('e');
      if (s[i + 1] == '-') text.push_back('-');
      while (j < s.size() && isDigit(s[j])) text.push_back(s[j++]);
    }
  }
  double value = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number outside the double range, such as "1e999", reads as 0.
  if (res.ec != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

int toInt(const Json* v) {
  if (!v) return 0;
  switch (v->type()) {
    case Json::value_t::number_integer: {
      const auto n = v->get<std::int64_t>();
      return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
    }
    case Json::value_t::number_unsigned: {
      const auto n = v->get<std::uint64_t>();
      return n > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
    }
    case Json::value_t::number_float: return clampToInt(v->get<double>());
    case Json::value_t::boolean: return v->get<bool>() ? 1 : 0;
    case Json::value_t::string: return parseIntPrefix(v->get_ref<const std::string&>());
    default: return 0;
  }
}

double toFloat(const Json* v) {
  if (!v) return 0;
  switch (v->type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: {
      const double d = v->get<double>();
      return std::isfinite(d) ? d : 0;
    }
    case Json::value_t::boolean: return v->get<bool>() ? 1 : 0;
    case Json::value_t::string: return parseFloatPrefix(v->get_ref<const std::string&>());
    default: return 0;
  }
}

// Goes through toInt, so 0.5 and the text "true" are both false.
bool toBool(const Json* v) { return toInt(v) != 0; }

std::optional<std::string> toText(const Json* v) {
  if (!v || v->is_null()) return std::nullopt;
  if (v->is_string()) return v->get<std::string>();
  if (v->is_boolean()) return v->get<bool>() ? "true" : "false";
  if (v->is_number_float()) {
    // Fractions such as 2.5, and whole numbers from 1e15 up, fall through to the JSON printer.
    const double d = v->get<double>();
    // Whole numbers read as the integer they are ("2", not "2.0").
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
      return std::to_string(static_cast<long long>(d));
  }
  if (!nestedAtMost(*v, MAX_PRINTED_DEPTH)) return std::string(v->is_array() ? "[...]" : "{...}");
  return v->dump();
}

}  // namespace stageread
