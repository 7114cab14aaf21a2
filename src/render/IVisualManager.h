/*
 * Abstract contract through which screens create layers, put them into the ordered list, have
 * atlases loaded for them and choose the pointer picture, without including the concrete manager.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "veltmark/graphic/IVltViewManager.h"

namespace render {

class RenderLayerNME;

// The game's display as screens see it: layers, atlas loading and cursors.
class IVisualManager : public virtual veltmark::graphic::IVltViewManager {
 public:
  using LayerPtr = std::shared_ptr<RenderLayerNME>;

  virtual const LayerPtr& get_systemLayer() const = 0;
  virtual const LayerPtr& get_mouseLayer() const = 0;
  virtual bool isActive() const = 0;
  virtual void reloadAtlases(const std::vector<std::string>* extraNames = nullptr) = 0;
  // In KX5VisualManager the new layer is not yet listed; it is drawn and gets input after
  // addRenderLayer or insertRenderLayerAt.
  virtual LayerPtr createRenderLayer(const std::vector<std::string>& atlasNames, double backAlpha = -1.0,
                                     std::uint32_t backColor = 0) = 0;
  virtual void addRenderLayer(const LayerPtr& layer) = 0;
  virtual void removeRenderLayer(RenderLayerNME* layer) = 0;
  virtual void renderAll() = 0;
  // KX5VisualManager answers -1 for a layer that is not listed.
  virtual int getRenderLayerPosiotion(const RenderLayerNME* layer) const = 0;
  virtual void insertRenderLayerAt(const LayerPtr& layer, int index) = 0;
  virtual void ShowCustomCursor() = 0;
  virtual void HideCustomCursor() = 0;
  virtual void SetCustomCursor(int type, const std::shared_ptr<veltmark::graphic::VltViewObject>& image) = 0;
  virtual void SetCustomCursorType(int type) = 0;
};

}  // namespace render
