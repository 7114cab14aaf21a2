/*
 * Parses a one-line recipe such as "disc: 12, soft, fill=#ff8000" into a painter name, positional
 * items and name=value pairs, then answers typed lookups on the result. Parsing checks only the
 * structure and keeps every value as text. Numbers and colours are converted on lookup, so a
 * malformed one throws only when it is asked for.
 */
#include "atlasgen/Recipe.h"

#include <charconv>
#include <stdexcept>

namespace tools::atlasgen {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

// The view points into this Recipe's own string, or at the caller's fallback, so it must not
// outlive either.
std::string_view Recipe::arg(std::size_t index, std::string_view fallback) const {
  return index < positional.size() ? std::string_view(positional[index]) : fallback;
}

bool Recipe::flag(std::string_view word) const {
  for (const auto& item : positional) {
    if (item == word) return true;
  }
  return false;
}

std::string_view Recipe::text(std::string_view key, std::string_view fallback) const {
  for (const auto& [name, value] : named) {
    // The first match wins, so in "a=1, a=2" the second value is never seen.
    if (name == key) return value;
  }
  return fallback;
}

double Recipe::number(std::string_view key, double fallback) const {
  for (const auto& [name, value] : named) {
    if (name != key) continue;
    double result = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    // Requiring the parse to reach the end rejects trailing text: "1.5px" stops at "p" and throws.
    if (error != std::errc() || end != value.data() + value.size()) {
      throw std::invalid_argument("\"" + name + "\" is not a number: \"" + value + "\"");
    }
    return result;
  }
  return fallback;
}

unsigned Recipe::colour(std::string_view key, unsigned fallback) const {
  for (const auto& [name, value] : named) {
    if (name != key) continue;
    unsigned result = 0;
    const char* begin = value.data() + 1;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(begin, end, result, 16);
    // Exactly "#" and six hex digits pass, so "#ff8000" gives 0xff8000 while "#f80" throws.
    if (value.size() != 7 || value[0] != '#' || error != std::errc() || stop != end) {
      throw std::invalid_argument("\"" + name + "\" is not a colour: \"" + value + "\"");
    }
    return result;
  }
  return fallback;
}

Recipe parseRecipe(std::string_view text) {
  text = trimmed(text);
  Recipe recipe;
  const auto colon = text.find(':');
  // Without a colon, find gives npos and substr takes the whole text as the name.
  recipe.painter = std::string(trimmed(text.substr(0, colon)));
  if (recipe.painter.empty())
    throw std::invalid_argument("empty painter name in \"" + std::string(text) + "\"");
  for (char c : recipe.painter) {
    if (c == ' ' || c == ',' || c == '=') {
      throw std::invalid_argument("bad painter name \"" + recipe.painter + "\"");
    }
  }
  if (colon == std::string_view::npos) return recipe;
  std::string_view rest = text.substr(colon + 1);
  while (true) {
    const auto comma = rest.find(',');
    const std::string_view item = trimmed(rest.substr(0, comma));
    // This also rejects "disc:" and a trailing comma, since each leaves an empty last item.
    if (item.empty()) throw std::invalid_argument("empty item in \"" + std::string(text) + "\"");
    const auto equals = item.find('=');
    if (equals == std::string_view::npos) {
      recipe.positional.emplace_back(item);
    } else {
      const std::string_view key = trimmed(item.substr(0, equals));
      if (key.empty()) throw std::invalid_argument("empty name in \"" + std::string(text) + "\"");
      // Only the first "=" splits, so "a=b=c" stores "b=c"; an empty value is accepted.
      recipe.named.emplace_back(std::string(key), std::string(trimmed(item.substr(equals + 1))));
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return recipe;
}

}  // namespace tools::atlasgen
