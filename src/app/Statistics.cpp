/*
 * Turns the game's events into category, action, label and optional value, and passes them to the
 * analytics client through the one private send. The class holds no state of its own; BuildMode
 * only makes a label and sends nothing.
 */
#include "app/Statistics.h"

#include "platform/analytics/AnalyticsClient.h"

namespace app {

namespace {

constexpr const char* GAME = "Game";
constexpr const char* LEVEL = "Level";
constexpr const char* FIRST_OPEN = "First Open";
constexpr const char* SPELL = "Spell";

}  // namespace

void Statistics::start() { platform::analytics::AnalyticsClient::start(ACCOUNT_ID, DOMAIN); }

std::string Statistics::BuildMode(const std::string& mode, int levelIndex) {
  std::string label = mode == "day" ? "d" : "n";
  label += "-";
  // The test is on the zero-based index: 8 is level 9 and becomes "09", while 9 is level 10 and
  // needs no padding.
  if (levelIndex < 9) label += "0";
  label += std::to_string(levelIndex + 1);
  return label;
}

// An absent value stays nullopt all the way to the client, so it remains distinct from a value of
// 0.
void Statistics::send(const char* category, const char* action, const std::string& label,
                      std::optional<std::int32_t> value) {
  platform::analytics::AnalyticsClient::event(category, action, label, value);
}

void Statistics::GaGameStarted() { send(GAME, "Started", "", std::nullopt); }
void Statistics::GaLevelStarted(const std::string& label) { send(LEVEL, "Started", label, std::nullopt); }
void Statistics::GaLevelFailed(const std::string& label, std::int32_t value) {
  send(LEVEL, "Failed", label, value);
}
void Statistics::GaLevelAborted(const std::string& label, std::int32_t value) {
  send(LEVEL, "Aborted", label, value);
}
void Statistics::GaLevelFinished(const std::string& label, std::int32_t value) {
  send(LEVEL, "Finished", label, value);
}
// The first-open events repeat the level events under a category of their own, with "Level" moved
// into the action. Neither set sends the other, so a caller that wants both must call both.
void Statistics::GaFirstOpenLevelStarted(const std::string& label) {
  send(FIRST_OPEN, "Level Started", label, std::nullopt);
}
void Statistics::GaFirstOpenLevelFailed(const std::string& label, std::int32_t value) {
  send(FIRST_OPEN, "Level Failed", label, value);
}
void Statistics::GaFirstOpenLevelAborted(const std::string& label, std::int32_t value) {
  send(FIRST_OPEN, "Level Aborted", label, value);
}
void Statistics::GaFirstOpenLevelFinished(const std::string& label, std::int32_t value) {
  send(FIRST_OPEN, "Level Finished", label, value);
}
void Statistics::GaSpellMoney(const std::string& label) { send(SPELL, "Money", label, std::nullopt); }
void Statistics::GaSpellMana(const std::string& label) { send(SPELL, "Mana", label, std::nullopt); }
void Statistics::GaSpellBlizzard(const std::string& label) { send(SPELL, "Blizzard", label, std::nullopt); }
void Statistics::GaSpellReturn(const std::string& label) { send(SPELL, "Return", label, std::nullopt); }

}  // namespace app
