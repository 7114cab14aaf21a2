#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Main.h"
#include "app/PlayerNotices.h"
#include "platform/Storage.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"
#include "render/RenderFixtures.h"
#include "support/AsAnotherUser.h"
#include "text/TextRes.h"

namespace app {
namespace {

class MainConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setUserStorageFolder(folder.path());
    Main::config = Main::defaultConfig();
    Main::first_launch = false;
    platform::display::StageOptions options;
    options.headless = true;
    stage = platform::display::Stage::create(options);
  }
  void TearDown() override {
    stage.reset();
    Main::config = Main::defaultConfig();
    Main::first_launch = false;
    platform::setUserStorageFolder({});
  }

  std::filesystem::path file() const { return folder.path() / "kx5-config.sav"; }
  void write(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
  std::string read() const {
    std::ifstream in(file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  render::test::TempFolder folder;
  std::unique_ptr<platform::display::Stage> stage;
};

TEST_F(MainConfigTest, AFirstRunUsesTheDefaultsAndWritesThemOnce) {
  platform::TraceCapture trace;
  Main::LoadConfig();
  EXPECT_TRUE(Main::first_launch);
  EXPECT_EQ(Main::config, Main::defaultConfig());
  EXPECT_EQ(trace.text(), "load cfg path " + folder.path().string() + "/kx5-config.sav\n");
  Main::UpdateResolution();
  EXPECT_FALSE(stage->isFullScreen());
  EXPECT_EQ(stage->get_stageWidth(), 1024);
  EXPECT_EQ(stage->get_stageHeight(), 768);

  // The document writes the defaults on a first launch; the next start then
  // finds them and is not a first launch.
  Main::SaveConfig();
  EXPECT_EQ(nlohmann::json::parse(read()), Main::defaultConfig());
  Main::first_launch = false;
  Main::LoadConfig();
  EXPECT_FALSE(Main::first_launch);
}

TEST_F(MainConfigTest, TheSystemCursorIsForcedOnAfterEveryLoadAndSaved) {
  write(R"({"system_cursor":false,"width":1280,"height":800,"full_screen":false,"extra":"kept"})");
  Main::LoadConfig();
  EXPECT_TRUE(Main::isSet(Main::config, "system_cursor"));
  Main::SaveConfig();
  const auto saved = nlohmann::json::parse(read());
  EXPECT_EQ(saved["system_cursor"], true);
  EXPECT_EQ(saved["extra"], "kept");
  EXPECT_EQ(read().find(' '), std::string::npos) << "written without spaces";
  Main::UpdateResolution();
  EXPECT_EQ(stage->get_stageWidth(), 1280);
  EXPECT_EQ(stage->get_stageHeight(), 800);
}

TEST_F(MainConfigTest, FlagsAreTrueBooleansOrNumbersWithANonZeroIntegerPart) {
  struct Case {
    const char* text;
    bool fullScreen;
  };
  const std::vector<Case> cases = {
      {R"({"full_screen":true})", true},   {R"({"full_screen":1})", true},
      {R"({"full_screen":-2.7})", true},   {R"({"full_screen":0})", false},
      {R"({"full_screen":0.5})", false},   {R"({"full_screen":false})", false},
      {R"({"full_screen":"yes"})", false},
  };
  for (const Case& c : cases) {
    write(c.text);
    Main::config = Main::defaultConfig();
    Main::LoadConfig();
    Main::UpdateResolution();
    EXPECT_EQ(stage->isFullScreen(), c.fullScreen) << c.text;
  }
  // Only full_screen: the sizes are absent from the configuration.
  write(R"({"full_screen":true})");
  Main::LoadConfig();
  EXPECT_FALSE(Main::config.contains("width"));
  EXPECT_FALSE(Main::config.contains("height"));
}

TEST_F(MainConfigTest, UnreadableOrIncompleteConfigurationsStartWindowedAtTheDesignSize) {
  struct Case {
    const char* text;
    bool parseError;
  };
  const std::vector<Case> cases = {
      {"this is not json", true},
      {"", true},
      {"[1024, 768]", true},
      {"42", true},
      {R"({"full_screen":false})", false},
      {R"({"width":800})", false},
      {R"({"width":"wide","height":null})", false},
  };
  for (const Case& c : cases) {
    stage->resizeWindow(640, 480);
    write(c.text);
    Main::config = Main::defaultConfig();
    Main::first_launch = false;
    platform::TraceCapture trace;
    Main::LoadConfig();
    EXPECT_EQ(trace.text().find("Config parse error, use default") != std::string::npos, c.parseError)
        << c.text;
    EXPECT_FALSE(Main::first_launch) << c.text;
    EXPECT_TRUE(Main::isSet(Main::config, "system_cursor"));
    Main::UpdateResolution();
    EXPECT_FALSE(stage->isFullScreen());
    EXPECT_EQ(stage->get_stageHeight(), 768) << c.text;
    EXPECT_EQ(stage->get_stageWidth(), 1024) << c.text;
  }
}

// A window size the display cannot take (the headless desktop is 1920 x
// 1080) never reaches the window: the design size is used, a line says why,
// and the file is rewritten with it. Sizes that fit stay as they are.
TEST_F(MainConfigTest, WindowSizesThatDoNotFitTheDisplayAreReplacedByTheDefault) {
  struct Case {
    const char* text;
    int width, height;
    bool refused;
  };
  const Case cases[] = {
      {R"({"width":1000000,"height":1000000,"full_screen":false})", 1024, 768, true},
      {R"({"width":1e12,"height":768})", 1024, 768, true},
      {R"({"width":2000,"height":1200})", 1024, 768, true},
      {R"({"width":1920,"height":1081})", 1024, 768, true},
      {R"({"width":800,"height":600})", 1024, 768, true},
      {R"({"width":1280,"height":700})", 1024, 768, true},
      {R"({"width":-5,"height":-5})", 1024, 768, true},
      {R"({"width":1920,"height":1080})", 1920, 1080, false},
      {R"({"width":1280.9,"height":800})", 1280, 800, false},
      {R"({"width":1024,"height":768})", 1024, 768, false},
      // Full screen does not use the size: it is left alone.
      {R"({"width":-1,"height":-1,"full_screen":true})", 1920, 1080, false},
  };
  for (const Case& c : cases) {
    write(c.text);
    Main::config = Main::defaultConfig();
    platform::TraceCapture trace;
    Main::LoadConfig();
    Main::UpdateResolution();
    EXPECT_EQ(stage->get_stageWidth(), c.width) << c.text;
    EXPECT_EQ(stage->get_stageHeight(), c.height) << c.text;
    const bool traced = trace.text().find("does not fit the display") != std::string::npos;
    EXPECT_EQ(traced, c.refused) << c.text << trace.text();
    if (c.refused) {
      const auto saved = nlohmann::json::parse(read());
      EXPECT_EQ(saved["width"], 1024) << c.text;
      EXPECT_EQ(saved["height"], 768) << c.text;
      EXPECT_NE(trace.text().find("1920 x 1080"), std::string::npos) << trace.text();
    } else {
      EXPECT_EQ(read(), c.text) << "a size that fits is not rewritten";
    }
    stage->setFullScreen(false);
  }
}

// A configuration that is there but cannot be read (a folder in its place;
// a link to a place where nothing is, as a file kept on a drive not mounted
// is; a file the player cannot read, as another user's would be) is the
// player's still: the start uses the defaults, keeps it aside under a name
// of its own and tells the player once, and writes the defaults, so that the
// next start is no first launch again.
TEST_F(MainConfigTest, AnUnreadableConfigurationIsKeptAsideAtOnceAndToldOnce) {
  enum class Kind { FOLDER, LINK_TO_NOTHING, NOT_READABLE };
  struct Case {
    const char* name;
    Kind kind;
  };
  const Case cases[] = {{"a folder in its place", Kind::FOLDER},
                        {"a link to nothing", Kind::LINK_TO_NOTHING},
                        {"a file the player cannot read", Kind::NOT_READABLE}};
  const std::filesystem::path copy = folder.path() / "kx5-config.sav.unreadable";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      std::filesystem::remove_all(entry.path());
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    switch (c.kind) {
      case Kind::FOLDER:
        std::filesystem::create_directories(file() / "inside");
        break;
      case Kind::LINK_TO_NOTHING:
        std::filesystem::create_symlink(folder.path() / "drive" / "kx5-config.sav", file());
        break;
      case Kind::NOT_READABLE:
        write(R"({"width":1280,"height":800,"mine":1})");
        std::filesystem::permissions(file(), std::filesystem::perms::none,
                                     std::filesystem::perm_options::replace);
        break;
    }
    // In a process of its own: the file-permission case runs as a user that
    // the permissions bind.
    const int code = veltmark::testing::asAnotherUser([&] {
      PlayerNotices::clear();
      platform::TraceCapture trace;
      Main::config = Main::defaultConfig();
      { DocumentClass document{GameApp::ScreenFactories{}}; }
      if (Main::config["width"] != 1024 || !Main::first_launch) return 1;
      if (trace.text().find("cannot be read") == std::string::npos) return 2;
      if (trace.text().find(file().string()) == std::string::npos) return 3;
      if (std::filesystem::symlink_status(copy).type() == std::filesystem::file_type::not_found) return 4;
      const auto notice = PlayerNotices::take();
      if (!notice || notice->title != text::TextRes::instance().SETTINGS_DAMAGED_TITLE() ||
          notice->description.find("kx5-config.sav.unreadable") == std::string::npos)
        return 5;
      if (nlohmann::json::parse(read()) != Main::defaultConfig()) return 6;
      // The next start reads what the first wrote, and tells nothing.
      Main::first_launch = false;
      { DocumentClass document{GameApp::ScreenFactories{}}; }
      if (Main::first_launch || PlayerNotices::take()) return 7;
      return 0;
    });
    EXPECT_EQ(code, 0);
    switch (c.kind) {
      case Kind::FOLDER:
        EXPECT_TRUE(std::filesystem::is_directory(copy / "inside"));
        break;
      case Kind::LINK_TO_NOTHING:
        ASSERT_TRUE(std::filesystem::is_symlink(copy));
        EXPECT_EQ(std::filesystem::read_symlink(copy), folder.path() / "drive" / "kx5-config.sav");
        break;
      case Kind::NOT_READABLE: {
        std::filesystem::permissions(copy, std::filesystem::perms::owner_read);
        std::ifstream in(copy);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                  R"({"width":1280,"height":800,"mine":1})");
        break;
      }
    }
  }
}

// A file that is no configuration is kept too when a pick replaces it, and a
// second such file gets a name of its own.
TEST_F(MainConfigTest, ConfigurationsThatDoNotParseAreKeptBeforeTheyAreReplaced) {
  for (const char* text : {"not json", "[1]"}) {
    write(text);
    Main::LoadConfig();
    Main::SaveConfig();
  }
  std::ifstream first(folder.path() / "kx5-config.sav.unreadable");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "not json");
  std::ifstream second(folder.path() / "kx5-config.sav.unreadable.2");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "[1]");
  EXPECT_EQ(nlohmann::json::parse(read()), Main::defaultConfig());
  // A good file is simply replaced.
  Main::SaveConfig();
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "kx5-config.sav.unreadable.3"));
}

TEST_F(MainConfigTest, WithoutAUserFolderNothingIsWritten) {
  PlayerNotices::clear();
  platform::forgetUserStorageFolder();
  platform::TraceCapture trace;
  Main::LoadConfig();
  EXPECT_TRUE(Main::first_launch);
  EXPECT_EQ(Main::config, Main::defaultConfig());
  Main::SaveConfig();
  EXPECT_NE(trace.text().find("Config not saved: no folder for saved games"), std::string::npos)
      << trace.text();
  // The player is told too, the reason on the folder's line.
  const auto notice = PlayerNotices::take();
  ASSERT_TRUE(notice.has_value());
  EXPECT_NE(notice->description.find("kx5-config.sav in\nno folder for saved games"), std::string::npos)
      << notice->description;
  EXPECT_EQ(notice->description.find("\n\n"), std::string::npos) << notice->description;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "kx5-config.sav"));
  EXPECT_FALSE(std::filesystem::exists("/kx5-config.sav"));
}

TEST_F(MainConfigTest, AFailedSaveIsTracedAndChangesNothing) {
  // The storage "folder" is a file: nothing can be created in it.
  const auto blocker = folder.path() / "blocker";
  std::ofstream(blocker) << "x";
  platform::setUserStorageFolder(blocker);
  platform::TraceCapture trace;
  Main::SaveConfig();
  EXPECT_NE(trace.text().find("Error while saving config"), std::string::npos);
  EXPECT_EQ(Main::config, Main::defaultConfig());
}

// A file that is no configuration goes aside when the game starts, before
// anything is written over it, and the player is told once where it is.
TEST_F(MainConfigTest, AConfigurationThatDoesNotParseIsKeptAtOnceAndTold) {
  PlayerNotices::clear();
  write("{\"width\":12");
  Main::LoadConfig();
  EXPECT_FALSE(std::filesystem::exists(file()));
  std::ifstream kept(folder.path() / "kx5-config.sav.unreadable");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{\"width\":12");
  const auto notice = PlayerNotices::take();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->title, text::TextRes::instance().SETTINGS_DAMAGED_TITLE());
  EXPECT_NE(notice->description.find("kx5-config.sav.unreadable"), std::string::npos) << notice->description;
  Main::SaveConfig();
  Main::LoadConfig();
  EXPECT_FALSE(PlayerNotices::take().has_value()) << "told once";
}

// A save that fails is shown to the player in the game's window, not only
// on the terminal: once for a streak of failures.
TEST_F(MainConfigTest, AFailedSaveIsToldToThePlayerOnceAStreak) {
  PlayerNotices::clear();
  const auto blocker = folder.path() / "blocker";
  std::ofstream(blocker) << "x";
  platform::setUserStorageFolder(blocker);
  Main::SaveConfig();
  Main::SaveConfig();
  const auto notice = PlayerNotices::take();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->title, text::TextRes::instance().SETTINGS_NOT_SAVED_TITLE());
  EXPECT_NE(notice->description.find("kx5-config.sav"), std::string::npos) << notice->description;
  EXPECT_FALSE(PlayerNotices::take().has_value());
}

}  // namespace
}  // namespace app
