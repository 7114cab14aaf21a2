/*
 * Builds an item's picture from a table looked up by subtype name and places it each frame from
 * the item's tile coordinates plus a vertical offset in pixels. The offset comes from a tween:
 * createDrop starts it, customProcess advances it, and the end of the fall, a pick-up or disposal
 * drops it. A drop must be started after init, which clears both the tween and the offset. Picking
 * up ends the fall and hands the view and a possible effect to the signal's listeners.
 */
#include "actorview/ItemView.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "app/base/ScreenConst.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/IMG_ID.h"
#include "mission/mapview/MapView.h"
#include "platform/Random.h"
#include "platform/display/Geometry.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tween/Transition.h"
#include "veltmark/tween/Tween.h"

namespace actorview {

namespace {

using Sub = ids::ACTOR_SUBTYPE_ID;

using ids::IMG_ID;

// These arrays hold addresses of the image names, not copies, which lets the table be constexpr.
// The spans in ITEM_ART point into them, so they need static lifetime too.
constexpr std::array<const std::string*, 1> EGG1{&IMG_ID::ItemArchDruidEgg1};
constexpr std::array<const std::string*, 1> EGG2{&IMG_ID::ItemArchDruidEgg2};
constexpr std::array<const std::string*, 1> EGG3{&IMG_ID::ItemArchDruidEgg3};
constexpr std::array<const std::string*, 1> BOMB{&IMG_ID::ItemFlagshipBomb};
constexpr std::array<const std::string*, 1> GOLD{&IMG_ID::ItemGoldCoin};
// The one row with several pictures, so the one for which init draws a random number.
constexpr std::array<const std::string*, 3> KING_PARTS{&IMG_ID::ItemKingPart1, &IMG_ID::ItemKingPart2,
                                                       &IMG_ID::ItemKingPart3};
constexpr std::array<const std::string*, 1> MANA{&IMG_ID::ItemManaPotion};
constexpr std::array<const std::string*, 1> CRYSTAL{&IMG_ID::ItemQueenCrystal};
constexpr std::array<const std::string*, 1> SCROLL_NOVA{&IMG_ID::ItemScrollThunder};
constexpr std::array<const std::string*, 1> SCROLL_POLYMORPH{&IMG_ID::ItemScrollPolymorph};
constexpr std::array<const std::string*, 1> SCROLL_ROOTS{&IMG_ID::ItemScrollStasis};
constexpr std::array<const std::string*, 1> SKULL{&IMG_ID::ItemSkull};
constexpr std::array<const std::string*, 1> SWORD{&IMG_ID::ItemTemplarSword};
constexpr std::array<const std::string*, 1> CHEST{&IMG_ID::ItemTreasureChest};

// The "kingPart" row has no radius of its own.
constexpr std::array<ItemView::ItemArt, 14> ITEM_ART{{
    {Sub::archDruidEgg1, EGG1, true, 441},
    {Sub::archDruidEgg2, EGG2, true, 441},
    {Sub::archDruidEgg3, EGG3, true, 441},
    {Sub::flagshipBomb, BOMB, true, 529},
    {Sub::goldCoin, GOLD, false, 361},
    {Sub::kingPart, KING_PARTS, true, ItemView::DEFAULT_HIT_TEST_RAD2},
    {Sub::manaPotion, MANA, false, 361},
    {Sub::queenCrystal, CRYSTAL, false, ItemView::DEFAULT_HIT_TEST_RAD2},
    {Sub::scrollNova, SCROLL_NOVA, false, 484},
    {Sub::scrollPolymorph, SCROLL_POLYMORPH, false, 484},
    {Sub::scrollRoots, SCROLL_ROOTS, false, 484},
    {Sub::skull, SKULL, false, 361},
    {Sub::templarSword, SWORD, true, 576},
    {Sub::treasureChest, CHEST, false, 361},
}};

// The eggs and the crystal appear in place, without a fall.
constexpr std::array<std::string_view, 4> NO_DROP{Sub::archDruidEgg1, Sub::archDruidEgg2, Sub::archDruidEgg3,
                                                  Sub::queenCrystal};

// Ties an egg's subtype to the effect that pickUp creates; a subtype without a row is picked up
// with a null effect.
struct EggActivation {
  std::string_view subName;
  const std::string* effect;
};
constexpr std::array<EggActivation, 3> EGG_ACTIVATIONS{{
    {Sub::archDruidEgg1, &IMG_ID::ItemArchDruidEgg1Activate},
    {Sub::archDruidEgg2, &IMG_ID::ItemArchDruidEgg2Activate},
    {Sub::archDruidEgg3, &IMG_ID::ItemArchDruidEgg3Activate},
}};

// Multiplies the squared radius, so the reach itself shrinks less: 350 becomes 227.5, which is
// about 18.7 pixels down to 15.1.
constexpr double PHONE_RADIUS_FACTOR = 0.65;
constexpr platform::display::Point ORIGIN{0, 0};

// Compares by content, row by row. The pointer goes into the static table, so it stays valid; null
// means the subtype has no art.
const ItemView::ItemArt* findArt(const std::string& subName) {
  for (const ItemView::ItemArt& row : ITEM_ART) {
    if (subName == row.subName) return &row;
  }
  return nullptr;
}

}  // namespace

std::span<const ItemView::ItemArt> ItemView::itemArt() { return ITEM_ART; }

// The base class is initialised before ref_item, so it gets a copy of the pointer and the member
// then takes the original by move.
ItemView::ItemView(ViewManagerPtr viewManager, std::shared_ptr<Item> item)
    : TopDownActorView(std::move(viewManager), item), ref_item(std::move(item)) {}

// A subtype without a row gets the default radius and no picture, and hitTest then answers false
// for it.
void ItemView::init() {
  TopDownActorView::init();
  initTweenBlock();
  const std::string subName = ref_item != nullptr && ref_item->get_def() ? ref_item->get_def()->subName : "";
  const ItemArt* art = findArt(subName);
  m_hitTestRad2 = art != nullptr ? art->hitTestRad2 : DEFAULT_HIT_TEST_RAD2;
  if (app::ScreenConst::isIPhone()) m_hitTestRad2 *= PHONE_RADIUS_FACTOR;
  if (art != nullptr) {
    std::size_t choice = 0;
    // Scales the random number to an index: with three pictures, 0.7 gives 2.1 and so index 2.
    if (art->pictures.size() > 1) {
      // The looks only: the game's own random source stays untouched.
      choice = static_cast<std::size_t>(platform::random() * static_cast<double>(art->pictures.size()));
      // Guards the upper end: a random value of exactly 1 would give index 3 of 3 and read past
      // the span.
      if (choice >= art->pictures.size()) choice = art->pictures.size() - 1;
    }
    m_view = ref_viewManager->createAnimation(*art->pictures[choice], false);
    // The crystal's animation is started explicitly, from frame 1 for a single run.
    if (subName == Sub::queenCrystal) {
      if (auto* animation = asAnimation(m_view.get())) animation->start(1, 1);
    }
  }
  if (m_view) m_image->addChild(m_view);
  m_posZ = 0;
  // The hand becomes a child of m_image and not of m_view, so the picture test in hitTest does not
  // cover it.
  if (art != nullptr && art->hand)
    m_image->addChild(ref_viewManager->createAnimation(IMG_ID::ItemPromptHand, false));
}

// Answers false when the item or its definition is absent, so the isGold family can be called on a
// disposed view.
bool ItemView::subNameIs(const char* subName) const {
  return ref_item != nullptr && ref_item->get_def() && ref_item->get_def()->subName == subName;
}

bool ItemView::isGold() const { return subNameIs(Sub::goldCoin); }

bool ItemView::isSkull() const { return subNameIs(Sub::skull); }

bool ItemView::isMana() const { return subNameIs(Sub::manaPotion); }

// The definition is read from the argument and not from ref_item; a null item or one without a
// definition starts no fall.
void ItemView::createDrop(Item* item) {
  if (item == nullptr || !item->get_def()) return;
  for (std::string_view noDrop : NO_DROP) {
    if (item->get_def()->subName == noDrop) return;
  }
  // A drop during a running fall replaces it, so there is at most one tween at a time.
  disposeTweenBlock();
  // Runs the offset from -30 to 0. Screen y grows downwards, so the picture starts 30 pixels above
  // its place and lands on it.
  auto transition = std::make_shared<veltmark::tween::Transition>(&veltmark::tween::Transition::bounce,
                                                                  -DROP_HEIGHT, 0.0, DROP_TIME);
  m_dropTween = veltmark::core::create<veltmark::tween::Tween>(std::move(transition), 0.0, true, 1);
}

void ItemView::initTweenBlock() { m_dropTween.reset(); }

// The value is copied before the finish test because disposeTweenBlock releases the tween. The
// last value stays in m_posZ, which leaves a landed item at the end of its transition.
void ItemView::processTweenBlock(double dt) {
  if (!m_dropTween) return;
  m_dropTween->process(dt);
  m_posZ = m_dropTween->currentValue;
  if (m_dropTween->isFinished) disposeTweenBlock();
}

void ItemView::disposeTweenBlock() {
  if (m_dropTween) m_dropTween->dispose();
  m_dropTween.reset();
}

void ItemView::customProcess(double dt) {
  TopDownActorView::customProcess(dt);
  // Advanced before the placing below, so the picture uses this frame's offset and not the
  // previous one.
  processTweenBlock(dt);
  if (ref_item == nullptr || !m_image) return;
  const double side = mission::MapView::MAP_TILE_SIDE;
  m_image->set_x(side * ref_item->x);
  // Height is subtracted in tiles and the drop is added in pixels. An item at y 5 and z 1 sits at
  // 4 tile sides, and an offset of -30 draws it 30 pixels higher.
  m_image->set_y((ref_item->y - ref_item->z) * side + m_posZ);
}

bool ItemView::hitTest(double x, double y) {
  // Nothing drawn, nothing to pick.
  if (!m_view || !m_view->get_visible() || !m_image) return false;
  // The picture itself counts first; the radius only widens the target around it.
  if (m_view->hitTest(x, y)) return true;
  const platform::display::Point point = m_image->localToGlobal(ORIGIN);
  const double dx = point.x - x;
  const double dy = point.y - y;
  // Compares squares, so no root is needed. With a radius value of 441, an offset of (12, 16)
  // gives 400 and hits, while (15, 15) gives 450 and misses.
  return m_hitTestRad2 >= dx * dx + dy * dy;
}

// Listeners must accept a null effect, which is what every item but the three eggs sends. The view
// keeps no reference to the effect, so it is theirs to place and dispose.
void ItemView::pickUp() {
  ViewPtr effect;
  if (ref_item != nullptr && ref_item->get_def()) {
    for (const EggActivation& egg : EGG_ACTIVATIONS) {
      if (ref_item->get_def()->subName == egg.subName)
        effect = ref_viewManager->createAnimation(*egg.effect, true);
    }
  }
  if (effect) {
    const double side = mission::MapView::MAP_TILE_SIDE;
    // The effect is not a child of this view, so it is placed by the item's global coordinates,
    // unlike m_image, which uses the local ones.
    effect->set_x(side * ref_item->xGlobal);
    effect->set_y((ref_item->yGlobal - ref_item->zGlobal) * side);
  }
  // Ended before the dispatch, so listeners already see get_dropping answer false.
  disposeTweenBlock();
  signalItemPickedUp.dispatch(this, effect);
}

// Afterwards getItem answers null and hitTest answers false, because both the item and the picture
// are released here.
void ItemView::customDispose() {
  ref_item.reset();
  if (m_view) m_view->dispose();
  m_view.reset();
  disposeTweenBlock();
  TopDownActorView::customDispose();
  signalItemPickedUp.dispose();
}

}  // namespace actorview
