// Opens a window showing a render layer of the visual elements: the pictures
// of the placeholder atlases "object" and "interface" in a slowly turning
// grid, drawn through the visual manager's batched tiles; a row of playing
// animations (frame clips, a parts clip and a composition); a title text
// field with a glow on a vector-drawn panel; and the custom hand cursor.
// Escape or closing the window ends it; --frames N ends it after N frames,
// and --capture FILE then writes the last frame as PNG.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/DefaultAssetLibrary.h"
#include "app/base/ScreenConstKX5.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/display/Assets.h"
#include "platform/display/KeyCodes.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltGraphicsNME.h"
#include "veltmark/graphic/VltSpriteNME.h"
#include "veltmark/graphic/VltTextFieldAutoSize.h"
#include "veltmark/graphic/VltTextFieldNME.h"

namespace {

using namespace platform::display;

constexpr int COLUMNS = 16;
constexpr int ROWS = 7;
constexpr double CELL = 56;
// The animations of the row at the bottom, from the art catalogue.
const char* const ANIMATIONS[] = {
    "UNIT_Knight_WalkingSE",        "GFX_Meteor",   "Clip_Gem_1", "Gem_Indicator_1",
    "AchivementMessageComposition", "AllBadgeIcons"};

// The names of the atlas's still pictures, in resource-number order.
std::vector<std::string> pictureNames(const render::KX5Atlas& atlas) {
  std::vector<std::string> names(atlas.resNames.size());
  for (const auto& [name, number] : atlas.resNames) {
    if (number >= 0 && static_cast<std::size_t>(number) < names.size())
      names[static_cast<std::size_t>(number)] = name;
  }
  std::vector<std::string> pictures;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i < atlas.resourceDataInfo.size() && atlas.resourceFrameAt(atlas.resourceDataInfo[i]) == 0) {
      pictures.push_back(names[i]);
    }
  }
  return pictures;
}

}  // namespace

int main(int argc, char** argv) {
  platform::setCommandLine(argc, argv);
  long frames = 0;
  std::string capture;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::strtol(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--capture") == 0) capture = std::filesystem::absolute(argv[i + 1]).string();
  }
  try {
    // The art lies beside the program; the manifest's paths are relative to it.
    std::filesystem::current_path(std::filesystem::absolute(argv[0]).parent_path());
    Assets::registerLibrary(Assets::DEFAULT_LIBRARY,
                            std::make_shared<app::DefaultAssetLibrary>("manifest.art.json", false));
    StageOptions options;
    options.title = "Veltmark render layer";
    auto stage = Stage::create(options);
    app::ScreenConstKX5::create(stage->get_stageWidth(), stage->get_stageHeight());

    auto manager = veltmark::core::create<render::KX5VisualManager>(
        stage->root(), std::vector<std::string>{"interface", "unkimage"}, std::vector<std::string>{});
    auto layer = manager->createRenderLayer({"object", "interface", "scrbadges"});
    manager->addRenderLayer(layer);
    manager->reloadAtlases();
    while (!manager->isActive()) manager->processAtlasManagerBlock();

    auto grid = veltmark::core::create<veltmark::graphic::VltSpriteNME>();
    grid->set_x(512);
    grid->set_y(360);
    grid->set_scaleX(0.6);
    grid->set_scaleY(0.6);
    layer->addChild(grid);
    std::vector<std::string> names = pictureNames(*manager->getAtlasData("object"));
    for (const auto& name : pictureNames(*manager->getAtlasData("interface"))) names.push_back(name);
    if (names.empty()) throw std::runtime_error("the atlases hold no pictures");
    for (int i = 0; i < COLUMNS * ROWS; ++i) {
      auto view = manager->createBitmap(names[static_cast<std::size_t>(i) % names.size()]);
      view->set_x((i % COLUMNS - (COLUMNS - 1) / 2.0) * CELL);
      view->set_y((i / COLUMNS - (ROWS - 1) / 2.0) * CELL);
      grid->addChild(view);
    }

    // A row of animations, each playing in a loop.
    double x = 90;
    for (const char* name : ANIMATIONS) {
      auto view = manager->createAnimation(name);
      if (auto* animation = dynamic_cast<veltmark::graphic::IVltAnimation*>(view.get())) animation->start(1);
      view->set_x(x);
      view->set_y(690);
      layer->addChild(view);
      x += 170;
    }

    // A panel drawn with vector commands, and a title with a glow on it.
    auto panel = std::dynamic_pointer_cast<veltmark::graphic::VltGraphicsNME>(manager->createGraphics());
    if (panel) {
      panel->lineStyle(3.0, 0xE0C060);
      panel->beginGradientFill("linear", {0x302040, 0x603040}, {0.9, 0.9}, {0, 255});
      panel->drawRoundRect(-260, -36, 520, 72, 24);
      panel->endFill();
      panel->set_x(512);
      panel->set_y(48);
      layer->addChild(panel);
    }
    auto title = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(manager->createTextField());
    if (title) {
      auto format = std::make_shared<veltmark::graphic::VltTextFormat>();
      format->font = app::DefaultAssetLibrary::DISPLAY_FONT_NAME;
      format->size = 40;
      format->color = 0xFFE8A0;
      format->align = veltmark::graphic::VltTextFormat::ALIGN_CENTER;
      title->set_textFormat(format);
      title->set_width(500);
      title->set_autoSize(veltmark::graphic::VltTextFieldAutoSize::NONE);
      title->set_text("Veltmark: visual elements");
      title->set_filters(
          veltmark::graphic::IVltTextField::Filters{manager->createGlowFilter(0xFF4010, 1, 10, 10, 3)});
      title->set_x(262);
      title->set_y(24);
      layer->addChild(title);
    }
    manager->SetCustomCursor(0, manager->createBitmap("hand_cursor2"));
    manager->SetCustomCursor(1, manager->createBitmap("hand_cursor2_1"));
    manager->SetCustomCursor(2, manager->createBitmap("hand_cursor2_2"));
    manager->ShowCustomCursor();

    long frame = 0;
    std::int64_t last = platform::getTimer();
    stage->addEventListener(EventType::ENTER_FRAME, [&](Event&) {
      const std::int64_t now = platform::getTimer();
      const double dt = std::min(0.1, static_cast<double>(now - last) / 1000.0);
      last = now;
      grid->set_rotation(grid->get_rotation() + 0.2 * dt);
      // Listed layers are processed by their owners: here, the animations' steps.
      layer->process(std::max(dt, 1.0 / 30));
      // Fixed steps, so that one frame renders even when the clock stands still.
      manager->process(std::max(dt, 1.0 / 30));
      ++frame;
      if (frames > 0 && frame >= frames) {
        if (!capture.empty() && !stage->capturePng(capture))
          std::fprintf(stderr, "cannot write %s\n", capture.c_str());
        stage->close();
      }
    });
    stage->addEventListener(EventType::KEY_DOWN, [&](Event& event) {
      if (static_cast<KeyboardEvent&>(event).keyCode == Keyboard::ESCAPE) stage->close();
    });
    stage->run();
    std::printf("veltmark_render_demo: %ld frames, %zu pictures\n", frame, names.size());
    manager->dispose();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "veltmark_render_demo: %s\n", error.what());
    return 1;
  }
  return 0;
}
