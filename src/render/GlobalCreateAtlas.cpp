// The global resources object's atlas maker lives with the atlas record: the
// global resources library sits below the render library and must not name it.
#include "app/global/Global.h"
#include "render/KX5Atlas.h"

namespace app {

std::shared_ptr<render::KX5Atlas> Global::createAtlas(std::int32_t textureID, const std::string& name,
                                                      bool smooth) {
  return render::KX5Atlas::createAtlas(textureID, name, smooth);
}

}  // namespace app
