#include "render/VltViewMangerNME.h"

#include <stdexcept>

#include "app/base/ScreenConst.h"
#include "platform/Trace.h"
#include "platform/display/Sprite.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "render/ViewKinds.h"
#include "render/VltButtonNME.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltRenderData.h"
#include "veltmark/graphic/VltSpriteNME.h"

namespace render {

namespace {
constexpr const char* ERROR_CREATE_BITMAP = "createBitmap Unknow ID !!";
constexpr const char* ERROR_CREATE_ANIMATION = "createAnimation Unknow ID !!";
}  // namespace

using veltmark::core::create;
using veltmark::graphic::VltSpriteNME;

// The makers must be in place before the first create call, otherwise text fields and graphics
// would come out as plain sprites.
VltViewMangerNME::VltViewMangerNME() { installViewKinds(); }

void VltViewMangerNME::initAtlasManager() {
  m_atlas.clear();
  additionalDescriptions.clear();
}

void VltViewMangerNME::addAtlas(const AtlasPtr& atlas) {
  // An atlas with the same textureID replaces the earlier one, and a null atlas is ignored.
  if (atlas) m_atlas[atlas->textureID] = atlas;
}

VltViewMangerNME::AtlasPtr VltViewMangerNME::removeAtlas(std::int32_t id) {
  const auto found = m_atlas.find(id);
  if (found == m_atlas.end()) return nullptr;
  // The copy keeps the atlas alive across the erase and passes it to the caller; it is not
  // disposed here.
  AtlasPtr atlas = found->second;
  m_atlas.erase(found);
  return atlas;
}

std::shared_ptr<veltmark::graphic::AdvTilesheet> VltViewMangerNME::getTileSheet(std::int32_t id) const {
  const auto found = m_atlas.find(id);
  return found == m_atlas.end() ? nullptr : found->second->tileSheet;
}

VltViewMangerNME::DescriptorPtr VltViewMangerNME::getResourceDescriptor(const std::string& name) const {
  // The map is ordered by id, so if atlases 3 and 7 both hold the name, atlas 3 answers. Extra
  // descriptors are reached only when no atlas has it.
  for (const auto& [id, atlas] : m_atlas) {
    if (atlas->hasRes(name)) return atlas;
  }
  const auto found = additionalDescriptions.find(name);
  return found == additionalDescriptions.end() ? nullptr : found->second;
}

std::string VltViewMangerNME::getUnknowClipClass(const std::string&) const { return UNKNOWN_CLIP_CLASS; }

VltViewMangerNME::ViewPtr VltViewMangerNME::unknownPlaceholder(const char* operation) {
  // The stand-in itself is missing: asking for it again would never end.
  if (!m_unknownTraced) {
    platform::trace(std::string(operation) + ": no resource \"" + UNKNOWN_CLIP_CLASS +
                    "\", using an empty view");
    m_unknownTraced = true;
  }
  auto placeholder = create<VltSpriteNME>();
  placeholder->set_name(UNKNOWN_CLIP_CLASS);
  return placeholder;
}

VltViewMangerNME::ViewPtr VltViewMangerNME::createBitmap(const std::string& name) {
  if (name.empty()) throw std::invalid_argument(ERROR_CREATE_BITMAP);
  if (const DescriptorPtr descriptor = getResourceDescriptor(name)) {
    if (ViewPtr view = descriptor->createViewObject(name)) return view;
  }
  if (name == UNKNOWN_CLIP_CLASS) return unknownPlaceholder("createBitmap");
  missingArt.insert(name);
  // Named after what it stands for, so that a missing picture can be found.
  ViewPtr placeholder = createBitmap(getUnknowClipClass(name));
  placeholder->set_name(UNKNOWN_CLIP_CLASS);
  return placeholder;
}

VltViewMangerNME::ViewPtr VltViewMangerNME::createAnimation(const std::string& name, bool selfDestroy) {
  if (name.empty()) throw std::invalid_argument(ERROR_CREATE_ANIMATION);
  const DescriptorPtr descriptor = getResourceDescriptor(name);
  ViewPtr view = descriptor ? descriptor->createViewObject(name) : nullptr;
  if (!view) {
    if (name == UNKNOWN_CLIP_CLASS) return unknownPlaceholder("createAnimation");
    missingArt.insert(name);
    ViewPtr placeholder = createAnimation(getUnknowClipClass(name));
    placeholder->set_name(UNKNOWN_CLIP_CLASS);
    return placeholder;
  }
  ViewPtr result = view;
  // Callers expect something that plays, so a still view is wrapped in the placeholder animation.
  // With no maker installed the view is returned bare, and the cast below then fails, leaving
  // selfDestroy unapplied.
  if (dynamic_cast<veltmark::graphic::IVltAnimation*>(view.get()) == nullptr && fakeAnimationFactory) {
    auto placeholder = fakeAnimationFactory();
    // The wrapper becomes the result, so the resource name is put on the child inside it.
    view->set_name(name);
    placeholder->addChild(view);
    result = placeholder;
  }
  if (auto* animation = dynamic_cast<veltmark::graphic::IVltAnimation*>(result.get())) {
    animation->set_selfDestroy(selfDestroy);
  }
  return result;
}

VltViewMangerNME::ViewPtr VltViewMangerNME::createSprite() { return create<VltSpriteNME>(); }

VltViewMangerNME::ViewPtr VltViewMangerNME::createTextField() {
  if (textFieldFactory) return textFieldFactory(app::ScreenConst::get_scale());
  return create<VltSpriteNME>();
}

VltViewMangerNME::ViewPtr VltViewMangerNME::createGraphics() {
  if (graphicsFactory) return graphicsFactory();
  return create<VltSpriteNME>();
}

VltViewMangerNME::ViewPtr VltViewMangerNME::createButton(const ViewPtr& up, const ViewPtr& down,
                                                         const ViewPtr& over, const ViewPtr& disabled,
                                                         const ViewPtr& hit) {
  auto button = create<veltmark::gui::VltButtonNME>(up, down, over, disabled, hit);
  // When this manager is not a KX5VisualManager the cast gives null, and the button works without
  // pointer-move tracking.
  button->set_visual_manager(dynamic_cast<KX5VisualManager*>(this));
  return button;
}

platform::display::GlowFilter VltViewMangerNME::createGlowFilter(std::uint32_t color, double alpha,
                                                                 double blurX, double blurY, double strength,
                                                                 int quality, bool inner, bool knockout) {
  return {color, alpha, blurX, blurY, strength, quality, inner, knockout};
}

std::shared_ptr<veltmark::graphic::ITextField> VltViewMangerNME::createStyledTextField() {
  return std::dynamic_pointer_cast<veltmark::graphic::ITextField>(createTextField());
}

std::shared_ptr<platform::display::GlowFilter> VltViewMangerNME::createGlowFilter(
    const veltmark::graphic::GlowFilterArgs& args) {
  // Only absent arguments take a value from the default-constructed filter; an explicit zero, such
  // as alpha 0, is kept.
  const platform::display::GlowFilter defaults;
  return std::make_shared<platform::display::GlowFilter>(
      createGlowFilter(args.color.value_or(defaults.color), args.alpha.value_or(defaults.alpha),
                       args.blurX.value_or(defaults.blurX), args.blurY.value_or(defaults.blurY),
                       args.strength.value_or(defaults.strength), args.quality.value_or(defaults.quality),
                       args.inner.value_or(defaults.inner), args.knockout.value_or(defaults.knockout)));
}

void VltViewMangerNME::preprender(RenderLayerNME& layer, veltmark::graphic::VltRenderData& renderData) {
  // Hiding has to precede the walk, since afterwards it would also hide whatever the walk had made
  // visible.
  if (renderData.textsPlace) {
    for (const auto& child : renderData.textsPlace->children()) child->set_visible(false);
  }
  if (renderData.drawPlace) {
    for (const auto& child : renderData.drawPlace->children()) child->set_visible(false);
  }
  // The layer is the root of its tree, so it starts with no parent transform.
  m_identity.identity();
  layer.render(renderData, m_identity);
}

int VltViewMangerNME::render(platform::display::Sprite& sprite,
                             veltmark::graphic::VltRenderData& renderData) {
  // Without the clear, this frame's tiles would be added to those already drawn on the sprite.
  sprite.graphics().clear();
  int draws = 0;
  for (std::size_t i = 0; i < renderData.renderData.size(); ++i) {
    // Batches go out in index order, so later ones land on top. With counts 4, 0 and 7 and both
    // used atlases ready, two draws are made and 2 is returned.
    const int count = renderData.getTilesCountAtLayer(static_cast<int>(i));
    if (count <= 0) continue;
    const auto found = m_atlas.find(renderData.dataKeys[i]);
    // An atlas that is gone or still loading has no complete tile sheet yet.
    if (found == m_atlas.end() || !found->second->isLoaded() || !found->second->tileSheet) continue;
    // The count limits the draw to the tiles in use. The clips list may be shorter than the batch
    // list; a batch beyond its end is drawn unclipped.
    sprite.graphics().drawTiles(found->second->tileSheet, renderData.renderData[i], found->second->smooth,
                                platform::display::Graphics::TILE_TRANS_2X2, count,
                                i < renderData.clips.size() ? renderData.clips[i] : std::nullopt);
    ++draws;
  }
  return draws;
}

void VltViewMangerNME::disposeAtlasManager() {
  // Atlases are merely released here and live on if held elsewhere, whereas the extra descriptors
  // are disposed before their entries go.
  m_atlas.clear();
  for (auto& [name, descriptor] : additionalDescriptions) {
    if (descriptor) descriptor->dispose();
  }
  additionalDescriptions.clear();
}

void VltViewMangerNME::customDispose() {
  disposeAtlasManager();
  veltmark::core::VltBaseObject::customDispose();
}

}  // namespace render
