#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/GameScreen.h"
#include "veltmark/signal/VltSignal.h"

namespace metagame {
class Skill;
}

namespace progress {
class Profile;
}

namespace render {
class KX5VisualManager;
class RenderLayerNME;
}  // namespace render

namespace veltmark::graphic {
class VltTextFieldNME;
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace gui {

namespace item {
class WndYesNo;
}

// A race icon of the skills screen: its touch target, art and hover
// highlight, the bonus slot of the race and its tree.
struct RaceIconElem {
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> spRoot;
  std::shared_ptr<veltmark::graphic::VltViewObject> icon;
  std::shared_ptr<veltmark::graphic::VltViewObject> over;
  std::int32_t skillId = 0;
  std::int32_t treeId = 0;
};

// A skill icon of the skills screen: the skill's flat index in its tree, the
// touch target, the open and locked art, the empty plate of the tree's
// colour, the level marker (frame n for n points), the model skill and the
// hover highlight.
struct SkillIconElem {
  std::int32_t skillId = 0;
  std::int32_t treeId = 0;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> root;
  std::shared_ptr<veltmark::graphic::VltViewObject> icon;
  std::shared_ptr<veltmark::graphic::VltViewObject> iconDisabled;
  std::shared_ptr<veltmark::graphic::VltViewObject> shading;
  std::shared_ptr<veltmark::graphic::VltViewObject> progress;
  std::shared_ptr<metagame::Skill> skill;
  std::shared_ptr<veltmark::graphic::VltViewObject> over;
};

// The skills screen over the campaign map: per race its icon, name and
// bonus counter and a zig-zag band of ten skill icons; the info panel shows
// the free points and what is selected, and holds the buttons that add a
// point, take one back and reset all trees (after a yes/no question). Every
// change is saved at once.
class ScreenSkills : public app::GameScreen {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;
  using TextPtr = std::shared_ptr<veltmark::graphic::VltTextFieldNME>;
  using IconPtr = std::shared_ptr<SkillIconElem>;
  using RacePtr = std::shared_ptr<RaceIconElem>;

  static constexpr const char* LAYOUT = "SCREEN_SKILLS";
  static constexpr const char* YES_NO_LAYOUT = "YES_NO_WINDOW";
  static constexpr int COUNTER_DISABLED_COLOR = 0xCCCCCC;
  static constexpr std::int32_t SLOT_ORCS = 30;
  static constexpr std::int32_t SLOT_UNDEAD = 31;
  static constexpr std::int32_t SLOT_DEMONS = 32;

  ScreenSkills(const std::shared_ptr<render::KX5VisualManager>& visualManager,
               std::shared_ptr<progress::Profile> profile);
  ~ScreenSkills() override;

  void initAfterLoading() override;
  void processScreen(double dt) override;
  void addAllLayersAtDisplay() override;
  void onPressEsc() override;

  void onClickOk(item::TextButton* button, double x, double y, int touchId);
  void onClickDecSkill(item::TextButton* button, double x, double y, int touchId);
  void onClickIncSkill(item::TextButton* button, double x, double y, int touchId);
  void onClickReset(item::TextButton* button, double x, double y, int touchId);
  void onClickResetYes();
  void onClickResetNo();
  void onTouchBack(veltmark::graphic::VltViewObject* view, double x, double y, int touchId);
  void onClickRace(veltmark::graphic::VltViewObject* view, double x, double y, int touchId);
  void onSkillIconTouch(veltmark::graphic::VltViewObject* view, double x, double y, int touchId);
  void OnMove(double x, double y);

  RacePtr createRaceIcon(const std::string& id, const nlohmann::json& params, std::int32_t skillId);
  IconPtr createIcon(std::int32_t treeId, std::int32_t skillId, double x, double y, int frame);
  void createIcons();
  void setIconPos(veltmark::graphic::VltViewObject& view, std::int32_t skillId, double x, double y) const;
  void updateIcon(SkillIconElem& icon);
  void updateIcons();
  void disposeIcon(SkillIconElem& icon);
  void disposeIcons();
  IconPtr getIconElem(const veltmark::graphic::VltViewObject* view) const;
  // Shows the name of the hovered skill under its icon; null hides it.
  void showHoverName(const IconPtr& icon);
  RacePtr getRaceIconElem(const veltmark::graphic::VltViewObject* view) const;
  void updateButtons();
  void updateInfo();
  void updatePanel();

  // The shortest decimal form of a bonus: 7.5, 0, 4.5.
  static std::string formatBonus(double value);

  // Never null: behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_params;
  TextButtonPtr m_btnOk, m_btnDecSkill, m_btnIncSkill, m_btnReset;
  TextPtr m_txtFreePoints;
  ContainerPtr m_spWndInfo;
  TextPtr m_txtSkillName, m_txtRequiredPoints, m_txtSkillDescription, m_txtNextSkillDescription;
  // The name of the skill under the pointer, under its icon: the icons carry
  // no words of their own.
  TextPtr m_txtHoverName;
  TextPtr m_txtOrcsBonusCounter, m_txtUndeadBonusCounter, m_txtDemonsBonusCounter;
  int m_raceBonusColor = 0xFFFFFF;
  int m_freePointsColor = 0xFFFFFF;
  int m_counterDisabledColor = COUNTER_DISABLED_COLOR;
  RacePtr m_raceOrcs, m_raceUndead, m_raceDemons;
  ContainerPtr m_spPanelInfo;
  ViewPtr m_voPanelGray, m_voPanelGreen, m_voPanelBlue, m_voPanelRed;
  ContainerPtr m_spFreePoints;
  veltmark::signal::VltSignal1<ScreenSkills*> signalOk;
  std::shared_ptr<render::RenderLayerNME> renderLayer2;
  std::shared_ptr<progress::Profile> ref_profile;
  RacePtr m_raceSelected;
  ViewPtr m_voRaceSelection;
  std::shared_ptr<item::WndYesNo> m_wndReset;
  IconPtr m_skillSelected;
  ViewPtr m_voSkillSelection;
  static constexpr int c_skillsSize = 10;
  std::vector<IconPtr> m_iconsOrc, m_iconsUndead, m_iconsDemon;

 protected:
  void customDispose() override;

 private:
  void closeResetWindow();
  std::vector<RacePtr> races() const;

  std::shared_ptr<render::KX5VisualManager> visual_manager_;
};

}  // namespace gui
