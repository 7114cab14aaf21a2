/*
 * Runs the shop window where skulls, the premium currency, buy one of four power-ups during a
 * mission. Loading builds the window from a layout table, and selecting a button changes the text
 * in the dealer's cloud. Activating one asks the mission to perform the power-up, and only on
 * success are the skulls taken, the profile saved and signalQuit sent with the power-up's name.
 * Leaving without buying sends the same signal with no name. Layout, buttons and texts all depend
 * on members filled in initAfterLoading, so that must run first.
 */
#include "gui/ScreenInAppPurchase.h"

#include <array>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "data/InAppPurchaseConst.h"
#include "data/InAppPurchaseID.h"
#include "gui/Views.h"
#include "hud/item/HWCompleteIcon.h"
#include "hud/item/HudHelper.h"
#include "media/SoundConst.h"
#include "mission/controller/MissionApp.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "purchases/PremiumCurrency.h"
#include "render/IVisualManager.h"
#include "render/RenderLayerNME.h"
#include "text/TextRes.h"
#include "veltmark/graphic/ITextViewFactory.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"

namespace gui {

namespace {

using data::InAppPurchaseConst;
using data::InAppPurchaseID;

using views::fieldView;

// What a button sells: its power-up, the name the mission knows and its texts.
struct Offer {
  InAppPurchaseID id;
  const char* powerUp;
};

}  // namespace

ScreenInAppPurchase::ScreenInAppPurchase(std::shared_ptr<render::IVisualManager> visualManager,
                                         std::shared_ptr<mission::MissionApp> missionApp,
                                         std::shared_ptr<progress::Profile> profile)
    : GameScreen(std::move(visualManager), std::vector<std::string>{"interface"}, 0.7),
      m_params(std::make_unique<nlohmann::json>()),
      m_missionApp(std::move(missionApp)),
      ref_profile(std::move(profile)) {}

ScreenInAppPurchase::~ScreenInAppPurchase() = default;

void ScreenInAppPurchase::initAfterLoading() {
  GameScreen::initAfterLoading();
  // Fetched before the window is built, because createBuyButton compares each price with the
  // balance. Without a profile it stays null, which counts as zero skulls throughout.
  m_premiumCurrency = ref_profile ? ref_profile->premiumCurrency : nullptr;
  *m_params = app::GlobalRes::loadDeviceData(TABLE);
  createMainWindowBlock();
  update();
}

void ScreenInAppPurchase::createMainWindowBlock() {
  auto& vm = *visualManger;
  auto* textFactory = dynamic_cast<veltmark::graphic::ITextViewFactory*>(&vm);
  const nlohmann::json& wnd = views::sub(*m_params, "wnd");
  // Returns null when the visual manager is no text factory. The window then works without texts,
  // which is why each use of these fields checks for null first.
  auto textField = [&](const nlohmann::json& record) -> TextPtr {
    return textFactory ? app::GlobalText::createFullTextFieldFromDynamic(record, "", *textFactory) : nullptr;
  };

  m_spWnd = views::sprite(vm);
  m_spWnd->set_x(views::num(views::sub(wnd, "position"), "x"));
  m_spWnd->set_y(views::num(views::sub(wnd, "position"), "y"));
  m_spWnd->set_touchEnable(true);
  renderLayer->addChild(m_spWnd);

  const nlohmann::json& back = views::sub(wnd, "back");
  const views::ViewPtr picture = vm.createAnimation(views::artId(views::str(wnd, "id")));
  picture->set_x(views::num(back, "x"));
  picture->set_y(views::num(back, "y"));
  picture->set_deepTouchEnable(true);
  picture->set_touchEnable(true);
  // A touch on the background picture clears the selection, bringing back the default cloud text.
  picture->signalTouchDown.addSlot(this, &ScreenInAppPurchase::onMainWindowTouchDown);
  m_spWnd->addChild(picture);

  const nlohmann::json& cloud = views::sub(wnd, "cloud");
  m_cloud = views::sprite(vm);
  m_cloud->addChild(vm.createAnimation("InAppCloud"));
  m_cloud->set_x(views::num(views::sub(cloud, "back"), "x"));
  m_cloud->set_y(views::num(views::sub(cloud, "back"), "y"));
  m_cloudTextCaption = textField(views::sub(cloud, "txtCaption"));
  m_cloudTextInfo = textField(views::sub(cloud, "txtInfo"));
  for (const auto& field : {m_cloudTextCaption, m_cloudTextInfo})
    if (auto view = fieldView(field)) m_cloud->addChild(view);
  m_spWnd->addChild(m_cloud);

  const views::ViewPtr dealer = vm.createAnimation("DealerClass");
  // The dealer's place is an offset from the background picture, not from the window: with back x
  // 30 and dealer x 12 it stands at 42.
  dealer->set_x(views::num(back, "x") + views::num(views::sub(wnd, "dealer"), "x"));
  dealer->set_y(views::num(back, "y") + views::num(views::sub(wnd, "dealer"), "y"));
  m_spWnd->addChild(dealer);

  // Has to follow the creation of m_spWnd, which receives the buttons, and of the cloud texts,
  // which are filled at the end of that call.
  createBuyButtonsBlock();

  skullInfo = views::sprite(vm);
  skullInfo->addChild(vm.createBitmap("BigSkull"));
  m_txtSkulls = textField(views::sub(wnd, "txtSkulls"));
  m_spWnd->addChild(skullInfo);
  if (auto view = fieldView(m_txtSkulls)) skullInfo->addChild(view);
  // Kept as the centre line of the skull block, since the block's width depends on the number in
  // it. With a centre of 100 and a width of 40 the left edge goes to 80; update() repeats this
  // after changing the text.
  skullInfoPosX = views::num(views::sub(wnd, "skulls"), "x");
  skullInfo->set_x(skullInfoPosX - 0.5 * skullInfo->get_width());
  skullInfo->set_y(views::num(views::sub(wnd, "skulls"), "y"));

  m_btnQuit = createButtonFromDynamic(views::sub(wnd, "btnQuit"), std::nullopt,
                                      {this, &ScreenInAppPurchase::onClickQuit});
  m_spWnd->addChild(m_btnQuit->get_image());
}

// Lays the buttons out as a two by two grid: gold and mana above, freeze and kill below. The
// member names differ from the ids here: the freeze button sells TOTAL_KILL and the kill button
// GEMS_RETURN. The same pairing is repeated in resetBuyButtonsSelect and onActivateSpell, and the
// three must agree, or a button would show one price or text and sell another.
void ScreenInAppPurchase::createBuyButtonsBlock() {
  const nlohmann::json& icons = views::sub(views::sub(*m_params, "wnd"), "icons");
  const double startX = views::num(icons, "startX");
  const double startY = views::num(icons, "startY");
  const double stepX = views::num(icons, "stepX");
  const double stepY = views::num(icons, "stepY");
  m_btnBuyGold =
      createBuyButton(startX, startY, "InAppGold", InAppPurchaseConst::getCost(InAppPurchaseID::GOLD));
  m_btnBuyMana = createBuyButton(startX + stepX, startY, "InAppMana",
                                 InAppPurchaseConst::getCost(InAppPurchaseID::MANA));
  m_btnBuyFreeze = createBuyButton(startX, startY + stepY, "InAppTotalFreeze",
                                   InAppPurchaseConst::getCost(InAppPurchaseID::TOTAL_KILL));
  m_btnBuyKill = createBuyButton(startX + stepX, startY + stepY, "InAppTotalKill",
                                 InAppPurchaseConst::getCost(InAppPurchaseID::GEMS_RETURN));
  // With nothing selected, this puts the default description into the cloud, so the window does
  // not open with empty texts.
  resetBuyButtonsSelect(nullptr);
}

ScreenInAppPurchase::IconPtr ScreenInAppPurchase::createBuyButton(double x, double y,
                                                                  const std::string& iconId, int cost) {
  const int skulls = m_premiumCurrency ? m_premiumCurrency->getSkulls() : 0;
  // A price equal to the balance is still affordable: with 5 skulls a cost of 5 is enabled and a
  // cost of 6 disabled. This is worked out once, at creation; update() refreshes only the skull
  // count and not the buttons.
  const bool disabled = cost > skulls;
  auto button = hud::item::HudHelper::createInAppIcon(get_viewManager(), iconId, cost, disabled);
  button->image->set_x(x);
  button->image->set_y(y);
  m_spWnd->addChild(button->image);
  if (cost > skulls) button->setText(std::to_string(cost), COLOR_UNAFFORDABLE);
  button->signalSwitchSelected.addSlot(this, &ScreenInAppPurchase::onByButtonSwitchSelected);
  button->signalActivate.addSlot(this, &ScreenInAppPurchase::onActivateSpell);
  return button;
}

void ScreenInAppPurchase::update() {
  if (m_txtSkulls)
    m_txtSkulls->set_text(std::to_string(m_premiumCurrency ? m_premiumCurrency->getSkulls() : 0));
  // Centres the block again, because a number with more or fewer digits can change its width.
  if (skullInfo) skullInfo->set_x(skullInfoPosX - 0.5 * skullInfo->get_width());
}

void ScreenInAppPurchase::showCloud(bool /*flag*/, const std::string& caption, const std::string& info) {
  if (m_cloudTextCaption) m_cloudTextCaption->set_text(caption);
  if (m_cloudTextInfo) m_cloudTextInfo->set_text(info);
}

// Keeps at most one button selected: it deselects all but the given one and shows that one's texts
// in the cloud. A null argument matches no existing button, so all are deselected and the default
// description appears.
void ScreenInAppPurchase::resetBuyButtonsSelect(hud::item::HWCompleteIcon* selected) {
  const auto& texts = text::TextRes::instance();
  struct Row {
    const IconPtr* button;
    InAppPurchaseID id;
    const std::string& caption;
    const std::string& info;
  };
  const Row rows[] = {
      {&m_btnBuyGold, InAppPurchaseID::GOLD, texts.BUY_GOLD(), texts.BUY_GOLD_INFO()},
      {&m_btnBuyMana, InAppPurchaseID::MANA, texts.BUY_MANA(), texts.BUY_MANA_INFO()},
      {&m_btnBuyFreeze, InAppPurchaseID::TOTAL_KILL, texts.BUY_FREEZE(), texts.BUY_FREEZE_INFO()},
      {&m_btnBuyKill, InAppPurchaseID::GEMS_RETURN, texts.BUY_KILL(), texts.BUY_KILL_INFO()},
  };
  for (const Row& row : rows) {
    // The rows hold addresses of the members, so a button that is not there is seen as null here
    // and skipped.
    if (!*row.button) continue;
    if (row.button->get() != selected) {
      (*row.button)->set_selected(false);
    } else {
      // The info text is a template that takes the amount the purchase gives; if formatting yields
      // nothing, the raw template is shown instead.
      showCloud(
          true, row.caption,
          app::GlobalText::formatStr(row.info, InAppPurchaseConst::getValue(row.id)).value_or(row.info));
    }
  }
  if (selected == nullptr) showCloud(false, "", texts.INAPP_DESC_DEFAULT());
}

void ScreenInAppPurchase::onByButtonSwitchSelected(hud::item::HWCompleteIcon* button, bool selected) {
  // Only a button becoming selected matters. Ignoring the opposite event also keeps the
  // deselections made by resetBuyButtonsSelect from calling back into it or playing further
  // clicks.
  if (!selected) return;
  media::SoundConst::playClick();
  resetBuyButtonsSelect(button);
}

void ScreenInAppPurchase::onActivateSpell(hud::item::HWCompleteIcon* button) {
  media::SoundConst::playClick();
  const Offer offers[] = {{InAppPurchaseID::GOLD, "goldPowerUp"},
                          {InAppPurchaseID::MANA, "manaPowerUp"},
                          {InAppPurchaseID::TOTAL_KILL, "totalKillPowerUp"},
                          {InAppPurchaseID::GEMS_RETURN, "gemsReturnPowerUp"}};
  // Runs parallel to offers: the same index must mean the same purchase in both arrays, so a new
  // entry has to go into each at the same place and the loop bound has to grow with them.
  const IconPtr* buttons[] = {&m_btnBuyGold, &m_btnBuyMana, &m_btnBuyFreeze, &m_btnBuyKill};
  for (std::size_t i = 0; i < 4; ++i) {
    if (buttons[i]->get() != button) continue;
    const int cost = InAppPurchaseConst::getCost(offers[i].id);
    const std::string name = offers[i].powerUp;
    // Refused, as for too few skulls, when the wallet cannot pay or the
    // mission has no such spell: the skulls are taken only for a power-up
    // that acted.
    if (!m_premiumCurrency || m_premiumCurrency->getSkulls() < cost || !m_missionApp ||
        !m_missionApp->activatePowerUp(name)) {
      resetBuyButtonsSelect(nullptr);
      return;
    }
    // The order matters: the skulls are subtracted before saving, so the stored profile holds the
    // new balance, and the listeners hear of the purchase only after that. The name is a local
    // copy and does not depend on the screen's members while they run.
    m_premiumCurrency->subSkulls(cost);
    progress::ProfileHelper::saveProfile(ref_profile);
    signalQuit.dispatch(this, name);
    return;
  }
}

void ScreenInAppPurchase::onMainWindowTouchDown(veltmark::graphic::VltViewObject* /*view*/, double /*x*/,
                                                double /*y*/, int /*touchId*/) {
  resetBuyButtonsSelect(nullptr);
}

void ScreenInAppPurchase::onClickQuit(gui::item::TextButton* /*button*/, double /*x*/, double /*y*/,
                                      int /*touchId*/) {
  media::SoundConst::playClick();
  // An empty optional tells the listener that the window was closed without a purchase.
  signalQuit.dispatch(this, std::nullopt);
}

void ScreenInAppPurchase::onPressEsc() { signalQuit.dispatch(this, std::nullopt); }

void ScreenInAppPurchase::processBuyButtonsBlock(double dt) {
  // The null check lets frames pass before the buttons exist and after they have been disposed.
  for (const auto* button : {&m_btnBuyGold, &m_btnBuyMana, &m_btnBuyFreeze, &m_btnBuyKill})
    if (*button) (*button)->process(dt);
}

void ScreenInAppPurchase::processScreen(double dt) {
  processBuyButtonsBlock(dt);
  GameScreen::processScreen(dt);
}

void ScreenInAppPurchase::showMainWindow(bool visible) {
  if (m_spWnd) m_spWnd->set_visible(visible);
}

// The text fields go before the cloud that contains them. Each pointer is cleared after its
// dispose, so a repeated call finds nothing left to do.
void ScreenInAppPurchase::disposeBuyButtonsBlock() {
  for (auto* field : {&m_cloudTextInfo, &m_cloudTextCaption}) {
    if (auto view = fieldView(*field)) view->dispose();
    *field = nullptr;
  }
  if (m_cloud) m_cloud->dispose();
  m_cloud = nullptr;
  for (auto* button : {&m_btnBuyGold, &m_btnBuyMana, &m_btnBuyFreeze, &m_btnBuyKill}) {
    if (*button) (*button)->dispose();
    *button = nullptr;
  }
}

// Works from the contents outwards: the quit button, the skull block, the cloud and the buy
// buttons are disposed while their parent m_spWnd still exists, and the window itself comes last.
void ScreenInAppPurchase::disposeMainWindowBlock() {
  if (m_btnQuit) m_btnQuit->dispose();
  m_btnQuit = nullptr;
  if (auto view = fieldView(m_txtSkulls)) view->dispose();
  m_txtSkulls = nullptr;
  if (skullInfo) skullInfo->dispose();
  skullInfo = nullptr;
  disposeBuyButtonsBlock();
  if (m_spWnd) m_spWnd->dispose();
  m_spWnd = nullptr;
}

void ScreenInAppPurchase::customDispose() {
  GameScreen::customDispose();
  // The profile, the mission and the currency are shared with others, so the screen only lets go
  // of its references and disposes none of them.
  ref_profile = nullptr;
  signalQuit.dispose();
  disposeMainWindowBlock();
  m_missionApp = nullptr;
  m_premiumCurrency = nullptr;
}

}  // namespace gui
