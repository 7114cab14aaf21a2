#pragma once

// Silhouettes from an icon set in the iconify JSON format (the Game Icons
// set, which scripts/deps installs into the build folder), drawn in the
// house style: rendered from their SVG with librsvg into masks, filled with
// a colour lit from the upper left, outlined in dark and set on a soft
// shadow like every other picture.

#include <cairo.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "atlasgen/DrawKit.h"

namespace tools::atlasgen::kit {

class IconSet {
 public:
  // One icon: its SVG body (paths in "currentColor") and its view box.
  struct Icon {
    std::string body;
    double left = 0, top = 0, width = 0, height = 0;
  };

  // Reads a set from its JSON text ("icons", "aliases", the set's "width"
  // and "height", 16 when absent). Throws std::runtime_error when the text
  // is not such a set.
  static IconSet fromJson(std::string_view text);
  // Reads the set's "icons.json". Throws std::runtime_error naming the file.
  static IconSet load(const std::filesystem::path& path);

  // The icon of that name (an alias gives its parent), or nullptr.
  const Icon* find(std::string_view name) const;
  std::size_t size() const { return m_icons.size(); }

 private:
  std::map<std::string, Icon, std::less<>> m_icons;
  std::map<std::string, std::string, std::less<>> m_aliases;  // alias -> parent
};

// The Game Icons set the build uses, read at first use from the path the
// build gives. Throws std::runtime_error when it cannot be read.
const IconSet& gameIcons();

// How an icon is drawn. The fill goes from `shading` lighter at the upper
// left to `shading` darker at the lower right, with a lit rim on the
// silhouette's upper-left edges and a shaded one on its lower-right edges.
struct IconLook {
  Colour fill = rgb(0xE8D8B0);
  double shading = 0.3;
  Colour outline = rgb(0x120A04);
  double outlineWidth = OUTLINE;  // 0: no outline
  double shadow = 0.45;           // the shadow's opacity; 0: no shadow
};
// The look of a silhouette in a palette: its base colour in its outline.
IconLook iconLook(const Palette& palette);

// Draws the icon `name` of the set into the square of side `size` whose
// top-left corner is (x, y): the silhouette and its outline fill the square
// (keeping the icon's proportions, centred), the shadow falls to the lower
// right of it. Throws std::runtime_error "unknown icon \"name\"" when the
// set has no such icon.
void drawIcon(cairo_t* cr, std::string_view name, double x, double y, double size, const IconLook& look,
              const IconSet& set = gameIcons());

}  // namespace tools::atlasgen::kit
