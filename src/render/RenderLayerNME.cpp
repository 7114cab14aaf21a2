/*
 * Runs one screen layer: it builds the sprite tree, has the view manager fill and draw it each
 * frame, passes pointer events on, and can cover the picture with a mask that has lit holes. The
 * tree hangs from `image`, with the optional background at the bottom, then `drawPlace`,
 * `renderPlace` and `textsPlace`, and the glow and mask bitmaps added last. The mask and the glow
 * share one size and one coordinate system, so a hole cut in the first lines up with the light
 * painted in the second. Holes can be drawn only after `initSpotLayer`, and disposal drops the
 * whole tree.
 */
#include "render/RenderLayerNME.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/base/ScreenConst.h"
#include "app/global/Global.h"
#include "platform/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "render/KX5VisualManager.h"
#include "render/VltViewMangerNME.h"

namespace render {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::Sprite;

namespace {

// The warm light each hole lets through: pale gold at its heart and amber
// toward its rim, strongest for a small light (a torch, a tower's fire) and
// fainter for a wide one (a cave), so that a tower's pool still shows inside
// a cave's. The glow is laid over the ground, so a stop darker than the
// ground would dim it: every stop that shows is at least as bright as snow
// by day (luminance about 225), and the light only warms snow while it
// brightens everything darker.
constexpr std::array<std::uint32_t, 4> GLOW_COLORS = {0xFFEEB0, 0xFFE088, 0xFFCC60, 0xF0B050};
// Colours, alphas and ratios are parallel by index, so a stop added to one array needs an entry in
// the other two. Ratios must rise from 0 to 255, the range that `glowColourAt` maps a distance
// onto.
constexpr std::array<double, 4> GLOW_ALPHAS = {1.0, 0.75, 0.3, 0.0};
constexpr std::array<double, 4> GLOW_RATIOS = {0, 90, 190, 255};
constexpr double GLOW_PEAK = 0.5;
constexpr double GLOW_WIDE_PEAK = 0.2;
// Radii (picture pixels) up to which a glow is at its peak, and from which
// it is at its wide peak; between them it fades evenly.
constexpr double GLOW_NARROW = 128.0;
constexpr double GLOW_WIDE = 320.0;

// Clamping keeps the result between the two peaks for any radius. A radius of 224 is halfway from
// 128 to 320, so it gives 0.5 - 0.3 * 0.5 = 0.35.
double glowStrength(double radius) {
  const double wide = std::clamp((radius - GLOW_NARROW) / (GLOW_WIDE - GLOW_NARROW), 0.0, 1.0);
  return GLOW_PEAK + (GLOW_WIDE_PEAK - GLOW_PEAK) * wide;
}

// The glow's colour (0xAARRGGBB) at a distance from its centre, in parts of
// its radius.
std::uint32_t glowColourAt(double distance, double strength) {
  // Half the radius becomes 127.5, which lies between the ratios 90 and 190, so f is 0.375. The
  // alpha is then 0.75 - 0.45 * 0.375 = 0.58, and a strength of 0.5 brings it to 0.29, or 74 in
  // the top byte.
  const double at = std::clamp(distance, 0.0, 1.0) * 255.0;
  // Starting at 1 and stopping at the last index keeps both `stop - 1` and `stop` inside the
  // arrays.
  std::size_t stop = 1;
  while (stop + 1 < GLOW_RATIOS.size() && at > GLOW_RATIOS[stop]) ++stop;
  const double from = GLOW_RATIOS[stop - 1], to = GLOW_RATIOS[stop];
  // Two equal ratios would divide by zero, so such a pair takes the later stop outright.
  const double f = to > from ? std::clamp((at - from) / (to - from), 0.0, 1.0) : 1.0;
  const auto channel = [&](int shift) {
    const double a = (GLOW_COLORS[stop - 1] >> shift) & 0xFF, b = (GLOW_COLORS[stop] >> shift) & 0xFF;
    return static_cast<std::uint32_t>(std::lround(a + (b - a) * f));
  };
  const double alpha = (GLOW_ALPHAS[stop - 1] + (GLOW_ALPHAS[stop] - GLOW_ALPHAS[stop - 1]) * f) * strength;
  const auto a = static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
  return (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

void removeFromParent(const std::shared_ptr<platform::display::DisplayObject>& object) {
  if (object && object->parent() != nullptr) object->parent()->removeChild(object.get());
}

}  // namespace

RenderLayerNME::RenderLayerNME(std::vector<std::string> atlasNames_, double backAlpha,
                               std::uint32_t backColor) {
  // The margin must be set before `initSpotLayer`, which widens the bitmaps by it on both sides.
  spotDX = app::ScreenConst::max_width_side_bar;
  m_backColor = 0;
  set_touchEnable(true);
  atlasNames = std::move(atlasNames_);
  image = std::make_shared<Sprite>();
  image->set_scaleX(app::ScreenConst::get_screenScale());
  image->set_scaleY(app::ScreenConst::get_screenScale());
  textsPlace = std::make_shared<Sprite>();
  drawPlace = std::make_shared<Sprite>();
  renderData = std::make_shared<veltmark::graphic::VltRenderData>(textsPlace, drawPlace);
  m_backColor = backColor;
  // A negative alpha means no background, while 0 still creates one. `image` must already exist,
  // because the background is added to it.
  enableBack(backAlpha >= 0, backColor, backAlpha);
  image->addChild(drawPlace);
  renderPlace = std::make_shared<Sprite>();
  image->addChild(renderPlace);
  image->addChild(textsPlace);
}

// The order matters: the data is reset, filled by the view manager, flushed, and only then drawn.
// Drawing happens whether or not `FPS` is set; the flag only decides if the statistics text is
// returned. After disposal there is no `renderData` and the call does nothing.
std::string RenderLayerNME::processRender(VltViewMangerNME& viewManager) {
  if (!renderData) return {};
  const int tiles = renderData->reset();
  viewManager.preprender(*this, *renderData);
  renderData->flush();
  const int draws = viewManager.render(*renderPlace, *renderData);
  if (!KX5VisualManager::FPS) return {};
  return " | DRW: " + std::to_string(draws) + " | TTL: " + std::to_string(tiles);
}

bool RenderLayerNME::eventDown(double x, double y, int button) {
  signalTouchDown.dispatch(this, x, y, button);
  // The children are asked before the background, so they get the event even on a layer whose
  // background claims it anyway.
  return checkTouchDown(x, y, false, button) || hasBack();
}

bool RenderLayerNME::eventUp(double x, double y, int button) {
  signalTouchUp.dispatch(this, x, y, button);
  return checkTouchUp(x, y, false, button) || hasBack();
}

bool RenderLayerNME::eventMove(double x, double y) { return updateMove(x, y, false) || hasBack(); }

bool RenderLayerNME::eventClick(double x, double y, int button) {
  signalTouch.dispatch(this, x, y, button);
  // Unlike the down, up and move events, a click is claimed only by a background with an alpha
  // above 0. `hasBack()` comes first because `back` may be null.
  return hasBack() && back->get_alpha() > 0;
}

void RenderLayerNME::enableBack(bool enable, std::uint32_t color, double alpha) {
  if (back) {
    removeFromParent(back);
    back.reset();
  }
  if (!enable) return;
  back = std::make_shared<Sprite>();
  const auto& area = app::ScreenConst::screen_window;
  // The fill is opaque and the transparency sits on the sprite, so `set_backAlpha` can change it
  // without redrawing.
  back->graphics().beginFill(color, 1);
  back->graphics().drawRect(area.x, area.y, area.width, area.height);
  back->graphics().endFill();
  image->addChildAt(back, 0);
  back->set_alpha(alpha);
}

double RenderLayerNME::get_backAlpha() const { return back ? back->get_alpha() : -1; }

double RenderLayerNME::set_backAlpha(double value) {
  if (!back) return -1;
  back->set_alpha(value);
  return value;
}

void RenderLayerNME::resize() {
  const bool keep = back && back->get_alpha() >= 0;
  // The alpha is read into the argument before `enableBack` discards the old sprite. The rectangle
  // is drawn afresh from the current `screen_window`.
  enableBack(keep, m_backColor, back ? back->get_alpha() : -1);
  // The new background sprite has not been given the layer's visibility yet, so a hidden layer
  // would show it without this call.
  set_visible(m_visible);
}

bool RenderLayerNME::set_visible(bool value) {
  if (textsPlace) textsPlace->set_visible(value);
  if (drawPlace) drawPlace->set_visible(value);
  if (image) {
    for (const auto& child : image->children()) child->set_visible(value);
  }
  return VltSpriteNME::set_visible(value);
}

double RenderLayerNME::set_alpha(double value) {
  if (image) image->set_alpha(value);
  return VltSpriteNME::set_alpha(value);
}

void RenderLayerNME::initSpotLayer(int width, int height, std::uint32_t argb) {
  // Calling this again replaces both bitmaps, and the holes cut so far are lost.
  destroySpotBitmap();
  const int w = width + 2 * spotDX;
  platform::trace("initSpotLayer!! " + std::to_string(w) + " " + std::to_string(height));
  auto data = std::make_shared<BitmapData>(w, height, true, 0);
  spotWidth = w;
  spotHeight = height;
  spotARGB = argb;
  data->fillRect(data->rect(), argb);
  glowBitmap = std::make_shared<Bitmap>(std::make_shared<BitmapData>(w, height, true, 0), true);
  // The glow goes in before the mask and so lies beneath it, showing where the mask has been
  // erased.
  image->addChild(glowBitmap);
  spotBitmap = std::make_shared<Bitmap>(data, true);
  image->addChild(spotBitmap);
}

void RenderLayerNME::updateSpotLayerView(double x, double y, double scaleX, double scaleY) {
  if (!spotBitmap) return;
  spotBitmap->set_x(x - spotDX);
  spotBitmap->set_y(y);
  spotBitmap->set_scaleX(scaleX);
  spotBitmap->set_scaleY(scaleY);
  if (glowBitmap) {
    glowBitmap->set_x(spotBitmap->get_x());
    glowBitmap->set_y(y);
    glowBitmap->set_scaleX(scaleX);
    glowBitmap->set_scaleY(scaleY);
  }
}

std::shared_ptr<Sprite> RenderLayerNME::createSpotSprite(double radius) {
  auto sprite = std::make_shared<Sprite>();
  // The gradient box is the circle's bounding square centred on the origin, so a translation alone
  // puts the hole's centre in place.
  sprite->graphics().beginRadialGradientFill(colors, alphas, rations,
                                             {-radius, -radius, 2 * radius, 2 * radius});
  sprite->graphics().drawCircle(0, 0, radius);
  sprite->graphics().endFill();
  sprite->set_blendMode(platform::display::BlendMode::ERASE);
  return sprite;
}

// One sprite of radius `maxRad` is cached and rescaled, so a returned spot keeps its size only
// until the next call. A radius of half `maxRad` gives a scale of 0.5.
std::shared_ptr<Sprite> RenderLayerNME::createSpot(double radius) {
  if (!__spot) __spot = createSpotSprite(maxRad);
  __spot->set_scaleX(radius / maxRad);
  __spot->set_scaleY(radius / maxRad);
  return __spot;
}

void RenderLayerNME::drawGlow(double x, double y, double radius) {
  if (!glowBitmap || !glowBitmap->get_bitmapData() || radius <= 0) return;
  BitmapData& data = *glowBitmap->get_bitmapData();
  const int width = data.width(), height = data.height();
  // The box is clipped to the bitmap, with `x1` and `y1` exclusive, so a hole partly outside never
  // indexes beyond the pixels.
  const int x0 = std::max(0, static_cast<int>(std::floor(x - radius)));
  const int x1 = std::min(width, static_cast<int>(std::ceil(x + radius)));
  const int y0 = std::max(0, static_cast<int>(std::floor(y - radius)));
  const int y1 = std::min(height, static_cast<int>(std::ceil(y + radius)));
  if (x0 >= x1 || y0 >= y1) return;
  const double strength = glowStrength(radius);
  std::vector<std::uint32_t>& pixels = data.mutablePixels();
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) {
      // Distance is measured from the pixel's centre, hence the added 0.5.
      const double distance = std::hypot(px + 0.5 - x, py + 0.5 - y) / radius;
      if (distance >= 1) continue;
      const std::uint32_t glow = glowColourAt(distance, strength);
      std::uint32_t& pixel = pixels[static_cast<std::size_t>(py) * width + px];
      // The stronger light wins instead of being summed, so overlapping glows don't build up
      // beyond their peak.
      if ((glow >> 24) > (pixel >> 24)) pixel = glow;
    }
}

void RenderLayerNME::drawHole(const HoleData& hole) {
  // Holes need a mask; without one there is nothing to erase.
  if (!spotBitmap || !spotBitmap->get_bitmapData()) return;
  const auto spot = createSpot(hole.radius);
  platform::display::Matrix matrix{spot->get_scaleX(), 0, 0, spot->get_scaleY(), 0, 0};
  // The view places the bitmap `spotDX` to the left, and this shift makes up for it once scaled:
  // at a scale equal to `level_scale`, the two cancel out.
  matrix.tx += hole.x + spotDX / app::ScreenConst::level_scale;
  matrix.ty += hole.y;
  spotBitmap->get_bitmapData()->draw(*spot, matrix, platform::display::BlendMode::ERASE, true);
  drawGlow(matrix.tx, matrix.ty, hole.radius);
}

// The hole is drawn but not stored here. The caller must keep the returned data and pass it to
// `updateHoles` if the hole is to survive a redraw.
HoleData RenderLayerNME::ctreateHole(double x, double y, double radius) {
  const HoleData hole{x, y, radius};
  drawHole(hole);
  return hole;
}

void RenderLayerNME::updateHoles(const std::vector<HoleData>& holes) {
  if (!spotBitmap || !spotBitmap->get_bitmapData()) return;
  // Erased pixels can't be restored one hole at a time, so the mask is refilled and every hole in
  // the list is cut again. The glow is cleared too, or the light of dropped holes would remain.
  spotBitmap->get_bitmapData()->fillRect({0, 0, spotWidth, spotHeight}, spotARGB);
  if (glowBitmap && glowBitmap->get_bitmapData())
    glowBitmap->get_bitmapData()->fillRect({0, 0, spotWidth, spotHeight}, 0);
  for (const HoleData& hole : holes) drawHole(hole);
}

void RenderLayerNME::destroySpotBitmap() {
  if (spotBitmap) {
    app::Global::destroyBitmap(*spotBitmap);
    spotBitmap.reset();
  }
  if (glowBitmap) {
    app::Global::destroyBitmap(*glowBitmap);
    glowBitmap.reset();
  }
  if (__spot) {
    removeFromParent(__spot);
    __spot.reset();
  }
}

void RenderLayerNME::customDispose() {
  // The spot bitmaps go first, while `image` still holds the tree, and the base class is disposed
  // last.
  destroySpotBitmap();
  renderPlace.reset();
  textsPlace.reset();
  drawPlace.reset();
  back.reset();
  if (image) {
    app::Global::destroyAllBitmap(*image);
    removeFromParent(image);
    image.reset();
  }
  if (renderData) {
    renderData->dispose();
    renderData.reset();
  }
  VltSpriteNME::customDispose();
}

}  // namespace render
