/*
 * Declares the drawing calls that callers make on a view without knowing the class that carries
 * them out. Fill and line settings have calls of their own, while shapes and path steps take only
 * coordinates, so an implementation has to remember the settings in between. Default arguments
 * follow the static type of the call, so an override that declares other defaults would act
 * differently when called through this interface.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Geometry.h"
#include "veltmark/graphic/IVltViewObject.h"

namespace platform::display {
class BitmapData;
}

namespace veltmark::graphic {

// The drawing commands of a vector-graphics view. Optional arguments take
// the framework's defaults when left out.
class IVltGraphics : public virtual IVltViewObject {
 public:
  using Colors = std::vector<std::uint32_t>;
  using Alphas = std::vector<double>;
  using Ratios = std::vector<int>;

  // "linear" or "radial".
  virtual void beginGradientFill(const std::string& type, const Colors& colors, const Alphas& alphas,
                                 const Ratios& ratios,
                                 const std::optional<platform::display::Matrix>& matrix = std::nullopt,
                                 const std::optional<std::string>& spreadMethod = std::nullopt,
                                 const std::optional<std::string>& interpolationMethod = std::nullopt,
                                 double focalPointRatio = 0) = 0;
  // The pointer arrives by reference, so an implementation that needs the bitmap after the call
  // has to keep its own copy of the pointer.
  virtual void beginBitmapFill(const std::shared_ptr<platform::display::BitmapData>& bitmap,
                               const std::optional<platform::display::Matrix>& matrix = std::nullopt,
                               bool repeat = true, bool smooth = false) = 0;
  // The colour is signed here but unsigned in Colors, so a value above 0x7FFFFFFF turns negative
  // on the way in.
  virtual void beginFill(std::int32_t color, double alpha = 1) = 0;
  virtual void clear() = 0;
  virtual void curveTo(double controlX, double controlY, double anchorX, double anchorY) = 0;
  virtual void drawCircle(double x, double y, double radius) = 0;
  virtual void drawEllipse(double x, double y, double width, double height) = 0;
  virtual void drawRect(double x, double y, double width, double height) = 0;
  // A height left out arrives as an empty optional, which an implementation can tell from a height
  // of 0.
  virtual void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             std::optional<double> ellipseHeight = std::nullopt) = 0;
  virtual void endFill() = 0;
  virtual void lineGradientStyle(const std::string& type, const Colors& colors, const Alphas& alphas,
                                 const Ratios& ratios,
                                 const std::optional<platform::display::Matrix>& matrix = std::nullopt,
                                 const std::optional<std::string>& spreadMethod = std::nullopt,
                                 const std::optional<std::string>& interpolationMethod = std::nullopt,
                                 double focalPointRatio = 0) = 0;
  // Called with no arguments it passes no thickness at all, which is distinct from 0, while
  // colour, alpha and miter limit arrive as 0, 1 and 3.
  virtual void lineStyle(std::optional<double> thickness = std::nullopt, std::int32_t color = 0,
                         double alpha = 1, bool pixelHinting = false,
                         const std::optional<std::string>& scaleMode = std::nullopt,
                         const std::optional<std::string>& caps = std::nullopt,
                         const std::optional<std::string>& joints = std::nullopt, double miterLimit = 3) = 0;
  virtual void lineTo(double x, double y) = 0;
  virtual void moveTo(double x, double y) = 0;
};

}  // namespace veltmark::graphic
