#pragma once

namespace veltmark::graphic {
class VltViewObject;
}

namespace render {
class KX5VisualManager;
}

namespace gui {

class Helpers {
 public:
  Helpers() = delete;
  // Whether a view may show hover feedback: it and its ancestors are
  // visible and its render layer takes touches and is one of the two
  // topmost. The engine button asks the same question itself.
  static bool IsOverrable(veltmark::graphic::VltViewObject* view, render::KX5VisualManager* manager);
};

}  // namespace gui
