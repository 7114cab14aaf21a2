#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "veltmark/core/VltBaseObject.h"
#include "veltmark/graphic/ITextViewFactory.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/IVltViewObjectDescriptor.h"
#include "veltmark/graphic/VltMatrix.h"
#include "veltmark/graphic/atlas/VltAtlasData.h"

namespace platform::display {
class Sprite;
}

namespace veltmark::graphic {
class VltRenderData;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace render {

class RenderLayerNME;

// The engine's view manager: the registry of atlases by texture id, the extra
// resource descriptors, the view factories, and the preparation and batched
// draw of a render layer.
class VltViewMangerNME : public veltmark::core::VltBaseObject,
                         public virtual veltmark::graphic::IVltViewManager,
                         public veltmark::graphic::ITextViewFactory {
 public:
  using ViewPtr = veltmark::graphic::IVltViewManager::ViewPtr;
  using AtlasPtr = std::shared_ptr<veltmark::graphic::atlas::VltAtlasData>;
  using DescriptorPtr = std::shared_ptr<veltmark::graphic::IVltViewObjectDescriptor>;

  static constexpr const char* UNKNOWN_CLIP_CLASS = "UnknownClicpClass";

  // Makers of the view kinds defined elsewhere, installed by the code that
  // defines them. Without one, the factory answers a plain sprite (text field,
  // graphics) or leaves the view unwrapped (placeholder animation), and the
  // composition file's entries are skipped.
  static inline std::function<ViewPtr(double hdScale)> textFieldFactory;
  static inline std::function<ViewPtr()> graphicsFactory;
  static inline std::function<std::shared_ptr<veltmark::graphic::VltViewObjectContainer>()>
      fakeAnimationFactory;
  static inline std::function<DescriptorPtr(veltmark::graphic::IVltViewManager& manager,
                                            const std::vector<std::string>& names)>
      compositionDescriptorFactory;

  VltViewMangerNME();

  // The atlas manager's table made afresh, and one tile sheet by atlas id:
  // the manager's interface, not called in the game yet.
  void initAtlasManager();
  void addAtlas(const AtlasPtr& atlas);
  AtlasPtr removeAtlas(std::int32_t id);
  std::shared_ptr<veltmark::graphic::AdvTilesheet> getTileSheet(std::int32_t id) const;
  DescriptorPtr getResourceDescriptor(const std::string& name) const;
  std::string getUnknowClipClass(const std::string& name) const;

  // The empty name throws std::invalid_argument; an unknown name answers the
  // view of "UnknownClicpClass".
  ViewPtr createBitmap(const std::string& name) override;
  ViewPtr createAnimation(const std::string& name, bool selfDestroy = false) override;
  ViewPtr createSprite() override;
  ViewPtr createTextField() override;
  ViewPtr createGraphics() override;
  ViewPtr createButton(const ViewPtr& up, const ViewPtr& down, const ViewPtr& over, const ViewPtr& disabled,
                       const ViewPtr& hit) override;
  platform::display::GlowFilter createGlowFilter(std::uint32_t color = 0xFF0000, double alpha = 1.0,
                                                 double blurX = 6.0, double blurY = 6.0,
                                                 double strength = 2.0, int quality = 1, bool inner = false,
                                                 bool knockout = false) override;
  // The text-style facade's factory: text fields as the facade's interface,
  // and glows with the defaults above for what the template leaves out.
  std::shared_ptr<veltmark::graphic::ITextField> createStyledTextField() override;
  std::shared_ptr<platform::display::GlowFilter> createGlowFilter(
      const veltmark::graphic::GlowFilterArgs& args) override;

  // Hides the layer's text and drawing objects and walks its tree.
  void preprender(RenderLayerNME& layer, veltmark::graphic::VltRenderData& renderData);
  // One batched draw per non-empty batch whose atlas is registered and
  // completely loaded; answers the number of draws.
  int render(platform::display::Sprite& sprite, veltmark::graphic::VltRenderData& renderData);
  void disposeAtlasManager();

  std::map<std::int32_t, AtlasPtr> m_atlas;
  std::map<std::string, DescriptorPtr> additionalDescriptions;
  // Every name asked for that no loaded atlas held, each once: what the
  // player saw as the "unknown image" stand-in (checked by the tests).
  std::set<std::string> missingArt;

 protected:
  void customDispose() override;

 private:
  ViewPtr unknownPlaceholder(const char* operation);

  veltmark::graphic::VltMatrix m_identity;
  bool m_unknownTraced = false;
};

}  // namespace render
