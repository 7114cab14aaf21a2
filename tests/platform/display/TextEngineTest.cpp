#include "platform/display/TextEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Font.h"

namespace platform::display {
namespace {

// The game's own Latin font (the one its texts use), from the build's
// dependencies: it has no Chinese, Japanese or Korean letters.
constexpr const char* LATIN_FONT = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";

class TtfEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    TextEngine::install(nullptr);
    Font::registerFont(Font("Engine Test Sans", LATIN_FONT));
    style.font = "Engine Test Sans";
    style.size = 24;
    style.color = 0x000000;
  }
  std::shared_ptr<BitmapData> draw(const std::string& text) {
    return TextEngine::current().renderRun(text, style, 1.0);
  }
  // The pixels a letter sets, as a count and as the picture itself.
  static int inked(const BitmapData& picture) {
    int count = 0;
    for (const std::uint32_t argb : picture.pixels()) count += (argb >> 24) > 128 ? 1 : 0;
    return count;
  }
  TextStyle style;
};

// A folder in Chinese in a message: each letter is drawn as itself with a
// font that has it (Debian's fallback font, or another the system has),
// never as the font's box for a missing letter, which looks the same for
// every letter.
TEST_F(TtfEngine, LettersTheFontLacksAreDrawnWithAFontThatHasThem) {
  const std::vector<std::string> letters = {"存", "档", "夹", "ü"};
  std::vector<std::vector<std::uint32_t>> drawn;
  for (const std::string& letter : letters) {
    const auto picture = draw(letter);
    ASSERT_NE(picture, nullptr) << letter;
    EXPECT_GT(inked(*picture), 20) << letter;
    EXPECT_GT(TextEngine::current().measure(letter, style).width, 8) << letter;
    drawn.push_back(picture->pixels());
  }
  for (std::size_t a = 0; a < drawn.size(); ++a)
    for (std::size_t b = a + 1; b < drawn.size(); ++b)
      EXPECT_NE(drawn[a], drawn[b]) << letters[a] << " and " << letters[b] << " look the same";

  // Mixed with Latin letters, on one baseline, as wide as its parts.
  const auto mixed = draw("Ab存档");
  ASSERT_NE(mixed, nullptr);
  const double parts =
      TextEngine::current().measure("Ab", style).width + TextEngine::current().measure("存档", style).width;
  EXPECT_NEAR(TextEngine::current().measure("Ab存档", style).width, parts, 1.0);
  EXPECT_NEAR(mixed->width(), parts, 4.0);
  EXPECT_GE(inked(*mixed), inked(*draw("Ab")) + inked(*draw("存档")) - 10);
  // A letter no font has, and bytes that are no UTF-8, still draw the rest.
  EXPECT_NE(draw("A\xF4\x8F\xBF\xBD"
                 "B"),
            nullptr);
  EXPECT_NE(draw("A\xE5\xAD"
                 "B"),
            nullptr);
}

}  // namespace
}  // namespace platform::display
