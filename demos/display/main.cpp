// Opens a window and shows a field of turning tiles, all drawn from one PNG
// tile sheet with one batched draw per frame. Escape or closing the window
// ends it; --frames N ends it after N frames, and --capture FILE then writes
// the last frame as PNG.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/display/BitmapData.h"
#include "platform/display/KeyCodes.h"
#include "platform/display/Stage.h"
#include "veltmark/graphic/AdvTilesheet.h"

namespace {

using namespace platform::display;

constexpr int TILE = 32;
constexpr int TILE_KINDS = 4;

// Writes the demo's tile sheet: four 32 x 32 tiles side by side, each a
// coloured frame with a lighter diagonal, so that rotation shows.
std::string writeSheetPng() {
  const std::uint32_t colors[TILE_KINDS] = {0xFFD04020, 0xFF20A040, 0xFF3060D0, 0xFFD0B020};
  BitmapData sheet(TILE * TILE_KINDS, TILE, true, 0);
  for (int k = 0; k < TILE_KINDS; ++k) {
    for (int y = 0; y < TILE; ++y) {
      for (int x = 0; x < TILE; ++x) {
        const bool border = x < 3 || y < 3 || x >= TILE - 3 || y >= TILE - 3;
        const bool diagonal = std::abs(x - y) < 3;
        std::uint32_t c = colors[k];
        if (border) c = 0xFFF0F0F0;
        if (diagonal) c = 0xFF101010;
        sheet.setPixel32(k * TILE + x, y, c);
      }
    }
  }
  const std::string path = (std::filesystem::temp_directory_path() / "veltmark_demo_tiles.png").string();
  if (!sheet.savePng(path)) throw std::runtime_error("cannot write " + path);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  platform::setCommandLine(argc, argv);
  long frames = 0;
  std::string capture;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::strtol(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--capture") == 0) capture = argv[i + 1];
  }
  try {
    StageOptions options;
    options.title = "Veltmark display demo";
    auto stage = Stage::create(options);

    auto picture = BitmapData::loadFile(writeSheetPng());
    if (!picture) throw std::runtime_error("cannot load the tile sheet");
    auto sheet = std::make_shared<veltmark::graphic::AdvTilesheet>(picture);
    for (int k = 0; k < TILE_KINDS; ++k) sheet->addTileRect({double(k * TILE), 0, TILE, TILE});

    auto field = std::make_shared<Sprite>();
    stage->root()->addChild(field);

    std::vector<double> data;
    long frame = 0;
    stage->addEventListener(EventType::ENTER_FRAME, [&](Event&) {
      ++frame;
      const int columns = stage->get_stageWidth() / (TILE + 8);
      const int rows = stage->get_stageHeight() / (TILE + 8);
      data.clear();
      for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
          const double angle = frame * 0.05 + (row + column) * 0.3;
          const double scale = 0.75 + 0.25 * std::sin(frame * 0.03 + column * 0.5);
          const double a = std::cos(angle) * scale, b = std::sin(angle) * scale;
          // Turn each tile about its centre.
          const double cx = column * (TILE + 8) + 20.0, cy = row * (TILE + 8) + 20.0;
          const double half = TILE / 2.0;
          data.insert(data.end(), {cx - (a * half - b * half), cy - (b * half + a * half),
                                   double((row + column) % TILE_KINDS), a, b, -b, a});
        }
      }
      field->graphics().clear();
      field->graphics().drawTiles(sheet, data, true, Graphics::TILE_TRANS_2X2);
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
    std::printf("veltmark_demo: %ld frames shown\n", frame);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "veltmark_demo: %s\n", error.what());
    return 1;
  }
  return 0;
}
