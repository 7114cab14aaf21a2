#pragma once

#include <limits>
#include <memory>
#include <optional>

#include "platform/display/Geometry.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/signal/VltSignal.h"

namespace app {
class IDeviceControl;
}

namespace veltmark::graphic {
class VltViewObject;
}

namespace gui::item {

// Moves one view object, the content, inside a viewing rectangle: it follows
// the device's drags with elastic or rigid edges, lets the content glide
// back inside the edges and, in page mode (a page width other than 0), snaps
// it horizontally to whole pages. It draws and clips nothing; it only sets
// the content's x and y. Speeds are pixels per step of 1/30 s.
class ScrollLimiter : public veltmark::core::VltBaseObject {
 public:
  using Point = platform::display::Point;
  using Rectangle = platform::display::Rectangle;
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  static constexpr double NO_ANCHOR = 1e9;

  explicit ScrollLimiter(std::shared_ptr<app::IDeviceControl> device);

  const ViewPtr& get_viewObject() const { return m_viewObject; }
  // Takes the content's size and bounds and settles it at once: inside its
  // edges in free mode, on its page in page mode.
  const ViewPtr& set_viewObject(const ViewPtr& content);
  int get_pageX() const { return m_pageX; }
  // Clamped to the pages; nothing without content or in free mode.
  int set_pageX(int page);
  int getPageCount() const;
  double get_pageSizeX() const { return m_pageSizeX; }
  double set_pageSizeX(double size);
  bool get_panning() const;
  // Tests hold a pan on or off; the game's pans come from the device.
  bool set_panning(bool on);

  // A wheel step: the content moves by dy, stopping exactly at the edges.
  void MoveY(double dy);
  void calcSpeeds(double x, double y);
  void processPage();
  void updatePosition();

  static bool multiplySpeedX(Point& speed, const Point& factor);
  static bool multiplySpeedY(Point& speed, const Point& factor);
  // Both axes at once; the limiter uses the one-axis forms only.
  static void multiplySpeed(Point& speed, const Point& factor);
  static void correctSpeedByMax(Point& speed, const Point& limit);
  void correctSpeedByBorder(Point& speed, const Point& from, const Point& to);

  bool leftRight = true;
  bool upDown = true;
  std::optional<Rectangle> viewRectangleGlobal;
  bool enable = true;
  bool elastic = true;
  Point c_maxSpeed{100, 100};
  veltmark::signal::VltSignal0 signalPanEnded;
  Point m_speed{0, 0};
  Point m_moveDampingFactor{0.9, 0.9};
  Point m_moveBackDampingFactor{0.2, 0.2};
  Point m_maxSpeed{100, 100};
  Point m_beginPanPoint{0, 0};
  Point m_beginVOPoint{0, 0};
  Point m_lastPoint{0, 0};
  Point m_overheadPoint{NO_ANCHOR, NO_ANCHOR};
  Point m_moveSpeedLast{0, 0};
  Rectangle m_viewObjectRect;
  double m_width = 0;
  double m_height = 0;
  bool m_panned = true;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  void dragTo(double px, double py);

  std::shared_ptr<app::IDeviceControl> m_devCtrl;
  ViewPtr m_viewObject;
  double m_pageSizeX = 0;
  int m_pageX = 0;
  double m_curPanningTime = std::numeric_limits<double>::infinity();
  bool _lr = true;
  bool _ud = true;
};

}  // namespace gui::item
