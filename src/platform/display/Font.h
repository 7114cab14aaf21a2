#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::display {

// A font file registered under its family name; text fields whose format
// names the family are drawn with that file.
class Font {
 public:
  Font(std::string fontName, std::string path) : m_fontName(std::move(fontName)), m_path(std::move(path)) {}

  const std::string& fontName() const { return m_fontName; }
  const std::string& path() const { return m_path; }

  // Registering a family again replaces its file.
  static void registerFont(const Font& font);
  static std::optional<std::string> pathOf(const std::string& fontName);
  // The file that draws the family's figures (0 to 9) instead of its own,
  // registered as the family "<fontName> Figures"; none draws them itself.
  static std::optional<std::string> figuresPathOf(const std::string& fontName);
  static constexpr const char* FIGURES_SUFFIX = " Figures";
  static std::vector<Font> enumerateFonts();

 private:
  std::string m_fontName;
  std::string m_path;
};

}  // namespace platform::display
