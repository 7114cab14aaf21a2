/*
 * Writes small picture atlases to disk and serves a folder as the default asset library, so that
 * tests can load real files by id. A test makes a TempFolder, fills it with writeText or
 * writeAtlas, and holds a ScopedAssets over it while ids are looked up. Declare the folder before
 * the ScopedAssets: locals are destroyed in reverse order, so the library is unregistered before
 * its files are removed. Keeping decoded pictures is switched on during static initialisation,
 * before a test runs.
 */
#include "render/RenderFixtures.h"

#include <fstream>
#include <random>

#include "platform/display/Assets.h"
#include "platform/display/BitmapData.h"
#include "veltmark/stream/VltPrimitives.h"

namespace render::test {

namespace fs = std::filesystem;

namespace {
// The programs built with these fixtures start the game and load its pages
// again and again: each page file is decoded once per program.
const bool g_decodedFilesKept = (platform::display::BitmapData::keepDecodedFiles(true), true);
}  // namespace

bool FolderAssetLibrary::exists(const std::string& id, std::optional<platform::display::AssetType>) const {
  return fs::is_regular_file(m_root / id);
}

std::shared_ptr<platform::display::BitmapData> FolderAssetLibrary::getBitmapData(const std::string& id) {
  return platform::display::BitmapData::loadFile((m_root / id).string());
}

// A file that cannot be opened gives nullopt, while an empty file gives a present but empty value.
// Binary mode keeps the bytes as stored, without line-end translation.
std::optional<platform::display::Bytes> FolderAssetLibrary::getBytes(const std::string& id) {
  std::ifstream in(m_root / id, std::ios::binary);
  if (!in) return std::nullopt;
  return platform::display::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> FolderAssetLibrary::getPath(const std::string& id) const {
  if (!fs::is_regular_file(m_root / id)) return std::nullopt;
  return (m_root / id).string();
}

std::optional<std::string> FolderAssetLibrary::getText(const std::string& id) {
  std::ifstream in(m_root / id, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ScopedAssets::ScopedAssets(const fs::path& root) {
  platform::display::Assets::registerLibrary(platform::display::Assets::DEFAULT_LIBRARY,
                                             std::make_shared<FolderAssetLibrary>(root));
}

// Unregisters the default name without putting back a library registered earlier, so these scopes
// are not meant to be nested.
ScopedAssets::~ScopedAssets() {
  platform::display::Assets::unregisterLibrary(platform::display::Assets::DEFAULT_LIBRARY);
}

TempFolder::TempFolder() {
  std::random_device random;
  m_path =
      fs::temp_directory_path() / ("veltmark_render_" + std::to_string(random()) + std::to_string(random()));
  fs::create_directories(m_path);
}

TempFolder::~TempFolder() {
  // The error_code overload reports a failed removal through its argument, so that failure does
  // not throw out of the destructor.
  std::error_code error;
  fs::remove_all(m_path, error);
}

void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
}

void writeAtlas(const fs::path& root, const std::string& folderAndName, const AtlasFiles& files) {
  const fs::path base = root / folderAndName;
  fs::create_directories(base.parent_path());
  // Pixels that no fill covers keep the initial 0, and a later fill overwrites an earlier one
  // where they overlap.
  platform::display::BitmapData picture(files.width, files.height, true, 0);
  for (const auto& fill : files.fills) {
    picture.fillRect({double(fill.x), double(fill.y), double(fill.w), double(fill.h)}, fill.argb);
  }
  picture.savePng(base.string() + ".png");
  writeText(base.string() + ".json", files.json);
  namespace primitives = veltmark::stream::primitives;
  std::vector<std::uint8_t> bin;
  // The tables follow one another as names, res, frames and images, each led by its count. The
  // count is of single values, not of records: smallAtlas gives 5, 22, 14 and 9. Frames are
  // written as doubles, the other numbers as 32-bit integers.
  primitives::appendInt(bin, static_cast<std::int32_t>(files.names.size()));
  for (const auto& name : files.names) primitives::appendString(bin, name);
  primitives::appendInt(bin, static_cast<std::int32_t>(files.res.size()));
  for (auto value : files.res) primitives::appendInt(bin, value);
  primitives::appendInt(bin, static_cast<std::int32_t>(files.frames.size()));
  for (auto value : files.frames) primitives::appendDouble(bin, value);
  primitives::appendInt(bin, static_cast<std::int32_t>(files.images.size()));
  for (auto value : files.images) primitives::appendInt(bin, value);
  writeText(base.string() + "_data.bin", std::string(bin.begin(), bin.end()));
}

AtlasFiles smallAtlas() {
  AtlasFiles files;
  files.width = 96;
  files.height = 32;
  files.fills = {{0, 0, 32, 32, RED}, {32, 0, 32, 16, GREEN}, {64, 0, 32, 32, BLUE}};
  files.json = R"({"elements":[
{"name":"0","x":0,"y":0,"w":32,"h":32,"a":0},
{"name":"0x1","x":32,"y":0,"w":32,"h":16},
{"name":"3","x":64,"y":0,"w":32,"h":32,"a":0}
]})";
  files.names = {"red", "green", "blue", "anim", "parts"};
  files.res = {9, 0, 0, 9, 0, 1, 9, 0, 2, 9, 1, 2, 0, 2, 9, 2, 2, 1, 0, 2, 0, 1};
  files.frames = {0, 1, 0, 0, 1, 10, -4, 2, 1, 0, 0, 1, 0, 0};
  // Three values per image: the tile, then its anchor x and y. The second triple, 1, 2, 3, is tile
  // "0x1" anchored at 2, 3.
  files.images = {0, 0, 0, 1, 2, 3, 3, 16, 16};
  return files;
}

// With its tables left empty, writeAtlas stores a _data.bin of four zero counts and nothing else.
AtlasFiles emptyAtlas() {
  AtlasFiles files;
  files.width = 1;
  files.height = 1;
  files.json = R"({"elements":[]})";
  return files;
}

}  // namespace render::test
