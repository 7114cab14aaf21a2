// The layout audit (e2e/LayoutAudit.h) over every screen and state a player
// reaches, headless: the title, the slots (empty, unreadable, holding a
// game), the map with its first flag and with every flag, the level window
// locked and open, the options, the skills with a skill chosen and the reset
// question, every badges page, every encyclopedia tab and entry, the night
// level's message; in a mission the HUD with its right panel, every letter
// and every window the campaign brings, the pause menu, the results won and
// lost; the tile windows (build, tower, building, forest) over the HUD
// tests' field. First, a screen spoiled on purpose shows that each check
// finds what it is for.
//
// The faults known today stand in e2e/layout_audit_known.txt: reported, not
// failed on; a listed fault that no longer occurs fails, so that the list
// only shrinks. Every finding is written to
// tests/artifacts/layout-audit/<case>.txt, grouped by screen, with the
// pictures of the screens that have findings.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "actorview/TowerView.h"
#include "app/GameApp.h"
#include "app/GameScreen.h"
#include "app/ScreenManager.h"
#include "app/StartScreen.h"
#include "e2e/CampaignCodes.h"
#include "e2e/LayoutAudit.h"
#include "gui/FlagElem.h"
#include "gui/GameCapture.h"
#include "gui/ProfileButton.h"
#include "gui/ScreenBadges.h"
#include "gui/ScreenGrimoralia.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMessage.h"
#include "gui/ScreenMission.h"
#include "gui/ScreenMissionMenu.h"
#include "gui/ScreenSkills.h"
#include "gui/ScreenStatistic.h"
#include "gui/ScreenTitle.h"
#include "gui/item/ScrollLimiter.h"
#include "gui/item/TabButton.h"
#include "gui/item/TextButton.h"
#include "gui/item/WndYesNo.h"
#include "hud/MapWindowsFixture.h"
#include "hud/MissionControl.h"
#include "hud/WindowManager.h"
#include "hud/item/UpgradeButton.h"
#include "hud/win/BuildHudWindow.h"
#include "hud/win/BuildingHudWindow.h"
#include "hud/win/CutForesHudWindow.h"
#include "hud/win/TowerHudWindow.h"
#include "metagame/MissionRestrictions.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/steam/Steam.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "render/RenderLayerNME.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/graphic/TextLines.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/signal/VltSlot.h"

namespace gui {
namespace {

namespace fs = std::filesystem;
using audit::Finding;
using audit::Report;
using audit::Scene;
using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;

constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;

std::string fileNameOf(std::string screen) {
  for (char& c : screen)
    if (c == '/' || c == ' ') c = '-';
  return screen;
}

// What one case found, screen by screen, held against the known faults.
class Findings {
 public:
  explicit Findings(std::string name) : m_name(std::move(name)) {}

  // Takes a screen's report: every screen audited must have had something
  // to measure.
  void take(const std::string& screen, const Report& report, const platform::display::BitmapData& frame) {
    m_screens.insert(screen);
    EXPECT_GT(report.texts + report.buttons, 0) << screen << ": nothing to audit";
    if (report.texts > 0) {
      EXPECT_GT(report.contrasts, 0) << screen << ": no text's contrast measured";
    }
    m_texts += report.texts;
    m_buttons += report.buttons;
    // A fault seen again on a later screen of the case (the same element,
    // text and place: a frame shared by the screens) is told once, at the
    // first, with the number of screens it was seen on.
    for (const Finding& finding : report.findings) {
      const std::string again = finding.key().substr(finding.screen.size()) + audit::rectText(finding.rect);
      if (const auto first = m_first.find(again); first != m_first.end()) {
        ++m_repeats[first->second];
        continue;
      }
      m_first.emplace(again, finding.key());
      m_found[screen].push_back(finding);
    }
    if (!report.findings.empty())
      hud::test::capture::keepPng(frame, "layout-audit/" + fileNameOf(screen) + ".png");
  }

  // The verdict: every finding not listed fails; so does every listed fault
  // of an audited screen that did not occur. All of it is written out.
  void verdict() {
    audit::KnownFaults known(VELTMARK_LAYOUT_AUDIT_KNOWN);
    ASSERT_TRUE(known.loaded()) << VELTMARK_LAYOUT_AUDIT_KNOWN;
    std::ostringstream all;
    all << m_name << ": " << m_screens.size() << " screens, " << m_texts << " texts, " << m_buttons
        << " buttons\n";
    int unlisted = 0, listed = 0;
    for (const auto& [screen, findings] : m_found) {
      if (findings.empty()) continue;
      all << "\n[" << screen << "]\n";
      for (const Finding& finding : findings) {
        const bool isKnown = known.listed(finding);
        (isKnown ? listed : unlisted) += 1;
        all << (isKnown ? "  known  " : "  NEW    ") << finding.describe();
        if (const auto repeats = m_repeats.find(finding.key()); repeats != m_repeats.end())
          all << " (and on " << repeats->second << " more screens)";
        all << "\n";
        if (!isKnown) ADD_FAILURE() << finding.describe();
      }
    }
    for (const std::string& gone : known.gone(m_screens)) {
      all << "\n  GONE   " << gone << "\n";
      ADD_FAILURE() << "no longer occurs (strike it from the list): " << gone;
    }
    all << "\n" << listed << " known, " << unlisted << " new\n";
    const fs::path file = fs::path(VELTMARK_TEST_ARTIFACT_DIR) / "layout-audit" / (m_name + ".txt");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << all.str();
    std::printf("%s", all.str().c_str());
  }

  std::size_t screens() const { return m_screens.size(); }

 private:
  std::string m_name;
  std::set<std::string> m_screens;
  std::map<std::string, std::vector<Finding>> m_found;
  std::map<std::string, std::string> m_first;
  std::map<std::string, int> m_repeats;
  int m_texts = 0;
  int m_buttons = 0;
};

class LayoutWalk : public test::GameCapture {
 protected:
  fs::path userFolder() const override { return storage.path(); }

  render::KX5VisualManager& views() const {
    return *std::dynamic_pointer_cast<render::KX5VisualManager>(top()->visualManger);
  }

  // The screen as it stands, audited under its name. A badge pop-up
  // showing is audited once, fully shown, then it and those queued behind it
  // go first.
  void auditHere(const std::string& screen,
                 const veltmark::graphic::VltViewObjectContainer* firstLayer = nullptr) {
    // The pointer off the window: no button lit, no hint up.
    stage->injectMouseMove(-100, -100);
    stage->runFrames(2, FRAME_MS);
    auto& app = game();
    if (app.m_spAchivement && app.m_spAchivement->get_visible()) {
      if (!popupAudited) {
        popupAudited = true;
        const auto description =
            std::dynamic_pointer_cast<veltmark::graphic::VltViewObject>(app.m_txtAchivementDescription);
        EXPECT_TRUE(runUntil([&] { return !description || description->get_visible(); }, 300));
        stage->runFrames(10, FRAME_MS);
        auditNow("badge pop-up");
      }
      app.m_achivements.clear();
      EXPECT_TRUE(runUntil([&] { return !app.m_spAchivement->get_visible(); }, 900));
      stage->runFrames(2, FRAME_MS);
    }
    auditNow(screen, firstLayer);
  }
  void auditNow(const std::string& screen,
                const veltmark::graphic::VltViewObjectContainer* firstLayer = nullptr) {
    Scene scene = audit::sceneOf(views(), *stage);
    for (std::size_t i = 0; i < scene.layers.size(); ++i)
      if (scene.layers[i].get() == firstLayer) scene.first = static_cast<int>(i);
    // The scrollers of the screens on the stack.
    for (const auto& screen : game().screenManager->m_screensPool) {
      if (const auto book = std::dynamic_pointer_cast<ScreenGrimoralia>(screen))
        scene.scrollers.insert(scene.scrollers.end(), {book->m_scrollerLeft, book->m_scrollerRight});
      if (const auto badges = std::dynamic_pointer_cast<ScreenBadges>(screen))
        scene.scrollers.push_back(badges->m_scroller);
    }
    const auto frame = scene.redraw();
    findings.take(screen, audit::audit(screen, scene, *frame), *frame);
  }

  // The stage point of the layers' origin.
  static platform::display::Point scene0() {
    return {-app::ScreenConst::screen_window.x, -app::ScreenConst::screen_window.y};
  }

  void click(const std::shared_ptr<item::TextButton>& button) { GameCapture::click(button->get_image()); }
  using GameCapture::click;

  // audit: what the start found to tell (a damaged slot) is audited under
  // that name before it is closed.
  std::shared_ptr<ScreenTitle> openTitle(const std::string& audit = "") {
    stage = &app::ApplicationEntry::main(options);
    EXPECT_TRUE(runUntil([&] {
      return app::StartScreen::m_gameApp && (topAs<ScreenTitle>() || topAs<ScreenMessage>()) &&
             top()->state == app::GameScreen::STATE_READY;
    }));
    stage->runFrames(5, FRAME_MS);
    while (auto message = topAs<ScreenMessage>()) {
      if (!runUntil([&] { return !message->m_lockOK; })) return nullptr;
      stage->runFrames(5, FRAME_MS);
      if (!audit.empty()) auditHere(audit);
      stage->injectKey(false, KEY_ESCAPE);
      if (!runUntil([&] { return message->get_disposed(); })) return nullptr;
      stage->runFrames(5, FRAME_MS);
    }
    auto title = topAs<ScreenTitle>();
    if (!title) return nullptr;
    stage->runFrames(2, FRAME_MS);
    stage->injectKey(false, KEY_SPACE);
    stage->runFrames(1, FRAME_MS);
    stage->injectKey(false, KEY_SPACE);
    EXPECT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_MENU; }));
    stage->runFrames(3, FRAME_MS);
    return title;
  }

  void openSlots(const std::shared_ptr<ScreenTitle>& title) {
    click(title->m_btnStart);
    EXPECT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_OPEN && !title->m_tween; }));
  }

  std::shared_ptr<ScreenMap> openMap() {
    auto title = openTitle();
    if (!title) return nullptr;
    openSlots(title);
    click(title->m_profilesButtons[0]->btnWnd);
    return readyTop<ScreenMap>();
  }

  // Closes whatever lies over the screen until it is on top again.
  bool backTo(const std::shared_ptr<app::GameScreen>& screen) {
    return runUntil(
        [&] {
          if (top() == screen && settled()) return true;
          if (top()->state == app::GameScreen::STATE_READY && settled()) {
            if (topAs<ScreenMessage>()) stage->runFrames(20, FRAME_MS);
            stage->injectKey(false, KEY_ESCAPE);
          }
          return false;
        },
        2000);
  }

  static fs::path slotFile(int slot) {
    return platform::steam::Steam::remoteFolder() / ("kx5_profile" + std::to_string(slot));
  }

  bool popupAudited = false;
  render::test::TempFolder storage;
  Findings findings{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// ---------------------------------------------------------------------------
// The checks measure: a title screen spoiled on purpose.

class LayoutAuditMeasures : public LayoutWalk {
 protected:
  // A text field of the game's own face, as the screens make them.
  std::shared_ptr<veltmark::graphic::VltTextFieldNME> text(const std::string& name, const std::string& words,
                                                           int colour, double x, double y) {
    auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(views().createTextField());
    veltmark::graphic::VltTextFormat format;
    format.font = "PT Sans";
    format.size = 16;
    format.color = colour;
    field->setTextFormat(format);
    field->set_width(200);
    field->set_height(24);
    field->set_text(words);
    field->set_name(name);
    field->set_x(x);
    field->set_y(y);
    return field;
  }
  // A named container at a place of the layer (or of another container).
  ContainerPtr container(const std::string& name, double x, double y,
                         const std::shared_ptr<veltmark::graphic::VltViewObjectContainer>& in = nullptr) {
    auto box = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(views().createSprite());
    box->set_name(name);
    box->set_x(x);
    box->set_y(y);
    (in ? in : layer)->addChild(box);
    return box;
  }
  // The cream slot plate, scaled to a size.
  ViewPtr plate(const std::string& name, double width, double height) {
    auto picture = views().createBitmap("SlotNewGame");
    picture->set_name(name);
    // Its box as a container holding it measures it (a picture of a
    // finer atlas page is scaled down inside).
    const auto holder =
        std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(views().createSprite());
    holder->addChild(picture);
    const auto box = picture->getBounds(holder.get());
    holder->removeChild(picture.get());
    picture->set_scaleX(width / box.width);
    picture->set_scaleY(height / box.height);
    picture->set_x(-box.x * width / box.width);
    picture->set_y(-box.y * height / box.height);
    return picture;
  }

  // Whether the report has a finding of the check on an element whose path
  // ends so.
  static bool foundIn(const Report& report, audit::Check check, const std::string& leaf) {
    for (const Finding& finding : report.findings)
      if (finding.check == check && finding.element.size() >= leaf.size() &&
          finding.element.compare(finding.element.size() - leaf.size(), leaf.size(), leaf) == 0)
        return true;
    return false;
  }
  static std::string described(const Report& report) {
    std::string all;
    for (const Finding& finding : report.findings) all += finding.describe() + "\n";
    return all;
  }

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> layer;
};

TEST_F(LayoutAuditMeasures, EachCheckFindsItsFault) {
  auto title = openTitle();
  ASSERT_TRUE(title);
  auto& vm = views();
  layer = title->renderLayer;
  ASSERT_TRUE(layer);
  // A plate with one text well inside it and one hanging out of its right
  // side; dark ink on the cream plate.
  constexpr int INK = 0x202020;
  auto plate = container("badPlate", 60, 120);
  const auto back = vm.createBitmap("SlotNewGame");
  ASSERT_TRUE(back);
  plate->addChild(back);
  const auto plateBox = back->getBounds(plate.get());
  ASSERT_GT(plateBox.width, 300);
  const double row = plateBox.y + plateBox.height / 2 - 10;
  plate->addChild(text("txtInside", "INSIDE", INK, plateBox.x + 30, row));
  plate->addChild(text("txtOutside", "HANGING OUT OF ITS PLATE", INK, plateBox.right() - 60, row));
  // Two texts on one another, and a text in nearly the plate's own colour,
  // on a plate of their own.
  auto pair = container("badPair", 60, 420);
  pair->addChild(vm.createBitmap("SlotNewGame"));
  pair->addChild(text("txtFirst", "FIRST WORDS", INK, plateBox.x + 30, row));
  pair->addChild(text("txtSecond", "SECOND WORDS", INK, plateBox.x + 50, row + 6));
  // A button with a plate drawn across its centre, and one left clear.
  auto buttons = container("badButtons", 600, 600);
  auto covered = item::TextButton::createFromName("ButtonQuit", vm);
  covered->get_image()->set_name("btnCovered");
  buttons->addChild(covered->get_image());
  auto clear = item::TextButton::createFromName("ButtonQuit", vm);
  clear->get_image()->set_name("btnClear");
  clear->get_image()->set_x(250);
  buttons->addChild(clear->get_image());
  const auto face = covered->get_image()->getBounds(buttons.get());
  auto lid = vm.createBitmap("SlotNewGame");
  lid->set_name("lid");
  lid->set_scaleX(0.2);
  lid->set_scaleY(0.4);
  buttons->addChild(lid);
  const auto lidBox = lid->getBounds(buttons.get());
  lid->set_x(face.x + face.width / 2 - lidBox.width / 2 - lidBox.x);
  lid->set_y(face.y + face.height / 2 - lidBox.height / 2 - lidBox.y);
  stage->runFrames(1, FRAME_MS);

  auto scene = audit::sceneOf(vm, *stage);
  auto frame = scene.redraw();
  const platform::display::Point spot = {60 + plateBox.right() - 200, 420 + row + 10};
  const std::uint32_t under =
      frame->getPixel32(static_cast<int>(spot.x), static_cast<int>(spot.y)) & 0xFFFFFF;
  pair->addChild(text("txtFaint", "FAINT", static_cast<int>(under ^ 0x0C0C0C), plateBox.right() - 200, row));
  stage->runFrames(1, FRAME_MS);
  scene = audit::sceneOf(vm, *stage);
  frame = scene.redraw();
  hud::test::capture::keepPng(*frame, "layout-audit/spoiled.png");
  const Report report = audit::audit("spoiled", scene, *frame);

  const auto found = [&](audit::Check check, const std::string& leaf) {
    return foundIn(report, check, leaf);
  };
  const std::string all = described(report);
  EXPECT_TRUE(found(audit::Check::Inside, "badPlate/txtOutside")) << all;
  EXPECT_FALSE(found(audit::Check::Inside, "badPlate/txtInside")) << all;
  EXPECT_TRUE(found(audit::Check::Overlap, "badPair/txtSecond")) << all;
  EXPECT_TRUE(found(audit::Check::Covered, "badButtons/btnCovered")) << all;
  EXPECT_FALSE(found(audit::Check::Covered, "badButtons/btnClear")) << all;
  EXPECT_TRUE(found(audit::Check::Contrast, "badPair/txtFaint")) << all;
  EXPECT_FALSE(found(audit::Check::Contrast, "badPlate/txtInside")) << all;
  EXPECT_FALSE(found(audit::Check::Contrast, "badPair/txtFirst")) << all;
}

// The checks that look at layouts rather than single texts, each on a small
// scene of the fault beside one without it: a text on its plate's edge and
// one on a divider; a list whose entries overlap and one whose last entry
// lies under a frame; a sheet whose scroller stops short and one nothing
// scrolls; a sheet whose clip shows half a line (drawn with clips that cut
// lines); a button half under a plate; two figures of one quantity a hair
// apart and a counter past its goal.
TEST_F(LayoutAuditMeasures, EachLayoutCheckFindsItsFault) {
  auto title = openTitle();
  ASSERT_TRUE(title);
  layer = title->renderLayer;
  ASSERT_TRUE(layer);
  constexpr int INK = 0x202020;
  // Margin: a text whose ink starts on its plate's left edge, one with a
  // divider through it, one clear of both.
  auto plates = container("badMargins", 640, 420);
  plates->addChild(plate("plate", 360, 180));
  // Where a text's lines are drawn, in the container's space.
  const auto drawnIn = [&](veltmark::graphic::VltTextFieldNME& field) {
    auto drawn = audit::detail::drawnText(field);
    const auto corner = plates->globalToLocal(field.localToGlobal({drawn.x, drawn.y}));
    const auto far = plates->globalToLocal(field.localToGlobal({drawn.right(), drawn.bottom()}));
    return platform::display::Rectangle{corner.x, corner.y, far.x - corner.x, far.y - corner.y};
  };
  auto edge = text("txtEdge", "EDGE", INK, 0, 40);
  plates->addChild(edge);
  edge->set_x(edge->get_x() - drawnIn(*edge).x - 2);
  auto ruled = text("txtRuled", "RULED", INK, 100, 70);
  plates->addChild(ruled);
  const auto ruledBox = drawnIn(*ruled);
  auto rule = plate("rule", 200, 4);
  rule->set_x(rule->get_x() + ruledBox.x);
  rule->set_y(rule->get_y() + ruledBox.y + ruledBox.height / 2);
  plates->addChild(rule);
  plates->addChild(text("txtClear", "CLEAR", INK, 100, 120));

  // Lists: entries 40 px high 30 px apart; entries apart with a frame over
  // the last.
  const auto entries = [&](const std::string& name, double x, double step) {
    auto list = container(name, x, 260);
    for (int i = 0; i < 3; ++i) {
      auto entry = container("entry" + std::to_string(i), 0, i * step, list);
      entry->addChild(plate("back", 140, 40));
      entry->addChild(text("txt", "ENTRY " + std::to_string(i), INK, 10, 6));
    }
    return list;
  };
  entries("badList", 20, 30);
  auto framed = entries("framedList", 200, 50);
  auto frame = plate("frame", 160, 30);
  frame->set_x(frame->get_x() + 190);
  frame->set_y(frame->get_y() + 260 + 100 + 20);
  layer->addChild(frame);

  // Sheets of six lines, 90 px of them seen: one whose scroller takes a
  // window 60 px taller than the clip, one nothing scrolls, one scrolled
  // right.
  std::vector<std::shared_ptr<gui::item::ScrollLimiter>> scrollers;
  const auto sheet = [&](const std::string& name, double x, double extra, bool scrolled) {
    const platform::display::Rectangle window{x, 300, 150, 90};
    auto content = container(name, x, 300);
    content->clipRect = window;
    for (int i = 0; i < 6; ++i) content->addChild(text("line" + std::to_string(i), "LINE", INK, 0, i * 25));
    if (!scrolled) return;
    auto scroller = veltmark::core::create<gui::item::ScrollLimiter>(nullptr);
    scroller->leftRight = false;
    scroller->elastic = false;
    scroller->viewRectangleGlobal = platform::display::Rectangle{x, 300, 150, 90 + extra};
    scroller->set_viewObject(content);
    scrollers.push_back(scroller);
  };
  sheet("shortSheet", 420, 60, true);
  sheet("plainSheet", 600, 0, false);
  sheet("goodSheet", 780, 0, true);

  // A button with a plate over its left half, its centre clear.
  auto buttons = container("badButtons", 420, 520);
  auto half = gui::item::TextButton::createFromName("ButtonQuit", views());
  half->get_image()->set_name("btnHalfHidden");
  buttons->addChild(half->get_image());
  const auto face = half->get_image()->getBounds(buttons.get());
  auto shade = plate("shade", face.width * 0.4 + 10, face.height + 10);
  shade->set_x(shade->get_x() + face.x - 10);
  shade->set_y(shade->get_y() + face.y - 5);
  buttons->addChild(shade);

  // Figures.
  auto figures = container("badFigures", 20, 660);
  figures->addChild(text("txtOne", "1.51", INK, 0, 0));
  figures->addChild(text("txtOther", "Recharge 1.49 s", INK, 120, 0));
  figures->addChild(text("txtCounter", "14 / 1", INK, 300, 0));
  figures->addChild(text("txtApart", "2.5 and 7", INK, 420, 0));
  stage->runFrames(1, FRAME_MS);

  auto scene = audit::sceneOf(views(), *stage);
  scene.scrollers = scrollers;
  const auto shown = scene.redraw();
  hud::test::capture::keepPng(*shown, "layout-audit/spoiled-layout.png");
  const Report report = audit::audit("spoiled", scene, *shown);
  const auto found = [&](audit::Check check, const std::string& leaf) {
    return foundIn(report, check, leaf);
  };
  const std::string all = described(report);
  using audit::Check;
  EXPECT_TRUE(found(Check::Margin, "badMargins/txtEdge")) << all;
  EXPECT_TRUE(found(Check::Margin, "badMargins/txtRuled")) << all;
  EXPECT_FALSE(found(Check::Margin, "badMargins/txtClear")) << all;
  EXPECT_TRUE(found(Check::List, "badList/entry1") || found(Check::List, "badList/entry2")) << all;
  EXPECT_TRUE(found(Check::List, "framedList/entry2")) << all;
  EXPECT_FALSE(found(Check::List, "framedList/entry0") || found(Check::List, "framedList/entry1")) << all;
  EXPECT_TRUE(found(Check::Scroll, "shortSheet/line5")) << all;
  EXPECT_TRUE(found(Check::Scroll, "plainSheet/line5")) << all;
  EXPECT_FALSE(found(Check::Scroll, "goodSheet/line5")) << all;
  // The clips show whole lines: the fourth line of each sheet (25 px apart,
  // 90 px seen) is left out, not cut.
  EXPECT_FALSE(found(Check::Inside, "plainSheet/line3") || found(Check::Inside, "goodSheet/line3")) << all;
  // Drawn with clips that cut through lines, the fourth line shows its top
  // part (seen on the third sheet's lighter ground).
  veltmark::graphic::text_lines::wholeLines = false;
  const auto cut = scene.redraw();
  const Report cutReport = audit::audit("spoiled", scene, *cut);
  veltmark::graphic::text_lines::wholeLines = true;
  EXPECT_TRUE(foundIn(cutReport, Check::Inside, "goodSheet/line3")) << described(cutReport);
  EXPECT_TRUE(found(Check::Under, "badButtons/btnHalfHidden")) << all;
  EXPECT_FALSE(found(Check::Covered, "badButtons/btnHalfHidden")) << all;
  EXPECT_TRUE(found(Check::Figures, "badFigures/txtOther")) << all;
  EXPECT_TRUE(found(Check::Figures, "badFigures/txtCounter")) << all;
  EXPECT_FALSE(found(Check::Figures, "badFigures/txtApart")) << all;
  // The scrolled sheets stand where they stood.
  for (const auto& scroller : scrollers) EXPECT_EQ(scroller->get_viewObject()->get_y(), 300);
}

// ---------------------------------------------------------------------------
// The front end.

class LayoutAudit : public LayoutWalk {};

TEST_F(LayoutAudit, FrontEnd) {
  // Slot 3 holds a file that is no profile.
  fs::create_directories(platform::steam::Steam::remoteFolder());
  std::ofstream(slotFile(3), std::ios::binary) << "not a profile at all";
  auto title = openTitle("message (damaged slot)");
  ASSERT_TRUE(title);
  auditHere("title");
  openSlots(title);
  auditHere("slots (empty, unreadable)");
  click(title->m_profilesButtons[0]->btnWnd);
  auto map = readyTop<ScreenMap>();
  ASSERT_TRUE(map);
  ASSERT_TRUE(runUntil([&] { return map->m_flags[0]->flagNew->get_parent() != nullptr; }));
  stage->runFrames(30, FRAME_MS);
  auditHere("map (first flag)");

  click(map->m_flags[0]->btnFlag->get_image());
  ASSERT_TRUE(runUntil([&] { return !map->m_tween; }));
  auditHere("level window 1 (night locked)");
  stage->injectKey(false, KEY_ESCAPE);
  ASSERT_TRUE(runUntil([&] { return !map->renderLayer2->get_visible() && !map->m_tween; }));

  // The options, with the list of window sizes open.
  click(map->m_btnSettings->get_image());
  auto menu = readyTop<ScreenMissionMenu>();
  ASSERT_TRUE(menu);
  auditHere("options");
  click(menu->resolution_combo_);
  stage->runFrames(2, FRAME_MS);
  // The list open over the window: what it covers is out of play.
  auditNow("options (sizes)", menu->resolutions_rl_.get());
  click(menu->resolution_combo_);
  stage->runFrames(2, FRAME_MS);
  ASSERT_TRUE(backTo(map));

  // The encyclopedia of a new player: tips open, the rest locked.
  click(map->m_btnGrimoralia->get_image());
  auto book = readyTop<ScreenGrimoralia>();
  ASSERT_TRUE(book);
  auditHere("encyclopedia (new player)");
  ASSERT_TRUE(backTo(map));

  // Every level open with three stars: every flag, the night's message. A
  // player with every level open chose the first long ago, which took its
  // start-here pointer away.
  game().profile->tutorialManager->setCompleted(1);
  map->processCommand("openlevel", "24");
  auto message = readyTop<ScreenMessage>();
  ASSERT_TRUE(message);
  ASSERT_TRUE(runUntil([&] { return !message->m_lockOK; }));
  stage->runFrames(5, FRAME_MS);
  auditHere("message (night levels)");
  ASSERT_TRUE(backTo(map));
  stage->runFrames(60, FRAME_MS);
  auditHere("map (every flag)");
  click(map->m_flags[4]->btnFlag->get_image());
  ASSERT_TRUE(runUntil([&] { return !map->m_tween; }));
  auditHere("level window 5 (open)");
  stage->injectKey(false, KEY_ESCAPE);
  ASSERT_TRUE(runUntil([&] { return !map->renderLayer2->get_visible() && !map->m_tween; }));

  // Skills with points to spend, a skill chosen and raised, the reset question.
  game().profile->set_xp(game().profile->get_xp() + 200000);
  game().profile->prevXP = game().profile->get_xp();
  click(map->m_btnSkills->get_image());
  auto skills = readyTop<ScreenSkills>();
  ASSERT_TRUE(skills);
  auditHere("skills");
  click(skills->m_iconsOrc.front()->root);
  stage->runFrames(3, FRAME_MS);
  click(skills->m_btnIncSkill);
  stage->runFrames(3, FRAME_MS);
  auditHere("skills (a skill chosen and raised)");
  click(skills->m_iconsDemon.back()->root);
  stage->runFrames(3, FRAME_MS);
  auditHere("skills (the last demon skill chosen)");
  click(skills->m_btnReset);
  ASSERT_TRUE(runUntil([&] { return skills->m_wndReset != nullptr; }, 60));
  stage->runFrames(15, FRAME_MS);
  // The question over the screen: what it covers is out of play.
  auditNow("skills (reset question)", skills->renderLayer2.get());
  ASSERT_TRUE(backTo(map));

  // Every badges page.
  click(map->m_btnBadges->get_image());
  auto badges = readyTop<ScreenBadges>();
  ASSERT_TRUE(badges);
  for (int page = 0; page < badges->m_scroller->getPageCount(); ++page) {
    if (page > 0) {
      click(badges->m_btnRight);
      stage->runFrames(20, FRAME_MS);
    }
    ASSERT_EQ(badges->m_scroller->get_pageX(), page);
    auditHere("badges page " + std::to_string(page + 1));
  }
  ASSERT_TRUE(backTo(map));

  // Every tab and entry of the whole campaign's encyclopedia.
  click(map->m_btnGrimoralia->get_image());
  book = readyTop<ScreenGrimoralia>();
  ASSERT_TRUE(book);
  const std::vector<std::pair<std::string, std::shared_ptr<item::TabButton>>> tabs = {
      {"tips", book->m_tab1},
      {"towers", book->m_tab2},
      {"enemies", book->m_tab3},
      {"buildings", book->m_tab4},
      {"spells", book->m_tab5}};
  int entries = 0;
  for (const auto& [tab, button] : tabs) {
    click(button->get_image());
    stage->runFrames(3, FRAME_MS);
    std::vector<std::string> names;
    for (const ButtonElem& elem : *book->m_buttons) names.push_back(elem.name);
    for (const std::string& name : names) {
      book->createSheet(name);
      stage->runFrames(1, FRAME_MS);
      auditHere("encyclopedia " + tab + " " + name);
      ++entries;
    }
  }
  EXPECT_GT(entries, 90);
  ASSERT_TRUE(backTo(map));

  // Back to the title: the slots with a game in slot 1.
  click(map->m_btnQuit->get_image());
  title = readyTop<ScreenTitle>();
  ASSERT_TRUE(title);
  ASSERT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_MENU; }));
  openSlots(title);
  auditHere("slots (a game, empty, unreadable)");

  findings.verdict();
}

// ---------------------------------------------------------------------------
// A mission.

using e2e::CampaignCodes;
using e2e::campaignCodes;

TEST_F(LayoutAudit, Mission) {
  auto map = openMap();
  ASSERT_TRUE(map);
  ASSERT_TRUE(runUntil([&] { return map->m_flags[0]->flagNew->get_parent() != nullptr; }));
  stage->runFrames(2, FRAME_MS);
  click(map->m_flags[0]->btnFlag->get_image());
  ASSERT_TRUE(runUntil([&] { return !map->m_tween; }));
  click(map->m_btnStartDay->get_image());
  ASSERT_TRUE(runUntil([&] { return onStack<ScreenMission>() != nullptr && settled(); }));
  auto mission = onStack<ScreenMission>();
  ASSERT_TRUE(backTo(mission));
  stage->runFrames(10, FRAME_MS);
  auditHere("mission (HUD, right panel)");

  stage->injectKey(false, KEY_ESCAPE);
  ASSERT_TRUE(readyTop<ScreenMissionMenu>());
  auditHere("pause");
  ASSERT_TRUE(backTo(mission));

  // Every window the campaign brings, each over the mission, full size.
  const CampaignCodes codes = campaignCodes(*game().profile);
  EXPECT_GT(codes.windows.size(), 70u);
  // Each window as the campaign brings it: with its entry open (a window
  // shows an entry the player's furthest level has opened).
  auto& best = *game().profile->levelsStats;
  const auto bestWas = std::pair{best.bestLevelIndex, best.bestLevelWave};
  best.bestLevelIndex = 1000;
  best.bestLevelWave = 1000;
  for (const std::string& code : codes.windows) {
    mission->showWindow(code);
    std::shared_ptr<ScreenGrimoralia> window;
    ASSERT_TRUE(runUntil(
        [&] {
          window = topAs<ScreenGrimoralia>();
          return window && window->state == app::GameScreen::STATE_READY;
        },
        120))
        << code;
    stage->runFrames(20, FRAME_MS);
    // The window's sheet lies in its lower layer, beneath the dimmed layer
    // of its frame.
    auditHere("window " + code, window->renderLayer.get());
    // Closed; the skull gift's window leaves its message behind it.
    stage->injectKey(false, KEY_ESCAPE);
    ASSERT_TRUE(runUntil([&] { return top() != window && settled(); }, 120)) << code;
    if (auto message = readyTop<ScreenMessage>(10)) {
      ASSERT_TRUE(runUntil([&] { return !message->m_lockOK; }));
      stage->runFrames(5, FRAME_MS);
      auditHere("message after window " + code);
    }
    ASSERT_TRUE(backTo(mission)) << code;
  }
  std::tie(best.bestLevelIndex, best.bestLevelWave) = bestWas;
  // Four letters waiting at the top left (a mission brings them a few at a time).
  int letters = 0;
  for (const std::string& code : codes.letters)
    if (letters++ < 4) mission->showLetter(code);
  stage->runFrames(30, FRAME_MS);
  ASSERT_TRUE(backTo(mission));
  auditHere("mission (letters)");
  // A tower in the letters' column, its window open: its icons must not lie
  // under the letters.
  {
    auto& app = *mission->missionApp;
    mission->missionControl()->get_goldParameter()->set_value(100000);
    const double side = mission::MapView::MAP_TILE_SIDE;
    std::shared_ptr<veltmark::tdengine::Tower> tower;
    for (int row = 8; row <= 12 && !tower; ++row)
      for (int col = 1; col <= 3 && !tower; ++col)
        if ((tower = app.mission->buildTower("templeTower", col, row)))
          stage->runFrames(5, FRAME_MS), clickAt({app.mapView->getScreenX((col + 0.5) * side) + scene0().x,
                                                  app.mapView->getScreenY((row + 0.5) * side) + scene0().y});
    ASSERT_TRUE(tower) << "no free tile in the letters' column";
    stage->runFrames(30, FRAME_MS);
    ASSERT_TRUE(mission->missionControl()->hasOpenTileWindow());
    auditHere("mission (letters, a tower's window open)");
    stage->injectKey(false, KEY_ESCAPE);
    ASSERT_TRUE(backTo(mission));
  }

  ASSERT_TRUE(mission->processCommand("win", "3"));
  auto results = readyTop<ScreenStatistic>();
  ASSERT_TRUE(results);
  ASSERT_TRUE(runUntil([&] { return results->m_btnOk && results->m_btnOk->get_image()->get_visible(); }));
  stage->runFrames(30, FRAME_MS);
  auditHere("results (won)");
  click(results->m_btnOk);
  map = readyTop<ScreenMap>();
  ASSERT_TRUE(map);
  ASSERT_TRUE(backTo(map));

  // Level 1 again, lost.
  ASSERT_TRUE(runUntil([&] { return map->m_flags[0]->btnFlag->get_image()->get_parent() != nullptr; }));
  click(map->m_flags[0]->btnFlag->get_image());
  ASSERT_TRUE(runUntil([&] { return !map->m_tween; }));
  click(map->m_btnStartDay->get_image());
  ASSERT_TRUE(runUntil([&] { return onStack<ScreenMission>() != nullptr && settled(); }));
  mission = onStack<ScreenMission>();
  ASSERT_TRUE(backTo(mission));
  ASSERT_TRUE(mission->processCommand("win", "lost"));
  results = readyTop<ScreenStatistic>();
  ASSERT_TRUE(results);
  ASSERT_TRUE(runUntil([&] { return results->m_btnOk && results->m_btnOk->get_image()->get_visible(); }));
  stage->runFrames(30, FRAME_MS);
  auditHere("results (lost)");

  findings.verdict();
}

// ---------------------------------------------------------------------------
// The tile windows over the HUD tests' field (a town, a forest, free upland).

TEST(LayoutAuditTileWindows, BuildTowerBuildingAndForest) {
  Findings findings("TileWindows");
  hud::test::SoundsInstalled sounds;
  hud::test::HudMission hud{hud::test::soundOptions()};
  hud.manager().get_goldParameter()->set_value(5000);
  hud.frame();
  auto& views = *hud.runner().visualManager();
  const auto auditHere = [&](const std::string& screen) {
    for (int i = 0; i < 30; ++i) hud.frame();
    const Scene scene = audit::sceneOf(views, hud.stage());
    const auto frame = scene.redraw();
    findings.take(screen, audit::audit(screen, scene, *frame), *frame);
  };
  const auto open = [&](int col, int row) {
    const platform::display::Point p = hud.tileCentre(col + 0.5, row + 0.5);
    hud.press(p.x, p.y);
  };
  auditHere("field (HUD)");
  open(hud::test::TOWER_COL, hud::test::TOWER_ROW);
  ASSERT_TRUE(hud.manager().winBuild->isShowed());
  auditHere("build window");
  open(hud::test::TOWER_COL, hud::test::TOWER_ROW);
  auto tower = hud.mission().buildTower("denTower", hud::test::TOWER_COL, hud::test::TOWER_ROW);
  ASSERT_TRUE(tower);
  hud.frame();
  open(hud::test::TOWER_COL, hud::test::TOWER_ROW);
  ASSERT_TRUE(hud.manager().winTower->isShowed());
  auditHere("tower window");
  // An upgrade chosen: its hint tells what the tower would become, beside
  // the status line's figures of what it is.
  auto& upgrade = *hud.manager().winTower->butUpgrade1;
  const platform::display::Point upgradeAt = upgrade.image->localToGlobal({0, 0});
  hud.stage().injectMouseMove(upgradeAt.x, upgradeAt.y);
  hud.stage().injectMouseButton(true, 0, upgradeAt.x, upgradeAt.y);
  hud.frame();
  hud.stage().injectMouseButton(false, 0, upgradeAt.x, upgradeAt.y);
  hud.frame();
  ASSERT_TRUE(upgrade.get_selected());
  auditHere("tower window (an upgrade chosen)");
  open(hud::test::TOWER_COL, hud::test::TOWER_ROW);
  open(hud::test::TOWN_COL, hud::test::TOWN_ROW);
  ASSERT_TRUE(hud.manager().winBuilding->isShowed());
  auditHere("building window");
  open(hud::test::TOWN_COL, hud::test::TOWN_ROW);
  open(hud::test::FOREST_COL, hud::test::FOREST_ROW);
  ASSERT_TRUE(hud.manager().winCutFores->isShowed());
  auditHere("forest window");
  open(hud::test::FOREST_COL, hud::test::FOREST_ROW);
  // The windows on the field's bottom row, where the HUD's bar is near.
  constexpr int BOTTOM_ROW = 18;
  open(hud::test::TOWER_COL, BOTTOM_ROW);
  ASSERT_TRUE(hud.manager().winBuild->isShowed());
  auditHere("build window (bottom row)");
  open(hud::test::TOWER_COL, BOTTOM_ROW);
  ASSERT_TRUE(hud.mission().buildTower("denTower", hud::test::TOWER_COL, BOTTOM_ROW));
  hud.frame();
  open(hud::test::TOWER_COL, BOTTOM_ROW);
  ASSERT_TRUE(hud.manager().winTower->isShowed());
  auditHere("tower window (bottom row)");
  findings.verdict();
}

// A campaign map that fills the map area to its last row (level 19, 28 x 23
// tiles): dens (2 x 2 tiles) built on its last two rows, a tile apart, each
// to be seen whole above the HUD's bar and its buttons.
TEST(LayoutAuditTileWindows, TowersOnTheLastRowOfAFullMap) {
  Findings findings("LastRow");
  hud::test::HudMission hud{hud::test::HudMission::levelOptions(19)};
  hud.manager().get_goldParameter()->set_value(100000);
  hud.frame();
  const int cols = hud.mapView().cols, row = hud.mapView().rows - 2;
  ASSERT_EQ(hud.mapView().rows * mission::MapView::MAP_TILE_SIDE, 736) << "a map as tall as the map area";
  int built = 0;
  for (int col = 0; col < cols; ++col) {
    if (!hud.mission().buildTower("denTower", col, row)) continue;
    ++built;
    col += 2;
  }
  EXPECT_GE(built, 4);
  for (int i = 0; i < 30; ++i) hud.frame();
  auto& views = *hud.runner().visualManager();
  Scene scene = audit::sceneOf(views, hud.stage());
  for (const auto& [tower, view] : hud.app().m_towerViews) scene.marks.push_back(view->get_image().get());
  ASSERT_EQ(static_cast<int>(scene.marks.size()), built);
  const auto frame = scene.redraw();
  findings.take("dens on the last row", audit::audit("dens on the last row", scene, *frame), *frame);
  findings.verdict();
}

}  // namespace
}  // namespace gui
