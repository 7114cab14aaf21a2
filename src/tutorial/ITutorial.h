#pragma once

#include "veltmark/core/IVltBaseObject.h"

namespace tutorial {

// One tutorial step as its manager sees it: it is ticked, disposed, and told
// when the window size changed so that it re-anchors its panel.
class ITutorial : public virtual veltmark::core::IVltBaseObject {
 public:
  virtual void resize() = 0;
};

}  // namespace tutorial
