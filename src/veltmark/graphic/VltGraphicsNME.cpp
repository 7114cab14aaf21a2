/*
 * Offers vector drawing as a view, backed by a platform sprite rather than tile records. Drawing
 * calls go to g, the graphics of the child drawPlace; convertToBitmap turns that drawing into a
 * raster in a second child, and contentBounds measures both. render attaches the sprite to the
 * layer's drawPlace when it has no parent and updates its matrix and clip, and the sprite stays
 * there until set_parent(nullptr) or customDispose takes it out. The drawing calls need g, which
 * is null after customDispose.
 */
#include "veltmark/graphic/VltGraphicsNME.h"

#include <algorithm>
#include <cmath>

#include "platform/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "veltmark/graphic/VltRenderData.h"

namespace veltmark::graphic {

namespace {

using platform::display::Graphics;

Graphics::GradientType gradientType(const std::string& type) {
  // Any name other than "radial", an empty one included, selects the linear gradient.
  return type == "radial" ? Graphics::GradientType::RADIAL : Graphics::GradientType::LINEAR;
}

// The caller's shared pointer keeps the object alive while its parent lets go of it.
void detach(const std::shared_ptr<platform::display::DisplayObject>& object) {
  if (object && object->parent() != nullptr) object->parent()->removeChild(object.get());
}

}  // namespace

VltGraphicsNME::VltGraphicsNME(std::shared_ptr<platform::display::Sprite> sprite_)
    : sprite(std::move(sprite_)) {
  if (!sprite) sprite = std::make_shared<platform::display::Sprite>();
  // The drawing gets a sprite of its own below the outer one, so the raster can sit beside it and
  // convertToBitmap can draw the vectors alone.
  drawPlace = std::make_shared<platform::display::Sprite>();
  sprite->addChild(drawPlace);
  g = &drawPlace->graphics();
}

void VltGraphicsNME::beginBitmapFill(const std::shared_ptr<platform::display::BitmapData>& bitmap,
                                     const std::optional<platform::display::Matrix>& matrix, bool repeat,
                                     bool smooth) {
  // A missing matrix becomes a null pointer; a given one is passed by the address of the caller's
  // argument.
  g->beginBitmapFill(bitmap, matrix ? &*matrix : nullptr, repeat, smooth);
}

void VltGraphicsNME::beginFill(std::int32_t color, double alpha) {
  // The colour keeps its bits in the cast, so -1 becomes 0xFFFFFFFF.
  g->beginFill(static_cast<std::uint32_t>(color), alpha);
}

void VltGraphicsNME::beginGradientFill(const std::string& type, const Colors& colors, const Alphas& alphas,
                                       const Ratios& ratios,
                                       const std::optional<platform::display::Matrix>& matrix,
                                       const std::optional<std::string>&, const std::optional<std::string>&,
                                       double) {
  g->beginGradientFill(gradientType(type), colors, alphas, ratios, matrix ? &*matrix : nullptr);
}

void VltGraphicsNME::clear() { g->clear(); }

void VltGraphicsNME::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
  g->curveTo(controlX, controlY, anchorX, anchorY);
}

void VltGraphicsNME::drawCircle(double x, double y, double radius) { g->drawCircle(x, y, radius); }
void VltGraphicsNME::drawEllipse(double x, double y, double width, double height) {
  g->drawEllipse(x, y, width, height);
}
void VltGraphicsNME::drawRect(double x, double y, double width, double height) {
  g->drawRect(x, y, width, height);
}

void VltGraphicsNME::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                                   std::optional<double> ellipseHeight) {
  g->drawRoundRect(x, y, width, height, ellipseWidth, ellipseHeight ? &*ellipseHeight : nullptr);
}

void VltGraphicsNME::endFill() { g->endFill(); }

void VltGraphicsNME::lineGradientStyle(const std::string&, const Colors& colors, const Alphas& alphas,
                                       const Ratios&, const std::optional<platform::display::Matrix>&,
                                       const std::optional<std::string>&, const std::optional<std::string>&,
                                       double) {
  g->lineGradientStyle(colors, alphas);
}

void VltGraphicsNME::lineStyle(std::optional<double> thickness, std::int32_t color, double alpha, bool,
                               const std::optional<std::string>&, const std::optional<std::string>&,
                               const std::optional<std::string>&, double) {
  g->lineStyle(thickness ? &*thickness : nullptr, static_cast<std::uint32_t>(color), alpha);
}

void VltGraphicsNME::lineTo(double x, double y) { g->lineTo(x, y); }
void VltGraphicsNME::moveTo(double x, double y) { g->moveTo(x, y); }

void VltGraphicsNME::convertToBitmap() {
  const platform::display::Rectangle r = g->bounds();
  // Moves the top-left of the drawing to the raster's origin: bounds starting at x -30 give a
  // shift of +30, without which that part would be cut off.
  const platform::display::Matrix m{1, 0, 0, 1, -r.x, -r.y};
  platform::trace("convertToBitmap!! " + std::to_string(r.width) + " " + std::to_string(r.height));
  // A drawing without extent still gets a one-pixel raster.
  const int width =
      std::clamp(static_cast<int>(std::ceil(r.width)), 1, platform::display::BitmapData::MAX_SIZE);
  // Rounding up keeps a partly covered last row: a height of 50.2 gives 51 pixels. Anything beyond
  // MAX_SIZE is cut.
  const int height =
      std::clamp(static_cast<int>(std::ceil(r.height)), 1, platform::display::BitmapData::MAX_SIZE);
  auto data = std::make_shared<platform::display::BitmapData>(width, height, true, 0);
  data->draw(*drawPlace, m);
  // The vectors may go only after draw has copied them; left in place, they would show together
  // with the raster.
  g->clear();
  if (m_bitmap) {
    if (const auto& old = m_bitmap->get_bitmapData()) old->dispose();
    m_bitmap->set_bitmapData(data);
  } else {
    m_bitmap = std::make_shared<platform::display::Bitmap>(data, true);
    sprite->addChild(m_bitmap);
  }
  // The raster is centred on the sprite's origin wherever the drawing lay: 100 by 51 pixels go to
  // (-50, -25.5).
  m_bitmap->set_x(-0.5 * data->width());
  m_bitmap->set_y(-0.5 * data->height());
}

void VltGraphicsNME::clearBitmap() {
  if (m_bitmap && m_bitmap->get_bitmapData()) m_bitmap->get_bitmapData()->dispose();
}

platform::display::Rectangle VltGraphicsNME::contentBounds() const {
  platform::display::Rectangle r = g != nullptr ? g->bounds() : platform::display::Rectangle{};
  const bool drawn = g != nullptr && r.width > 0 && r.height > 0;
  // After clearBitmap the Bitmap object remains with disposed data, so its size must not count.
  if (m_bitmap && m_bitmap->get_bitmapData() && !m_bitmap->get_bitmapData()->disposed()) {
    const auto& data = *m_bitmap->get_bitmapData();
    const platform::display::Rectangle raster{m_bitmap->get_x(), m_bitmap->get_y(),
                                              static_cast<double>(data.width()),
                                              static_cast<double>(data.height())};
    // A drawing without area is left out, as its position alone could stretch the union. Otherwise
    // a drawing (0, 0, 100, 20) and a raster (-20, -20, 40, 40) give (-20, -20, 120, 40).
    if (!drawn) return raster;
    const double left = std::min(r.x, raster.x), top = std::min(r.y, raster.y);
    const double right = std::max(r.right(), raster.right()), bottom = std::max(r.bottom(), raster.bottom());
    return {left, top, right - left, bottom - top};
  }
  return r;
}

double VltGraphicsNME::get_width() { return contentBounds().width; }
double VltGraphicsNME::get_height() { return contentBounds().height; }

VltViewObjectContainer* VltGraphicsNME::set_parent(VltViewObjectContainer* parent) {
  // render only attaches, so without this a view taken from its container would leave its sprite
  // in the layer. The sprite check covers a call after customDispose.
  if (parent == nullptr && sprite) detach(sprite);
  return VltViewObject::set_parent(parent);
}

void VltGraphicsNME::render(VltRenderData& renderData, const VltMatrix& parentMatrix) {
  if (!m_visible || m_alpha == 0 || !sprite) return;
  __tmpMatrix.copyMatrixFrom(get_transformMatrix());
  __tmpMatrix.concat(parentMatrix);
  __matrix2 = __tmpMatrix.toDisplayMatrix();
  sprite->set_visible(true);
  sprite->set_matrix(__matrix2);
  sprite->set_clipRect(renderData.clip);
  if (sprite->parent() == nullptr && renderData.drawPlace) renderData.drawPlace->addChild(sprite);
}

void VltGraphicsNME::customDispose() {
  // g points into drawPlace, so it is cleared and nulled before that sprite is released.
  if (g != nullptr) g->clear();
  g = nullptr;
  if (m_bitmap) {
    if (const auto& data = m_bitmap->get_bitmapData()) data->dispose();
    detach(m_bitmap);
    m_bitmap.reset();
  }
  detach(drawPlace);
  drawPlace.reset();
  detach(sprite);
  sprite.reset();
  VltViewObject::customDispose();
}

}  // namespace veltmark::graphic
