/*
 * Wraps a real view manager and forwards every create call to it, so the views are the real ones.
 * On the way it notes the names passed for bitmaps and animations and counts the glow filters, for
 * a test to read afterwards from the public fields. Sprites, text fields, graphics and buttons
 * pass through unrecorded.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/GlowFilter.h"
#include "veltmark/graphic/IVltViewManager.h"

namespace hud::test {

// The game's view manager, with the art ids asked of it written down.
class RecordingViewManager : public veltmark::graphic::IVltViewManager {
 public:
  explicit RecordingViewManager(std::shared_ptr<veltmark::graphic::IVltViewManager> real)
      : m_real(std::move(real)) {}
  ViewPtr createBitmap(const std::string& name) override {
    ids.push_back(name);
    return m_real->createBitmap(name);
  }
  ViewPtr createAnimation(const std::string& name, bool selfDestroy) override {
    ids.push_back(name);
    return m_real->createAnimation(name, selfDestroy);
  }
  ViewPtr createSprite() override { return m_real->createSprite(); }
  ViewPtr createTextField() override { return m_real->createTextField(); }
  ViewPtr createGraphics() override { return m_real->createGraphics(); }
  ViewPtr createButton(const ViewPtr& up, const ViewPtr& down, const ViewPtr& over, const ViewPtr& disabled,
                       const ViewPtr& hit) override {
    return m_real->createButton(up, down, over, disabled, hit);
  }
  platform::display::GlowFilter createGlowFilter(std::uint32_t color, double alpha, double blurX,
                                                 double blurY, double strength, int quality, bool inner,
                                                 bool knockout) override {
    ++glows;
    return m_real->createGlowFilter(color, alpha, blurX, blurY, strength, quality, inner, knockout);
  }
  // Not forwarded: the wrapped manager is shared, and disposing the wrapper leaves it usable.
  void dispose() override {}

  // In call order with repeats kept. A name is noted before the call is forwarded, so it is listed
  // whatever the real manager makes of it.
  std::vector<std::string> ids;
  int glows = 0;

 private:
  std::shared_ptr<veltmark::graphic::IVltViewManager> m_real;
};

}  // namespace hud::test
