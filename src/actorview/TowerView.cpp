/*
 * Picks a tower's pictures from constant tables by its exact sub-name and keeps them in step with
 * the actor. init builds the base picture, the shooting effects and the level-up block; when
 * signalTransformed fires, onTowerTransformed calls createTowerBaseView again at the old picture's
 * depth. Markers and rank badge hang under m_levelUpHolder, a separate sprite that
 * customSyncPosition moves along with m_image. addToViewContainer attaches both sprites, and
 * processLevelUpBlock then decides what the holder shows.
 */
#include "actorview/TowerView.h"

#include <algorithm>
#include <array>
#include <utility>

#include "actorview/ViewConstruction.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/IMG_ID.h"
#include "render/VltViewMangerNME.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/PropertyDef.h"
#include "veltmark/tdengine/actor/Tower.h"

namespace actorview {

namespace {

using ids::ACTOR_SUBTYPE_ID;
using ids::IMG_ID;

// By race: 0 to 8 orcs, 20 to 28 undead, 40 to 48 demons.
constexpr std::array<TowerView::TowerArt, 27> TOWER_ART{{
    {0, &ACTOR_SUBTYPE_ID::Den, &IMG_ID::TowerDen, nullptr, nullptr, nullptr},
    {1, &ACTOR_SUBTYPE_ID::Den2, &IMG_ID::TowerDen2, nullptr, nullptr, nullptr},
    {2, &ACTOR_SUBTYPE_ID::SnipersDen, &IMG_ID::TowerSnipersDen, nullptr, nullptr, nullptr},
    {3, &ACTOR_SUBTYPE_ID::BallistaDen, &IMG_ID::TowerBallistaDen, nullptr, nullptr, nullptr},
    {4, &ACTOR_SUBTYPE_ID::SnipersDen2, &IMG_ID::TowerSnipersDen2, nullptr, nullptr, nullptr},
    {5, &ACTOR_SUBTYPE_ID::BallistaDen2, &IMG_ID::TowerBallistaDen2, nullptr, nullptr, nullptr},
    {6, &ACTOR_SUBTYPE_ID::CatapultDen, &IMG_ID::TowerCatapultDen, &IMG_ID::TowerCatapultDenIdle,
     &IMG_ID::TowerCatapultDenShoot, nullptr},
    {7, &ACTOR_SUBTYPE_ID::BunkerDen, &IMG_ID::TowerBunkerDen, nullptr, nullptr, nullptr},
    {8, &ACTOR_SUBTYPE_ID::RocketDen, &IMG_ID::TowerRocketDen, nullptr, nullptr, nullptr},
    {20, &ACTOR_SUBTYPE_ID::Crypt, &IMG_ID::TowerCrypt, nullptr, nullptr, &IMG_ID::TowerUndeadCryptCharge},
    {21, &ACTOR_SUBTYPE_ID::Crypt2, &IMG_ID::TowerCrypt2, nullptr, nullptr, &IMG_ID::TowerUndeadCryptCharge},
    {22, &ACTOR_SUBTYPE_ID::ChillingCrypt, &IMG_ID::TowerChillingCrypt, nullptr, nullptr,
     &IMG_ID::TowerUndeadCryptCharge},
    {23, &ACTOR_SUBTYPE_ID::DreadfulCrypt, &IMG_ID::TowerDreadfulCrypt, nullptr, nullptr,
     &IMG_ID::TowerDreadfulCharge},
    {24, &ACTOR_SUBTYPE_ID::ChillingCrypt2, &IMG_ID::TowerChillingCrypt2, nullptr, nullptr,
     &IMG_ID::TowerUndeadCryptCharge},
    {25, &ACTOR_SUBTYPE_ID::DreadfulCrypt2, &IMG_ID::TowerDreadfulCrypt2, nullptr, nullptr,
     &IMG_ID::TowerDreadful2Charge},
    {26, &ACTOR_SUBTYPE_ID::EnergyCrypt, &IMG_ID::TowerEnergyCrypt, nullptr, nullptr,
     &IMG_ID::EnergyCryptCharge},
    {27, &ACTOR_SUBTYPE_ID::IceCrypt, &IMG_ID::TowerIceCrypt, nullptr, nullptr, &IMG_ID::TowerIceCryptCharge},
    {28, &ACTOR_SUBTYPE_ID::CryptOfSplittingSouls, &IMG_ID::TowerCryptOfSplittingSouls, nullptr, nullptr,
     &IMG_ID::TowerCryptOfSplittingSoulsCharge},
    {40, &ACTOR_SUBTYPE_ID::Temple, &IMG_ID::TowerTemple, &IMG_ID::TowerTempleIdle, nullptr, nullptr},
    {41, &ACTOR_SUBTYPE_ID::Temple2, &IMG_ID::TowerTemple2, &IMG_ID::TowerTempleIdle, nullptr, nullptr},
    {42, &ACTOR_SUBTYPE_ID::TempleOfManyEyes, &IMG_ID::TowerTempleOfManyEyes, nullptr, nullptr, nullptr},
    {43, &ACTOR_SUBTYPE_ID::TempleOfInferno, &IMG_ID::TowerTempleOfInferno, nullptr,
     &IMG_ID::TowerTempleOfInfernoShoot, nullptr},
    {44, &ACTOR_SUBTYPE_ID::TempleOfManyEyes2, &IMG_ID::TowerTempleOfManyEyes2, nullptr, nullptr, nullptr},
    {45, &ACTOR_SUBTYPE_ID::TempleOfInferno2, &IMG_ID::TowerTempleOfInferno2, nullptr,
     &IMG_ID::TowerTempleOfInfernoShoot, nullptr},
    {46, &ACTOR_SUBTYPE_ID::TempleOfIfrit, &IMG_ID::TowerTempleOfIfrit, nullptr, nullptr, nullptr},
    {47, &ACTOR_SUBTYPE_ID::TempleOfBeholder, &IMG_ID::TowerTempleOfBeholder, nullptr, nullptr, nullptr},
    {48, &ACTOR_SUBTYPE_ID::TempleOfBlackSun, &IMG_ID::TowerTempleOfBlackSun,
     &IMG_ID::TowerTempleOfBlackSunIdle, &IMG_ID::TowerTempleOfBlackSunShoot, nullptr},
}};

// A null back means that the property draws in front only; of the five rows just frenzy wraps the
// tower from both sides.
constexpr std::array<TowerView::PropertyArt, 5> PROPERTY_ART{{
    {"charm", &IMG_ID::GfxCharm, nullptr},
    {"consecration", &IMG_ID::GfxConsecration, nullptr},
    {"dwarfSmoke", &IMG_ID::GfxDwarfSmoke, nullptr},
    {"frenzy", &IMG_ID::GfxFrenzyFront, &IMG_ID::GfxFrenzyBack},
    {"towerProtection", &IMG_ID::GfxProtection, nullptr},
}};

// Position is rank minus 2, so the range check of 2 to 5 in processLevelUpBlock and the size of
// this array must change together.
constexpr std::array<const std::string*, 4> RANK_BADGE_ART{
    &IMG_ID::TowerLevelMarker2, &IMG_ID::TowerLevelMarker3, &IMG_ID::TowerLevelMarker4,
    &IMG_ID::TowerLevelMarker5};

// The returned row lives in the static table, so the pointer stays valid for the whole run. Null
// means an unknown sub-name, which each caller has to handle.
const TowerView::TowerArt* findTowerArt(const std::string& subName) {
  for (const TowerView::TowerArt& row : TOWER_ART) {
    if (*row.subName == subName) return &row;
  }
  return nullptr;
}

const TowerView::PropertyArt* findPropertyArt(const veltmark::actor::Property* property) {
  if (property == nullptr || !property->get_def()) return nullptr;
  const std::string& name = property->get_def()->name;
  for (const TowerView::PropertyArt& row : PROPERTY_ART) {
    if (name == row.propertyName) return &row;
  }
  return nullptr;
}

std::string nameOf(const std::string* art) { return art == nullptr ? std::string() : *art; }

// Shows a marker on top of the holder; it may already be shown.
void showMarker(veltmark::graphic::VltViewObjectContainer& holder, const ViewPtr& marker) {
  // processLevelUpBlock passes the same marker frame after frame, so the parent check keeps it
  // from being added again and again.
  if (marker && marker->get_parent() == nullptr) holder.addChild(marker);
}

// Takes a marker out of wherever it is shown, without disposing it.
void hideMarker(const ViewPtr& marker) {
  if (!marker) return;
  if (veltmark::graphic::VltViewObjectContainer* parent = marker->get_parent())
    parent->removeChild(marker.get());
}

}  // namespace

std::span<const TowerView::TowerArt> TowerView::towerArt() { return TOWER_ART; }

std::span<const TowerView::PropertyArt> TowerView::propertyArt() { return PROPERTY_ART; }

std::span<const std::string* const> TowerView::rankBadgeArt() { return RANK_BADGE_ART; }

// tower is copied into the base and not moved, because m_tower still reads the pointer afterwards;
// after a move it would be null. m_savedRank starts at 1, a rank without a badge, so a fresh rank
// 1 tower makes none.
TowerView::TowerView(ViewManagerPtr viewManager, std::shared_ptr<Tower> tower)
    : GunHolderView(std::move(viewManager), tower),
      m_savedRank(1),
      m_rankIcon(nullptr),
      m_tower(tower.get()) {}

// The base runs first, since createTowerBaseView adds to m_image without checking it.
void TowerView::init() {
  GunHolderView::init();
  if (m_tower != nullptr && m_tower->get_def()) createTowerBaseView(m_tower->get_def()->subName, 0);
  createLevelUpBlock();
  if (m_tower != nullptr) m_tower->signalTransformed.addSlot(this, &TowerView::onTowerTransformed);
}

// Replaces the effects completely but only adds a base picture: a caller that swaps pictures must
// take the old one out first, as onTowerTransformed does. index is the depth in m_image at which
// the new picture goes in.
void TowerView::createTowerBaseView(const std::string& subName, int index) {
  if (m_shootEffects) {
    m_shootEffects->dispose();
    m_shootEffects.reset();
  }
  m_shootEffects = createTowerViewEffect(ref_viewManager, subName);
  if (m_shootEffects && m_gunHolder) m_gunHolder->addChildAt(m_shootEffects->get_image(), 0);
  std::string viewId = getTowerViewId(subName);
  // No id of ours: the view manager's stand-in for unknown art shows.
  if (viewId.empty()) viewId = render::VltViewMangerNME::UNKNOWN_CLIP_CLASS;
  m_baseView = ref_viewManager->createAnimation(viewId);
  m_image->addChildAt(m_baseView, index);
}

void TowerView::onTowerTransformed(veltmark::actor::Actor* actor) {
  if (get_disposed() || actor == nullptr || !actor->get_def() || !m_image) return;
  int index = 0;
  if (m_baseView) {
    // Read before the removal, which would lose the place. With one back graphic such as frenzy's
    // at depth 0 the base picture sits at 1, and the new one goes in at 1 again. The lower limit
    // of 0 keeps a negative index from reaching addChildAt.
    index = std::max(0, m_image->getChildIndex(m_baseView.get()));
    // Taken out, not disposed.
    m_image->removeChild(m_baseView.get());
  }
  createTowerBaseView(actor->get_def()->subName, index);
}

void TowerView::addToViewContainer(veltmark::graphic::VltViewObjectContainer& container,
                                   veltmark::graphic::VltViewObjectContainer& iconContainer) {
  if (m_image) container.addChild(m_image);
  if (m_levelUpHolder) iconContainer.addChild(m_levelUpHolder);
  synchronizePosition();
  // The first map row is too close to the top edge for the markers to stand
  // above the tower.
  if (m_tower != nullptr && m_tower->y == 1) {
    if (m_levelUpOn) m_levelUpOn->set_y(10);
    if (m_levelUpOff) m_levelUpOff->set_y(10);
  }
}

// The holder is not a child of m_image, so it has to be given the position by hand, after the base
// has placed the image.
void TowerView::customSyncPosition() {
  if (!ref_actor) return;
  GunHolderView::customSyncPosition();
  if (m_levelUpHolder && m_image) {
    m_levelUpHolder->set_x(m_image->get_x());
    m_levelUpHolder->set_y(m_image->get_y());
  }
}

// At most one marker is shown: on, off, or neither when show is false. The second half handles the
// badge independently of both flags.
void TowerView::processLevelUpBlock(bool show, bool on) {
  if (!m_levelUpHolder) return;
  if (show && on) {
    showMarker(*m_levelUpHolder, m_levelUpOn);
    hideMarker(m_levelUpOff);
  } else if (show) {
    hideMarker(m_levelUpOn);
    showMarker(*m_levelUpHolder, m_levelUpOff);
  } else {
    hideMarker(m_levelUpOn);
    hideMarker(m_levelUpOff);
  }
  if (m_tower == nullptr) return;
  const int rank = m_tower->get_rank();
  if (rank == m_savedRank) return;
  // Stored before the range check, so a rank without a badge is also remembered and not handled
  // again on the next frame.
  m_savedRank = rank;
  if (m_rankIcon) {
    m_rankIcon->dispose();
    m_rankIcon.reset();
  }
  // Rank 2 uses entry 0 and rank 5 entry 3; any other rank leaves the tower with no badge, the old
  // one having just been disposed.
  if (rank < 2 || rank > 5) return;
  m_rankIcon = ref_viewManager->createBitmap(*RANK_BADGE_ART[static_cast<std::size_t>(rank - 2)]);
  m_levelUpHolder->addChildAt(m_rankIcon, 0);
}

void TowerView::createLevelUpBlock() {
  m_levelUpHolder = createSpriteOf(*ref_viewManager);
  m_levelUpOn = ref_viewManager->createAnimation(IMG_ID::LevelUpOn);
  m_levelUpOff = ref_viewManager->createAnimation(IMG_ID::LevelUpOff);
}

void TowerView::disposeLevelUpBlock() {
  if (m_levelUpHolder) m_levelUpHolder->dispose();
  m_levelUpHolder.reset();
}

// Null if the row is missing or names no animation, as for Den. Temple names an idle animation
// alone, so its view gets empty shot and charge names.
std::shared_ptr<ShooterView> TowerView::createTowerViewEffect(const ViewManagerPtr& viewManager,
                                                              const std::string& subName) {
  const TowerArt* art = findTowerArt(subName);
  if (art == nullptr || (art->idle == nullptr && art->shoot == nullptr && art->charge == nullptr))
    return nullptr;
  return createView<ShooterView>(viewManager, nameOf(art->idle), nameOf(art->shoot), nameOf(art->charge));
}

std::string TowerView::getTowerViewId(const std::string& subName) {
  const TowerArt* art = findTowerArt(subName);
  return art == nullptr ? std::string() : *art->viewId;
}

// Searches by the index column, not the array position, because the numbers have gaps: 20 is found
// in the tenth row, and 9 gives an empty string.
std::string TowerView::getTowerSubNameByIndex(int index) {
  for (const TowerArt& row : TOWER_ART) {
    if (row.index == index) return *row.subName;
  }
  return {};
}

ViewPtr TowerView::createPropertyFrontGfx(Property* property) {
  const PropertyArt* art = findPropertyArt(property);
  if (art == nullptr || art->front == nullptr || !m_image) return nullptr;
  ViewPtr graphic = ref_viewManager->createAnimation(*art->front);
  m_image->addChild(graphic);
  return graphic;
}

ViewPtr TowerView::createPropertyBackGfx(Property* property) {
  const PropertyArt* art = findPropertyArt(property);
  if (art == nullptr || art->back == nullptr || !m_image) return nullptr;
  ViewPtr graphic = ref_viewManager->createAnimation(*art->back);
  // Goes under everything and thereby moves the base picture one place up, which is why
  // onTowerTransformed asks for its index instead of assuming 0.
  m_image->addChildAt(graphic, 0);
  return graphic;
}

// The level-up holder is disposed separately because it is not inside m_image. m_tower is a plain
// pointer that does not own the tower, so it is cleared along with the rest.
void TowerView::customDispose() {
  disposeLevelUpBlock();
  if (m_baseView) m_baseView->dispose();
  m_baseView.reset();
  if (m_image) m_image->dispose();
  m_image.reset();
  // Markers and badge went with their holder when shown; drop them either way.
  m_levelUpOn.reset();
  m_levelUpOff.reset();
  m_rankIcon.reset();
  m_tower = nullptr;
  GunHolderView::customDispose();
}

}  // namespace actorview
