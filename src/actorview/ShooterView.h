#pragma once

#include <string>

#include "actorview/ViewTypes.h"
#include "veltmark/core/VltBaseObject.h"

namespace actorview {

// An animated picture with an idle, a shot and a charge animation, one shown
// at a time. The shot and the charge run from their first frame and return
// to idle when their runs end; the idle animation resumes where it stood.
// Gun views build on it, and a tower uses one for its own animated picture.
//
// Built in two phases (see ViewConstruction.h): init() makes the animations
// and shows the idle picture through the virtual playIdleAnim, so a
// subclass's version already runs then.
class ShooterView : public veltmark::core::VltBaseObject {
 public:
  // Empty names give no animation; a shot plays shootAnimRepeat runs (-1:
  // until something else is shown).
  ShooterView(ViewManagerPtr viewManager, std::string idleAnim = "", std::string shootAnim = "",
              std::string chargeAnim = "", int shootAnimRepeat = 1);

  virtual void init();

  // Null for an empty name; else a new animation whose end returns the view
  // to idle.
  ViewPtr createSingleAnim(veltmark::graphic::IVltViewManager& viewManager, const std::string& name);
  // Shows only anim, started at frame 1 for repeat runs; nothing for null.
  void playSingleAnim(const ViewPtr& anim, int repeat = 1);
  virtual void playShootAnim();
  virtual void playIdleAnim();
  void playChargeAnim();
  void onSingleAnimFinished(veltmark::graphic::IVltAnimation* animation);

  const SpritePtr& get_image() const { return m_image; }
  const ViewPtr& get_idleAnim() const { return m_idleAnim; }
  const ViewPtr& get_shootAnim() const { return m_shootAnim; }
  const ViewPtr& get_chargeAnim() const { return m_chargeAnim; }

 protected:
  void customDispose() override;

  ViewManagerPtr ref_viewManager;
  SpritePtr m_image;
  ViewPtr m_idleAnim;
  ViewPtr m_shootAnim;
  int m_shootAnimRepeat = 1;
  ViewPtr m_chargeAnim;

 private:
  // The art names, kept from the constructor for init.
  std::string m_idleName;
  std::string m_shootName;
  std::string m_chargeName;
};

}  // namespace actorview
