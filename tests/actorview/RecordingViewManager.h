#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltAnimation.h"
#include "veltmark/graphic/VltSpriteNME.h"

// A view manager for the views' tests that records the art it is asked for
// and answers plain views of known sizes.
namespace actorview::testing {

using veltmark::graphic::VltViewObject;

// An animation of a number of frames and a size, centred on its origin.
class TestAnimation : public veltmark::graphic::VltAnimation {
 public:
  TestAnimation(const std::string& id, int frames, double width, double height)
      : m_width(width), m_height(height) {
    set_name(id);
    m_totalFrame = frames;
    m_endFrame = frames;
    m_currentFrame = 1;
  }
  platform::display::Rectangle getBounds(VltViewObject*) override {
    return {-m_width / 2, -m_height / 2, m_width, m_height};
  }
  void process(double dt) override {
    ++processCalls;
    VltAnimation::process(dt);
  }

  int processCalls = 0;

 private:
  double m_width;
  double m_height;
};

// A still picture of a size, hanging from its top-left corner.
class TestBitmap : public VltViewObject {
 public:
  TestBitmap(const std::string& id, double width) : m_width(width) { set_name(id); }
  platform::display::Rectangle getBounds(VltViewObject*) override { return {0, 0, m_width, 4}; }

 private:
  double m_width;
};

// Records every art request in order; animations have 4 frames and are
// 20 x 20, pictures are 20 wide, unless told otherwise by id.
class RecordingViewManager : public veltmark::core::VltDisposableObject,
                             public veltmark::graphic::IVltViewManager {
 public:
  struct Request {
    std::string kind;  // "bitmap" or "animation"
    std::string id;
    bool operator==(const Request&) const = default;
  };

  ViewPtr createBitmap(const std::string& name) override {
    if (name.empty()) throw std::invalid_argument("createBitmap Unknow ID !!");
    requests.push_back({"bitmap", name});
    const auto width = widths.find(name);
    return veltmark::core::create<TestBitmap>(name, width == widths.end() ? 20.0 : width->second);
  }
  ViewPtr createAnimation(const std::string& name, bool selfDestroy = false) override {
    if (name.empty()) throw std::invalid_argument("createAnimation Unknow ID !!");
    requests.push_back({"animation", name});
    const auto frameCount = frames.find(name);
    const auto size = sizes.find(name);
    auto animation = veltmark::core::create<TestAnimation>(
        name, frameCount == frames.end() ? 4 : frameCount->second,
        size == sizes.end() ? 20.0 : size->second.first, size == sizes.end() ? 20.0 : size->second.second);
    animation->set_selfDestroy(selfDestroy);
    return animation;
  }
  ViewPtr createSprite() override { return veltmark::core::create<veltmark::graphic::VltSpriteNME>(); }
  ViewPtr createTextField() override { return createSprite(); }
  ViewPtr createGraphics() override { return createSprite(); }
  ViewPtr createButton(const ViewPtr&, const ViewPtr&, const ViewPtr&, const ViewPtr&,
                       const ViewPtr&) override {
    return createSprite();
  }
  platform::display::GlowFilter createGlowFilter(std::uint32_t color, double alpha, double blurX,
                                                 double blurY, double strength, int quality, bool inner,
                                                 bool knockout) override {
    return {color, alpha, blurX, blurY, strength, quality, inner, knockout};
  }

  // The ids asked for, of one kind, in order.
  std::vector<std::string> ids(const std::string& kind) const {
    std::vector<std::string> result;
    for (const Request& request : requests) {
      if (request.kind == kind) result.push_back(request.id);
    }
    return result;
  }

  std::vector<Request> requests;
  std::map<std::string, int> frames;
  std::map<std::string, std::pair<double, double>> sizes;
  std::map<std::string, double> widths;
};

}  // namespace actorview::testing
