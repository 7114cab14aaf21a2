/*
 * Declares a vector-drawing view that wraps one framework sprite behind the drawing interface.
 * Drawing calls build up a picture, render places it using the parent's matrix, and
 * convertToBitmap and clearBitmap move between commands and a raster held in m_bitmap. Its size is
 * reported for whichever of the two it holds. The sprite, the drawing container and the raster are
 * shared pointers, while the Graphics is reached through a raw one.
 */
#pragma once

#include <memory>

#include "platform/display/Geometry.h"
#include "veltmark/graphic/IVltGraphics.h"
#include "veltmark/graphic/IVltViewObjectNME.h"
#include "veltmark/graphic/VltViewObject.h"

namespace platform::display {
// Forward declarations are enough while the header names these types through pointers; code that
// dereferences them needs the full headers.
class Bitmap;
class Graphics;
class Sprite;
}  // namespace platform::display

namespace veltmark::graphic {

// A view of shapes drawn with vector commands. Not batched: each frame the
// wrapped framework sprite is placed in the layer's drawing container with
// the view's combined matrix. convertToBitmap rasterises the drawing once,
// centred on the view's origin, and drops the commands. Takes no touches.
class VltGraphicsNME : public VltViewObject, public IVltViewObjectNME, public virtual IVltGraphics {
 public:
  // Explicit, so a sprite pointer never turns silently into a view.
  explicit VltGraphicsNME(std::shared_ptr<platform::display::Sprite> sprite);

  // Default arguments follow the static type of the caller's pointer, not the override that runs,
  // so keep these defaults equal to those of the interface.
  void beginBitmapFill(const std::shared_ptr<platform::display::BitmapData>& bitmap,
                       const std::optional<platform::display::Matrix>& matrix = std::nullopt,
                       bool repeat = true, bool smooth = false) override;
  void beginFill(std::int32_t color, double alpha = 1) override;
  void beginGradientFill(const std::string& type, const Colors& colors, const Alphas& alphas,
                         const Ratios& ratios,
                         const std::optional<platform::display::Matrix>& matrix = std::nullopt,
                         const std::optional<std::string>& spreadMethod = std::nullopt,
                         const std::optional<std::string>& interpolationMethod = std::nullopt,
                         double focalPointRatio = 0) override;
  void clear() override;
  void curveTo(double controlX, double controlY, double anchorX, double anchorY) override;
  void drawCircle(double x, double y, double radius) override;
  void drawEllipse(double x, double y, double width, double height) override;
  void drawRect(double x, double y, double width, double height) override;
  // An absent ellipseHeight can be told apart from a height of 0.
  void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                     std::optional<double> ellipseHeight = std::nullopt) override;
  void endFill() override;
  void lineGradientStyle(const std::string& type, const Colors& colors, const Alphas& alphas,
                         const Ratios& ratios,
                         const std::optional<platform::display::Matrix>& matrix = std::nullopt,
                         const std::optional<std::string>& spreadMethod = std::nullopt,
                         const std::optional<std::string>& interpolationMethod = std::nullopt,
                         double focalPointRatio = 0) override;
  // The optional thickness lets a call without one differ from a call with thickness 0.
  void lineStyle(std::optional<double> thickness = std::nullopt, std::int32_t color = 0, double alpha = 1,
                 bool pixelHinting = false, const std::optional<std::string>& scaleMode = std::nullopt,
                 const std::optional<std::string>& caps = std::nullopt,
                 const std::optional<std::string>& joints = std::nullopt, double miterLimit = 3) override;
  void lineTo(double x, double y) override;
  void moveTo(double x, double y) override;

  void convertToBitmap();
  void clearBitmap();

  // The touch checks ignore position and state, so their answer is the same for every input.
  bool checkTouchDown(double, double, bool, int) override { return false; }
  bool checkTouchUp(double, double, bool, int) override { return false; }
  bool updateMove(double, double, bool) override { return false; }

  VltViewObjectContainer* set_parent(VltViewObjectContainer* parent) override;
  // The drawing's and the raster's extent in the sprite's space.
  double get_width() override;
  double get_height() override;
  void render(VltRenderData& renderData, const VltMatrix& parentMatrix) override;

  std::shared_ptr<platform::display::Sprite> sprite;
  std::shared_ptr<platform::display::Sprite> drawPlace;
  // Owns nothing: valid just as long as the object that holds the Graphics lives.
  platform::display::Graphics* g = nullptr;
  // Returns the member by reference, so a kept reference sees later replacements; copy the pointer
  // to hold on to one bitmap.
  const std::shared_ptr<platform::display::Bitmap>& get_bitmap() const { return m_bitmap; }

 protected:
  void customDispose() override;
  platform::display::Rectangle contentBounds() const;

  // In the framework's form, whose translation has the opposite sign to VltMatrix's;
  // VltMatrix::toDisplayMatrix converts.
  platform::display::Matrix __matrix2;
  std::shared_ptr<platform::display::Bitmap> m_bitmap;
};

}  // namespace veltmark::graphic
