#pragma once

namespace render {

// Installs the makers of the visual elements (text fields, vector graphics,
// raster and parts animations, the placeholder animation and composition
// descriptors) into the factory hooks of the view manager and the atlas,
// leaving any hook that is already set alone.
void installViewKinds();

}  // namespace render
