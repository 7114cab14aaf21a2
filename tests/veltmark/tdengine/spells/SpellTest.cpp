/*
 * Checks how a Spell is read from XML and how it behaves once in use. The reading tests feed small
 * inline elements, or a fixture file, through parseXml and then ask the getters or compare the
 * error text. The activation tests work on spells made directly by create, without XML:
 * FailingSpell overrides the effect hook to record its arguments, and the last test drives process
 * and getAdditionalCost in pairs.
 */
#include "veltmark/tdengine/spells/Spell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/JoinPath.h"
#include "support/TestSupport.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/xml/XmlDocument.h"

namespace veltmark::tdengine::spells {
namespace {

std::shared_ptr<xml::XmlDocument> parse(const std::string& text) {
  return veltmark::testing::parseDocument(text);
}

using veltmark::testing::errorOf;

std::shared_ptr<Spell> spellFrom(const std::string& text) {
  const std::shared_ptr<xml::XmlDocument> document = parse(text);
  auto spell = core::create<Spell>();
  // Text that yields no document leaves the spell unread; errors thrown by parseXml pass through
  // to the caller.
  if (document) spell->parseXml(document->root());
  return spell;
}

TEST(SpellReading, AreaKeepsItsDefaultsAndReadsWhatIsGiven) {
  const struct {
    const char* area;
    const char* kind;
    double radius;
    int width;
    int height;
  } cases[] = {
      {"<area/>", "no area", 0, 0, 0},
      {"<area id='radius' radius='2.5'/>", "radius", 2.5, 0, 0},
      {"<area id='cells' width='3'/>", "cells", 0, 3, 0},
      {"<area id='anything' width='0x10' height='-2'/>", "anything", 0, 16, -2},
  };
  // The id is kept as the kind even when it is an arbitrary word, and the sizes are read whatever
  // the kind: 'anything' still gives width 16 from 0x10 and height -2. Without an id the kind is
  // 'no area'.
  for (const auto& c : cases) {
    const std::shared_ptr<Spell> spell =
        spellFrom(std::string("<s name='x'>") + c.area + "<actorReferences/></s>");
    EXPECT_EQ(spell->get_area(), c.kind) << c.area;
    EXPECT_EQ(spell->get_radius(), c.radius) << c.area;
    EXPECT_EQ(spell->get_width(), c.width) << c.area;
    EXPECT_EQ(spell->get_height(), c.height) << c.area;
    EXPECT_EQ(spell->get_duration(), 0) << c.area;
  }
}

TEST(SpellReading, ARadiusThatIsNotANumberIsRefused) {
  // "2.5m" begins with a valid number, so it shows that the whole text has to parse; a reader that
  // stopped at the first bad character would take 2.5.
  for (const char* radius : {"wide", "2.5m"}) {
    EXPECT_THROW(spellFrom(std::string("<s name='x'><area id='radius' radius='") + radius +
                           "'/><actorReferences/></s>"),
                 std::runtime_error)
        << radius;
  }
}

TEST(SpellReading, ListsOfTheSameNameJoinInDocumentOrder) {
  std::string error;
  const std::shared_ptr<xml::XmlDocument> document =
      xml::XmlDocument::load(test_support::joinPath(VELTMARK_SPELLS_FIXTURES, "/Spells.xml"), &error);
  ASSERT_TRUE(document) << error;
  auto spell = core::create<Spell>();
  spell->parseXml(document->root().firstChild("armageddon"));
  Spell::ActorRefs* projectiles = spell->getActorsRefs("projectiles");
  ASSERT_TRUE(projectiles);
  ASSERT_EQ(projectiles->size(), 3u);
  EXPECT_EQ((*projectiles)[0]->subName, "meteor");
  EXPECT_EQ((*projectiles)[1]->subName, "meteorSmall");
  EXPECT_EQ((*projectiles)[2]->subName, "lava");
  EXPECT_EQ((*projectiles)[2]->attributes.at("dropRadius"), "2");
  // The stored list itself.
  EXPECT_EQ(spell->getActorsRefs("projectiles"), projectiles);
  // A list element without references is still a list.
  ASSERT_TRUE(spell->getActorsRefs("guns"));
  EXPECT_TRUE(spell->getActorsRefs("guns")->empty());

  const std::shared_ptr<Spell> bare = spellFrom("<s name='x'><area/><actorReferences/></s>");
  // Null means that no list of that name was read, which differs from the empty list of guns
  // above; callers must tell the two apart.
  for (const char* name : {"projectiles", "guns", ""}) EXPECT_EQ(bare->getActorsRefs(name), nullptr) << name;
}

TEST(SpellReading, BadElementsFailWithTheirOwnText) {
  const struct {
    const char* xml;
    const char* error;
  } cases[] = {
      {"<meteor><area/><actorReferences/></meteor>", "Can't parse spell data without 'name' attribute"},
      {"<meteor name='m'><actorReferences/></meteor>", "meteor is missing element area"},
      {"<meteor name='m'><area/></meteor>", "meteor is missing element actorReferences"},
      {"<meteor name='m'><area/><actorReferences><p><actorReference "
       "subName='a'/></p></actorReferences></meteor>",
       "VeltFramework. ActorReference.parseXml(): can't parse actor reference XML node without a 'name' "
       "attribute"},
      {"<meteor name='m'><area id='cells' width='3' height='tall'/><actorReferences/></meteor>",
       "area attribute height is not an integer: \"tall\""},
  };
  // Each element lacks or spoils one thing, so the expected text belongs to one check. The missing
  // element messages use the tag, meteor, and not the name attribute, m.
  for (const auto& c : cases) {
    const std::shared_ptr<xml::XmlDocument> document = parse(c.xml);
    ASSERT_TRUE(document);
    auto spell = core::create<Spell>();
    EXPECT_EQ(errorOf([&] { spell->parseXml(document->root()); }), c.error) << c.xml;
  }
}

// A spell whose effect fails, recording what it was given.
class FailingSpell : public Spell {
 public:
  bool customActivate(TowerDefenseWorld* /*world*/, double x, std::optional<double> y) override {
    calls.push_back({x, y});
    return false;
  }
  std::vector<std::pair<double, std::optional<double>>> calls;
};

TEST(SpellActivation, SignalIsDispatchedWhateverTheResultAndAbsentYStaysAbsent) {
  auto failing = core::create<FailingSpell>();
  std::vector<std::pair<double, std::optional<double>>> heard;
  failing->signalActivated.addSlot(
      Spell::SignalActivated::Slot::closure([&](Spell* spell, double x, std::optional<double> y) {
        EXPECT_EQ(spell, failing.get());
        heard.push_back({x, y});
      }));

  // Left out or nullopt, x reaches both the effect and the slot as 0, while y stays nullopt; in
  // the third call y is a real 0.0, which compares unequal to nullopt.
  EXPECT_FALSE(failing->activate(nullptr));
  EXPECT_FALSE(failing->activate(nullptr, 2.5));
  EXPECT_FALSE(failing->activate(nullptr, std::nullopt, 0.0));
  const std::vector<std::pair<double, std::optional<double>>> expected = {
      {0, std::nullopt}, {2.5, std::nullopt}, {0, 0.0}};
  EXPECT_EQ(failing->calls, expected);
  EXPECT_EQ(heard, expected);

  auto base = core::create<Spell>();
  EXPECT_TRUE(base->activate(nullptr, 1.0, 2.0));
  EXPECT_TRUE(base->canBeUsedAt(nullptr, 1, 2));
  EXPECT_TRUE(base->moveActivate(nullptr, 1, 2));
  EXPECT_FALSE(base->deactivate(nullptr));

  failing->dispose();
  EXPECT_TRUE(failing->signalActivated.isDisposed());
  // Disposing the spell has disposed its signal too, so this call reaches no slot and heard stays
  // at the three earlier entries.
  EXPECT_FALSE(failing->activate(nullptr, 1.0));
  EXPECT_EQ(heard.size(), 3u);
}

TEST(SpellActivation, HeldSpellChargesOncePerWholeSecondAfterTheFirst) {
  auto spell = core::create<Spell>();
  spell->costPerSecond = 7;
  spell->processPeriod = 0;
  const struct {
    double dt;
    std::optional<int> cost;
  } steps[] = {
      {0.5, std::nullopt},  // 0.5 s
      {0.5, std::nullopt},  // 1.0 s: not past the first second yet
      {0.25, 7},            // 1.25 s
      {0.5, std::nullopt},  // 1.75 s
      {0.5, 7},             // 2.25 s
      {3.0, 7},             // 5.25 s: one charge per call
      {0.0, 7},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    // Each step is one process call followed by one query. By 5.25 s five whole seconds have gone
    // by but only three charges were made, at 1.25, 2.25 and 5.25, so the last step charges again
    // although its dt is 0.
    spell->process(steps[i].dt);
    EXPECT_EQ(spell->getAdditionalCost(), steps[i].cost) << "step " << i;
  }
  spell->reset();
  EXPECT_EQ(spell->get_lifetime(), 0);
  EXPECT_EQ(spell->getAdditionalCost(), std::nullopt);
  // Had reset kept the old count of charges, 1.5 s would be too early for a new one; the 7 shows
  // that the count starts over together with the lifetime.
  spell->process(1.5);
  EXPECT_EQ(spell->getAdditionalCost(), 7);
}

}  // namespace
}  // namespace veltmark::tdengine::spells
