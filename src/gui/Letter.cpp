/*
 * Builds an envelope button from layered art and moves it with two tweens, one for each axis. The
 * constructor starts the slide-in; hide and moveUp replace a tween by one that starts from the
 * button's current place. Each step advances the tweens and copies their values to the button, and
 * after hide the owner can ask isHided whether the slide-out is over.
 */
#include "gui/Letter.h"

#include "gui/codes/SubtypeConverter.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/tween/Transition.h"
#include "veltmark/tween/Tween.h"

namespace gui {

namespace {

using veltmark::tween::Transition;
using veltmark::tween::Tween;

// A tween that stays with its final value once over (the letter reads it
// every step).
std::shared_ptr<Tween> moveTween(double from, double to) {
  return veltmark::core::create<Tween>(
      std::make_shared<Transition>(&Transition::backInAndOut, from, to, Letter::MOVE_TIME), 0, false);
}

}  // namespace

Letter::Letter(veltmark::graphic::IVltViewManager& viewManager, double x, double y, std::string code_)
    : code(std::move(code_)) {
  const ViewPtr up = createHand(viewManager, "LetterHand_up");
  const ViewPtr down = createHand(viewManager, "LetterHand_down");
  const ViewPtr over = createHand(viewManager, "LetterHand_down");
  const ViewPtr hiding = createHand(viewManager, "LetterHand_hiding");
  butLetter = std::dynamic_pointer_cast<veltmark::gui::VltButton>(
      viewManager.createButton(up, down, over, hiding, nullptr));
  butLetter->set_x(x);
  butLetter->set_y(y);
  // x is the place before the slide-in: from -100 the letter comes to rest at 30.
  m_tweenX = moveTween(x, x + c_shift);
  // This tween stands still; it gives customProcess a height to read before the first moveUp.
  m_tweenY = moveTween(y, y);
  m_hiding = false;
}

std::string Letter::backArtOf(const std::string& code) {
  const std::string type = SubtypeConverter::getTypeFromCode(code);
  if (type == SubtypeConverter::BUILDINGS) return "LetterHandBackBuildings";
  if (type == SubtypeConverter::DROPS || type == SubtypeConverter::SPELLS)
    return "LetterHandBackSpellsAndItems";
  if (type == SubtypeConverter::ENEMIES) return "LetterHandBackEnemies";
  if (type == SubtypeConverter::TOWERS) return "LetterHandBackTowers";
  return "LetterHandBackBasics";
}

Letter::ViewPtr Letter::createHand(veltmark::graphic::IVltViewManager& viewManager,
                                   const std::string& frameName) const {
  const ViewPtr face = viewManager.createSprite();
  auto* container = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(face.get());
  container->addChild(viewManager.createAnimation(backArtOf(code)));
  container->addChild(viewManager.createAnimation(
      SubtypeConverter::createIconName(SubtypeConverter::getSubType(code), "05")));
  container->addChild(viewManager.createAnimation(frameName));
  return face;
}

void Letter::hide() {
  const double x = butLetter->get_x();
  if (m_tweenX) m_tweenX->dispose();
  // From a rest at 30 this ends at 30 - 130 - 30 = -130, which is 30 beyond the start of the
  // slide-in.
  m_tweenX = moveTween(x, x - c_shift - HIDE_EXTRA);
  m_hiding = true;
}

void Letter::moveUp(double y) {
  if (m_tweenY) m_tweenY->dispose();
  // Starting from the present height keeps the letter from jumping when a move up interrupts
  // another.
  m_tweenY = moveTween(butLetter->get_y(), y);
}

// A finished m_tweenX alone could also be the slide-in, so m_hiding has to be set as well.
bool Letter::isHided() const { return m_hiding && m_tweenX && m_tweenX->isFinished; }

void Letter::customProcess(double dt) {
  m_tweenX->process(dt);
  // A held tween is not stepped, so its value stays put and the move goes on from there once the
  // letter is released.
  if (!m_heightHeld) m_tweenY->process(dt);
  butLetter->set_x(m_tweenX->currentValue);
  butLetter->set_y(m_tweenY->currentValue);
}

void Letter::customDispose() {
  VltBaseObject::customDispose();
  // hide and moveUp use butLetter without a check, so neither may be called after this.
  for (auto* tween : {&m_tweenX, &m_tweenY}) {
    if (*tween) (*tween)->dispose();
    *tween = nullptr;
  }
  if (butLetter) butLetter->dispose();
  butLetter = nullptr;
}

}  // namespace gui
