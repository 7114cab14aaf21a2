// What the campaign's whole outcome table shows: its chart and the targets
// that the players' strengths and the economy's tension must meet.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/DataManager.h"
#include "autoplay/Autoplay.h"
#include "platform/display/BitmapData.h"

namespace autoplay {

namespace {

// ---- the chart's lettering: a 3 x 5 pixel font ------------------------------

// Five rows of three pixels each, the leftmost pixel the highest bit.
struct Glyph {
  char letter;
  std::array<std::uint8_t, 5> rows;
};

constexpr std::array<Glyph, 41> FONT = {{
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'%', {5, 1, 2, 4, 5}}, {'.', {0, 0, 0, 0, 2}}, {'-', {0, 0, 7, 0, 0}}, {':', {0, 2, 0, 2, 0}},
    {'/', {1, 1, 2, 4, 4}},
}};

constexpr int SCALE = 2;
constexpr int LETTER_WIDTH = 4 * SCALE;

void write(platform::display::BitmapData& picture, int x, int y, const std::string& text, std::uint32_t colour) {
  for (char letter : text) {
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    const auto glyph = std::find_if(FONT.begin(), FONT.end(), [upper](const Glyph& g) { return g.letter == upper; });
    if (glyph != FONT.end()) {
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (glyph->rows[static_cast<std::size_t>(row)] & (4 >> col))
            picture.fillRect({static_cast<double>(x + col * SCALE), static_cast<double>(y + row * SCALE),
                              static_cast<double>(SCALE), static_cast<double>(SCALE)},
                             colour);
    }
    x += LETTER_WIDTH;
  }
}

void box(platform::display::BitmapData& picture, int x, int y, int width, int height, std::uint32_t colour) {
  if (width <= 0 || height <= 0) return;
  picture.fillRect({static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                    static_cast<double>(height)},
                   colour);
}

// ---- the chart's geometry and colours ---------------------------------------

constexpr int LEVELS = app::DataManager::LEVEL_COUNT;
constexpr int LEFT = 56;
constexpr int RIGHT = 16;
constexpr int TOP = 40;
constexpr int SLOT = 36;  // one level: four bars of 7 pixels and a gap
constexpr int BAR = 7;
constexpr int PLOT_HEIGHT = 150;
constexpr int PANEL_HEIGHT = PLOT_HEIGHT + 56;
constexpr int WIDTH = LEFT + LEVELS * SLOT + RIGHT;

constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t INK = 0xFF202020;
constexpr std::uint32_t GRID = 0xFFDDDDDD;
constexpr std::uint32_t TARGET = 0xFFD03030;
constexpr std::uint32_t GEMS_DAY = 0xFF3A7BD5;
constexpr std::uint32_t GEMS_NIGHT = 0xFF1B2F5E;
constexpr std::uint32_t GOLD_DAY = 0xFFF0A830;
constexpr std::uint32_t GOLD_NIGHT = 0xFF8A5A10;
constexpr std::uint32_t LOST = 0xFFD03030;
constexpr double UNSPENT_TARGET = 0.3;

// The rows the chart and the targets read: seed 1 on the shipped economy.
bool plain(const Outcome& row) { return row.seed == 1 && row.goldScale == 1.0; }

const Outcome* find(const std::vector<Outcome>& rows, const std::string& player, int level, const std::string& mode) {
  for (const Outcome& row : rows)
    if (plain(row) && row.player == player && row.level == level && row.mode == mode) return &row;
  return nullptr;
}

void drawPanel(platform::display::BitmapData& picture, const std::vector<Outcome>& rows, const std::string& player,
               int top) {
  const int bottom = top + 24 + PLOT_HEIGHT;
  write(picture, LEFT, top + 4, "player " + player, INK);
  for (int tenth = 0; tenth <= 4; ++tenth) {
    const int y = bottom - PLOT_HEIGHT * tenth / 4;
    box(picture, LEFT, y, LEVELS * SLOT, 1, tenth == 0 ? INK : GRID);
    write(picture, 8, y - 5, std::to_string(tenth * 25) + "%", INK);
  }
  // The unspent share the simple player must stay under.
  const int targetY = bottom - static_cast<int>(PLOT_HEIGHT * UNSPENT_TARGET);
  for (int x = LEFT; x < LEFT + LEVELS * SLOT; x += 8) box(picture, x, targetY, 4, 1, TARGET);
  for (int level = 1; level <= LEVELS; ++level) {
    const int x = LEFT + (level - 1) * SLOT + 3;
    const Outcome* day = find(rows, player, level, "day");
    const Outcome* night = find(rows, player, level, "night");
    const auto bar = [&](int slot, double share, std::uint32_t colour) {
      const int height = std::max(1, static_cast<int>(PLOT_HEIGHT * std::clamp(share, 0.0, 1.0) + 0.5));
      box(picture, x + slot * (BAR + 1), bottom - height, BAR, height, colour);
    };
    if (day) bar(0, day->gemsShare(), GEMS_DAY);
    if (night) bar(1, night->gemsShare(), GEMS_NIGHT);
    if (day) bar(2, day->unspentShare(), GOLD_DAY);
    if (night) bar(3, night->unspentShare(), GOLD_NIGHT);
    // A lost level: a red mark under its day or night pair of bars.
    if (day && day->lost()) box(picture, x, bottom + 3, BAR, 4, LOST);
    if (night && night->lost()) box(picture, x + BAR + 1, bottom + 3, BAR, 4, LOST);
    write(picture, x + (level < 10 ? 8 : 4), bottom + 10, std::to_string(level), INK);
  }
}

void drawLegend(platform::display::BitmapData& picture) {
  int x = LEFT;
  const auto key = [&](std::uint32_t colour, const std::string& text) {
    box(picture, x, 12, 10, 10, colour);
    write(picture, x + 14, 12, text, INK);
    x += 14 + static_cast<int>(text.size()) * LETTER_WIDTH + 20;
  };
  key(GEMS_DAY, "gems kept day");
  key(GEMS_NIGHT, "gems kept night");
  key(GOLD_DAY, "gold unspent day");
  key(GOLD_NIGHT, "gold unspent night");
  key(LOST, "lost");
  for (int dash = 0; dash < 3; ++dash) box(picture, x + dash * 8, 17, 4, 1, TARGET);
  write(picture, x + 28, 12, "30%", INK);
}

int count(const std::vector<Outcome>& rows, const std::function<bool(const Outcome&)>& which) {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), which));
}

}  // namespace

bool drawOutcomeChart(const std::vector<Outcome>& rows, const std::string& pngFile) {
  const int height = TOP + static_cast<int>(PLAYERS.size()) * PANEL_HEIGHT;
  platform::display::BitmapData picture(WIDTH, height, false, WHITE);
  drawLegend(picture);
  int top = TOP;
  for (const char* player : PLAYERS) {
    drawPanel(picture, rows, player, top);
    top += PANEL_HEIGHT;
  }
  return picture.savePng(pngFile);
}

std::vector<std::string> checkCampaignTargets(const std::vector<Outcome>& rows) {
  std::vector<std::string> missed;
  std::vector<Outcome> simple;
  std::map<std::string, std::vector<Outcome>> byDay;
  for (const Outcome& row : rows) {
    if (!plain(row)) continue;
    if (row.player == PLAYER_SIMPLE) simple.push_back(row);
    if (row.mode == "day") byDay[row.player].push_back(row);
  }
  const auto need = [&](bool held, const std::string& what) {
    if (!held) missed.push_back(what);
  };
  const auto rowsOf = [&](const std::vector<Outcome>& list, std::size_t expected, const std::string& what) {
    need(list.size() == expected, what + ": " + std::to_string(list.size()) + " rows of " +
                                      std::to_string(expected));
    return list.size() == expected;
  };

  if (rowsOf(simple, 2 * LEVELS, "simple, seed 1, day and night")) {
    for (const Outcome& row : simple)
      need(row.towersBuilt <= 30, "simple builds " + std::to_string(row.towersBuilt) + " towers on level " +
                                      std::to_string(row.level) + " by " + row.mode + " (at most 30)");
    const int frugal = count(simple, [](const Outcome& row) { return row.unspentShare() <= UNSPENT_TARGET; });
    need(frugal >= 40, "simple leaves at most 30 % of its gold unspent on " + std::to_string(frugal) +
                           " of 48 levels and modes (at least 40)");
    for (const Outcome& row : simple)
      if (row.level <= 3)
        need(row.gemsKept == row.gemsTotal, "simple loses a gem on level " + std::to_string(row.level) +
                                                " by " + row.mode + " (chapter 1 keeps every gem)");
    const int pressed = count(simple, [](const Outcome& row) {
      return row.mode == "day" && row.level >= 13 && row.gemsKept < row.gemsTotal;
    });
    need(pressed >= 6, "simple loses a gem on " + std::to_string(pressed) +
                           " of the 12 levels of chapters 5 to 8 by day (at least 6)");
  }
  const auto losses = [&](const char* player, int least) {
    const std::vector<Outcome>& list = byDay[player];
    if (!rowsOf(list, LEVELS, std::string(player) + ", seed 1, by day")) return;
    const int lost = count(list, [](const Outcome& row) { return !row.won(); });
    need(lost >= least, std::string(player) + " loses " + std::to_string(lost) + " of 24 levels by day (at least " +
                            std::to_string(least) + ")");
  };
  losses(PLAYER_NO_UPGRADE, 12);
  losses(PLAYER_RANDOM, 16);
  losses(PLAYER_IDLE, LEVELS);
  return missed;
}

}  // namespace autoplay
