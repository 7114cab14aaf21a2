/*
 * Connects the view factories to the concrete element classes by storing small lambdas in static
 * std::function hooks, four on the view manager and two on the atlas. The view manager's
 * constructor runs it, so the hooks are filled before that manager can be asked for a view.
 * Because the hooks are static, a second manager finds them set and changes nothing, and a maker
 * that other code put in earlier stays in force.
 */
#include "render/ViewKinds.h"

#include "platform/display/Sprite.h"
#include "render/VltViewMangerNME.h"
#include "veltmark/graphic/VltFakeAnimationNME.h"
#include "veltmark/graphic/VltGraphicsNME.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/atlas/VltAtlasData.h"
#include "veltmark/graphic/atlas/VltPartsAnimationNME.h"
#include "veltmark/graphic/atlas/VltRasterAnimationNME.h"
#include "veltmark/graphic/res/VltAnimationCompositionDescriptor.h"

namespace render {

void installViewKinds() {
  using veltmark::core::create;
  using veltmark::core::sharedAs;
  using veltmark::graphic::atlas::VltAtlasData;
  if (!VltViewMangerNME::textFieldFactory) {
    VltViewMangerNME::textFieldFactory = [](double hdScale) {
      return create<veltmark::graphic::VltTextFieldNME>(hdScale);
    };
  }
  if (!VltViewMangerNME::graphicsFactory) {
    VltViewMangerNME::graphicsFactory = [] {
      return create<veltmark::graphic::VltGraphicsNME>(std::make_shared<platform::display::Sprite>());
    };
  }
  if (!VltViewMangerNME::fakeAnimationFactory) {
    VltViewMangerNME::fakeAnimationFactory = [] { return create<veltmark::graphic::VltFakeAnimationNME>(); };
  }
  if (!VltViewMangerNME::compositionDescriptorFactory) {
    VltViewMangerNME::compositionDescriptorFactory = [](veltmark::graphic::IVltViewManager& manager,
                                                        const std::vector<std::string>& names) {
      return create<veltmark::graphic::res::VltAnimationCompositionDescriptor>(manager, names);
    };
  }
  if (!VltAtlasData::rasterAnimationFactory) {
    // The hook receives the atlas by reference, while the animation's constructor takes a shared
    // pointer, which sharedAs obtains from the address; start is handed through unchanged.
    VltAtlasData::rasterAnimationFactory = [](VltAtlasData& atlas, int start) {
      return create<veltmark::graphic::VltRasterAnimationNME>(sharedAs<VltAtlasData>(&atlas), start);
    };
  }
  if (!VltAtlasData::partsAnimationFactory) {
    VltAtlasData::partsAnimationFactory = [](VltAtlasData& atlas, int start) {
      return create<veltmark::graphic::VltPartsAnimationNME>(sharedAs<VltAtlasData>(&atlas), start);
    };
  }
}

}  // namespace render
