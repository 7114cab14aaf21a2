#pragma once

#include <optional>
#include <vector>

#include "actorview/ViewTypes.h"
#include "platform/display/Geometry.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/signal/VltSignal.h"

namespace actorview {

// A set of direction images, the phases, of which exactly one is shown in
// the set's sprite. The full turn is cut into as many equal sectors as there
// are phases; the sector of the angle names the phase to show. A phase may
// show its image mirrored, so one picture serves two directions, and the
// same image may stand at several phases (turning between such phases only
// flips the mirror).
//
// The set holds its images and its sprite but never disposes them: they stay
// with the owner, usually inside the owner's own display tree.
class PhaseView : public veltmark::core::VltDisposableObject {
 public:
  explicit PhaseView(const ViewManagerPtr& viewManager);

  // Appends one phase. The first phase is shown at once.
  void addPhaseImage(const ViewPtr& image, bool flipX = false, bool flipY = false);

  // Stores the normalised angle, shows the phase of its sector and answers
  // the normalised angle.
  double set_rotation(double angle);
  double get_rotation() const { return m_rotation; }
  // Takes effect at the next set_rotation that yields another phase.
  double set_phaseShift(double value) { return m_phaseShift = value; }
  double get_phaseShift() const { return m_phaseShift; }

  const SpritePtr& get_image() const { return m_image; }
  // The image of the shown phase, or null.
  ViewPtr get_curPhaseImage() const;
  int get_curPhase() const { return m_curPhase; }
  int get_numPhases() const { return static_cast<int>(m_phaseImages.size()); }
  // The union of the phase images' bounds; nothing for a set without phases.
  std::optional<platform::display::Rectangle> getMaxRectForPhaseImages() const;

  // Dispatched when the shown image object is replaced by another.
  veltmark::signal::VltSignal1<PhaseView*> signalPhaseChanged;

 protected:
  void customDispose() override;

 private:
  // The phase of a normalised angle's sector (0 with no phases).
  int phaseOf(double rotation) const;

  std::vector<ViewPtr> m_phaseImages;
  std::vector<bool> m_flipFlagsX;
  std::vector<bool> m_flipFlagsY;
  int m_curPhase = 0;
  double m_phaseShift = 0;
  SpritePtr m_image;
  double m_rotation = 0;
};

}  // namespace actorview
