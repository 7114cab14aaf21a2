#include "app/Main.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GlobalSettings.h"
#include "app/PlayerNotices.h"
#include "app/StartScreen.h"
#include "platform/AtomicFile.h"
#include "platform/Storage.h"
#include "platform/Trace.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "platform/steam/Steam.h"

namespace app {

namespace {

constexpr const char* TRACE_LOAD = "load cfg path";
constexpr const char* TRACE_SAVE = "save cfg path";
constexpr const char* TRACE_PARSE_ERROR = "Config parse error, use default";
constexpr const char* TRACE_SAVE_ERROR = "Error while saving config";
constexpr const char* TRACE_SIZE_REFUSED = "Config window size ";
constexpr const char* TRACE_SIZE_REFUSED_WHY = " does not fit the display (at least 1024 x 768, at most ";
constexpr const char* TRACE_SIZE_REFUSED_USE = "), use default 1024 x 768";

constexpr const char* TRACE_NO_FOLDER = "Config not saved: ";
constexpr const char* TRACE_UNREADABLE = "Config ";
constexpr const char* TRACE_UNREADABLE_WHY = " cannot be read (";
constexpr const char* TRACE_UNREADABLE_USE = "): the defaults are used";
constexpr const char* TRACE_KEPT = "Config that the game cannot use kept as ";

std::string configPath(const std::filesystem::path& folder) { return folder.string() + Main::CONFIG_NAME; }

// The file's text when it can be read: nothing when there is no file; throws
// when something is there that cannot be read.
std::optional<std::vector<std::uint8_t>> readConfig(const std::filesystem::path& folder) {
  if (folder.empty()) return std::nullopt;
  return platform::readWholeFile(configPath(folder));
}

nlohmann::json parseConfig(const std::vector<std::uint8_t>& bytes) {
  return nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

// A file that is there but that the game cannot use (unreadable, a folder,
// not a configuration) is the player's still: it is kept beside under a
// name of its own before the first save writes a new one. Throws when it
// cannot be kept.
void keepUnusableConfig(const std::filesystem::path& folder) {
  const std::filesystem::path path = configPath(folder);
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return;
  try {
    const auto bytes = readConfig(folder);
    const nlohmann::json parsed = bytes ? parseConfig(*bytes) : nlohmann::json::object();
    if (!parsed.is_discarded() && parsed.is_object()) return;
  } catch (const std::exception&) {
  }
  const std::filesystem::path aside = platform::keepAside(path);
  platform::warn(std::string(TRACE_KEPT) + aside.string());
  PlayerNotices::postUnusable(path.filename().string(), folder.string(), aside.filename().string());
}

// The player is told of a failed save once for a streak.
std::string configFileName() { return std::filesystem::path(Main::CONFIG_NAME).filename().string(); }

void configNotSaved(const std::filesystem::path& folder, const std::string& reason) {
  PlayerNotices::postNotSaved(configFileName(), folder.string(),
                              platform::withoutFolder(reason, folder.string()));
}

}  // namespace

nlohmann::json Main::config = Main::defaultConfig();

nlohmann::json Main::defaultConfig() {
  return {{"system_cursor", true}, {"width", 1024}, {"height", 768}, {"full_screen", false}};
}

bool Main::isSet(const nlohmann::json& record, const char* key) {
  if (!record.is_object()) return false;
  const auto found = record.find(key);
  if (found == record.end()) return false;
  if (found->is_boolean()) return found->get<bool>();
  if (found->is_number()) return std::trunc(found->get<double>()) != 0;
  return false;
}

int Main::sizeOf(const nlohmann::json& record, const char* key, int fallback) {
  if (!record.is_object()) return fallback;
  const auto found = record.find(key);
  if (found == record.end() || !found->is_number()) return fallback;
  const double value = std::trunc(found->get<double>());
  // Out-of-range sizes are no sizes at all.
  if (!std::isfinite(value) || value < 1 || value > 1e6) return fallback;
  return static_cast<int>(value);
}

bool Main::windowSizeFits(double width, double height) {
  if (!(width >= MIN_WIDTH && height >= MIN_HEIGHT)) return false;
  const platform::display::Stage* stage = platform::display::Stage::current();
  if (stage == nullptr) return true;
  const platform::display::Rectangle usable = stage->usableBounds();
  return width <= std::max(static_cast<double>(MIN_WIDTH), usable.width) &&
         height <= std::max(static_cast<double>(MIN_HEIGHT), usable.height);
}

namespace {

// A windowed size from the file that the display cannot take (a window
// larger than the desktop, or one SDL cannot even allocate) would keep the
// game from starting at every start: the design size replaces it, and the
// file is rewritten with what is used.
void refuseUnfitSize() {
  nlohmann::json& config = Main::config;
  if (Main::isSet(config, "full_screen")) return;
  if (!config.contains("width") && !config.contains("height")) return;
  // Numbers as the file holds them (an absent or wordy size is taken as the
  // design size when applied, and fits).
  const auto size = [&](const char* key, int fallback) {
    const auto found = config.find(key);
    return found != config.end() && found->is_number() ? std::trunc(found->get<double>())
                                                       : static_cast<double>(fallback);
  };
  if (Main::windowSizeFits(size("width", Main::MIN_WIDTH), size("height", Main::MIN_HEIGHT))) return;
  std::string limit = "the display";
  if (const auto* stage = platform::display::Stage::current()) {
    const platform::display::Rectangle usable = stage->usableBounds();
    limit = std::to_string(static_cast<int>(usable.width)) + " x " +
            std::to_string(static_cast<int>(usable.height));
  }
  const auto shown = [&](const char* key) {
    const auto found = config.find(key);
    return found == config.end() ? std::string("?") : found->dump();
  };
  platform::warn(std::string(TRACE_SIZE_REFUSED) + shown("width") + " x " + shown("height") +
                 TRACE_SIZE_REFUSED_WHY + limit + TRACE_SIZE_REFUSED_USE);
  config["width"] = Main::MIN_WIDTH;
  config["height"] = Main::MIN_HEIGHT;
  Main::SaveConfig();
}

}  // namespace

void Main::LoadConfig() {
  std::optional<std::vector<std::uint8_t>> bytes;
  const std::filesystem::path folder = platform::userStorageFolder();
  // Without a user folder there is no file to name.
  const std::string path = folder.empty() ? std::string() : configPath(folder);
  try {
    platform::trace(std::string(TRACE_LOAD) + " " + path);
    bytes = readConfig(folder);
  } catch (const std::exception& error) {
    // A file that is there but cannot be read (a folder, a link to nothing,
    // a file the user may not read) counts as no file for this run; it is
    // the player's still, and goes aside at once as one that does not
    // parse does, told once. When it cannot go aside the first save tries
    // again rather than write over it.
    platform::warn(std::string(TRACE_UNREADABLE) + path + TRACE_UNREADABLE_WHY + error.what() +
                   TRACE_UNREADABLE_USE);
    bytes.reset();
    try {
      keepUnusableConfig(folder);
    } catch (const std::exception& keepError) {
      platform::warn(std::string(TRACE_SAVE_ERROR) + ": " + keepError.what());
    }
  }
  if (!bytes) {
    first_launch = true;
  } else {
    nlohmann::json parsed = parseConfig(*bytes);
    // Only an object can be a configuration; anything else keeps the defaults.
    if (parsed.is_discarded() || !parsed.is_object()) {
      platform::warn(TRACE_PARSE_ERROR);
      // What is there is no configuration: it goes aside at once, before
      // any save writes the defaults (which a save tries again).
      try {
        keepUnusableConfig(folder);
      } catch (const std::exception& error) {
        platform::warn(std::string(TRACE_SAVE_ERROR) + ": " + error.what());
      }
    } else {
      config = std::move(parsed);
    }
  }
  if (!config.is_object()) config = defaultConfig();
  config["system_cursor"] = true;
  if (bytes) refuseUnfitSize();
}

void Main::UpdateResolution() {
  platform::display::Stage* stage = platform::display::Stage::current();
  if (stage == nullptr) return;
  if (isSet(config, "full_screen")) {
    stage->setFullScreen(true);
    return;
  }
  stage->setFullScreen(false);
  // A configuration without a size starts at the design size.
  stage->resizeWindow(sizeOf(config, "width", MIN_WIDTH), sizeOf(config, "height", MIN_HEIGHT));
}

void Main::SaveConfig() {
  const std::filesystem::path folder = platform::userStorageFolder();
  if (folder.empty()) {
    platform::warn(std::string(TRACE_NO_FOLDER) + platform::userStorageProblem());
    configNotSaved(folder, platform::userStorageProblem());
    return;
  }
  try {
    const std::string path = configPath(folder);
    platform::trace(std::string(TRACE_SAVE) + " " + path);
    keepUnusableConfig(folder);
    const std::string text = config.dump();
    platform::writeFileAtomically(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    PlayerNotices::saved(configFileName());
  } catch (const std::exception& error) {
    platform::warn(std::string(TRACE_SAVE_ERROR) + ": " + error.what());
    configNotSaved(folder, error.what());
  }
}

Main::Main(GameApp::ScreenFactories screens_) : screens(std::move(screens_)) {}

Main::~Main() {
  removeStageListeners();
  startScreen.reset();
}

void Main::start() {
  startFrameCounter = START_FRAMES;
  startScreen = nullptr;
  LoadConfig();
  // The first start writes the configuration, so that the next one is not
  // a first launch again; a file still there (one that could not be kept
  // aside) is not written over until the player picks a resolution.
  std::error_code error;
  const std::filesystem::path folder = platform::userStorageFolder();
  if (first_launch && !folder.empty() &&
      !std::filesystem::exists(std::filesystem::symlink_status(configPath(folder), error)))
    SaveConfig();
  UpdateResolution();
  m_stage = get_stage();
  if (m_stage != nullptr) {
    m_enterFrameId = m_stage->addEventListener(platform::display::EventType::ENTER_FRAME,
                                               [this](platform::display::Event& e) { onStartEnterFrame(e); });
  }
  // An achievements file the game cannot read is kept aside as the
  // configuration is, and told the same way.
  platform::steam::Steam::setKeptAsideListener(
      [](const std::filesystem::path& file, const std::filesystem::path& copy) {
        PlayerNotices::postUnusable(file.filename().string(), file.parent_path().string(),
                                    copy.filename().string(), PlayerNotices::Holding::ACHIEVEMENTS);
      });
  platform::steam::Steam::init(STEAM_APP_ID);
}

platform::display::Stage* Main::get_stage() const {
  // Only a document on the display list has a stage.
  return parent() != nullptr ? platform::display::Stage::current() : nullptr;
}

void Main::removeStageListeners() {
  if (m_stage != nullptr && m_stage == platform::display::Stage::current()) {
    if (m_enterFrameId >= 0)
      m_stage->removeEventListener(platform::display::EventType::ENTER_FRAME, m_enterFrameId);
    if (m_resizeId >= 0) m_stage->removeEventListener(platform::display::EventType::RESIZE, m_resizeId);
  }
  m_enterFrameId = -1;
  m_resizeId = -1;
}

void Main::onStartEnterFrame(platform::display::Event& /*event*/) {
  --startFrameCounter;
  if (startFrameCounter >= 0) return;
  GlobalSettings::load();
  if (m_stage != nullptr)
    m_stage->removeEventListener(platform::display::EventType::ENTER_FRAME, m_enterFrameId);
  m_enterFrameId = -1;
  // The start screen gets the same minimum size as every later resize.
  const double width = std::max(m_stage->get_stageWidth(), MIN_WIDTH);
  const double height = std::max(m_stage->get_stageHeight(), MIN_HEIGHT);
  startScreen = std::make_unique<StartScreen>(shared_from_this(), width, height, screens);
  m_resizeId = m_stage->addEventListener(platform::display::EventType::RESIZE,
                                         [this](platform::display::Event& e) { onRresize(e); });
}

void Main::onRresize(platform::display::Event& /*event*/) {
  if (m_stage == nullptr || !startScreen) return;
  const double width = std::max(m_stage->get_stageWidth(), MIN_WIDTH);
  const double height = std::max(m_stage->get_stageHeight(), MIN_HEIGHT);
  startScreen->updateScreenSize(width, height);
}

DocumentClass::DocumentClass(GameApp::ScreenFactories screens_) : Main(std::move(screens_)) { start(); }

platform::display::Stage* DocumentClass::get_stage() const { return platform::display::Stage::current(); }

}  // namespace app
