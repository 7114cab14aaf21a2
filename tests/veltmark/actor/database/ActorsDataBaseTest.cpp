/*
 * Checks how an XML file becomes parameter, property, actor and rule definitions, and with which
 * message a faulty file is refused. The first tests load the shared fixture and follow values down
 * the chain from parameter prototype to actor prototype to actor type, making sure that an
 * override leaves its source untouched. Small tests of lookups, cloning and matching follow. The
 * last part builds files from fragments, each with one fault, and compares the complete error
 * text, then covers numbers that are read long after loading and what a failed load leaves behind.
 */
#include "veltmark/actor/database/ActorsDataBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "veltmark/actor/ActorTestSupport.h"
#include "veltmark/actor/database/ActorXml.h"
#include "veltmark/actor/database/ModifyOperationDef.h"
#include "veltmark/actor/database/ReferenceNumbers.h"
#include "veltmark/actor/database/RemoveOperationDef.h"
#include "veltmark/actor/database/TransformOperationDef.h"

namespace veltmark::actor::database {
namespace {

using testing::loadFixtureInto;
using testing::parseDocument;
using veltmark::testing::errorOf;

// GoogleTest constructs a new fixture object for each test, so a test may change definitions in db
// without affecting the others.
class FixtureDataBase : public ::testing::Test {
 protected:
  void SetUp() override { loadFixtureInto(db); }
  ActorsDataBase db;
};

TEST_F(FixtureDataBase, TypeWithOnlyANameIsADeepCopyOfItsPrototypeUnderThePrototypesSubtype) {
  const std::shared_ptr<ActorDef> prototype = db.getActorDef("tower");
  const std::shared_ptr<ActorDef> type = db.getActorTypeDef("tower", "base");
  ASSERT_TRUE(prototype && type);
  // The type element gives no subtype, so it is stored under the prototype's own, base. A lookup
  // with an empty subtype therefore finds nothing.
  EXPECT_EQ(db.getActorTypeDef("tower", ""), nullptr);
  EXPECT_NE(type, prototype);
  ASSERT_EQ(type->get_parameters().size(), prototype->get_parameters().size());
  EXPECT_NE(type->getParameterDef("hp"), prototype->getParameterDef("hp"));
  // Writes through the type's parameter and reads the prototype's: 500 is still there, so the two
  // do not share parameter objects.
  type->getParameterDef("hp")->maxValue = 1;
  EXPECT_EQ(prototype->getParameterDef("hp")->maxValue, 500);
  // The type element overrides nothing, so the parameters copied from the prototype count as
  // inherited.
  for (const char* name : {"hp", "damage", "range"}) EXPECT_TRUE(type->parameterIsInheritted(name)) << name;
}

TEST_F(FixtureDataBase, TypeOverridesOnlyTheAttributesItGivesAndMarksWhatItInherits) {
  const std::shared_ptr<ActorDef> rank1 = db.getActorTypeDef("tower", "rank1");
  ASSERT_TRUE(rank1);
  // Prototype hp: the tower's own override of the parameter prototype.
  EXPECT_EQ(rank1->getParameterDef("hp")->maxValue, 500);
  EXPECT_EQ(rank1->getParameterDef("hp")->step, 1);
  EXPECT_TRUE(rank1->parameterIsInheritted("hp"));
  EXPECT_TRUE(rank1->parameterIsInheritted("range"));
  // damage: overridden default, bounds kept from the prototype chain.
  EXPECT_EQ(rank1->getParameterDef("damage")->defaultValue, 25);
  EXPECT_EQ(rank1->getParameterDef("damage")->maxValue, 500);
  EXPECT_FALSE(rank1->parameterIsInheritted("damage"));
  // speed: added from the parameter prototypes, so the type's own.
  EXPECT_EQ(rank1->getParameterDef("speed")->defaultValue, 1);
  EXPECT_FALSE(rank1->parameterIsInheritted("speed"));
  // range: read from the element alone, as nothing named it before.
  EXPECT_EQ(rank1->getParameterDef("range")->maxValue, 20);
  EXPECT_EQ(db.getParamDef("range"), nullptr);
  // The parameter prototype still has its default of 10 although the type now has 25: overrides
  // are written into copies.
  EXPECT_EQ(db.getParamDef("damage")->defaultValue, 10);
}

TEST_F(FixtureDataBase, TypePropertiesOverridePropertyPrototypesOrStandAlone) {
  const std::shared_ptr<ActorDef> rank1 = db.getActorTypeDef("tower", "rank1");
  ASSERT_EQ(rank1->get_properties().size(), 2u);
  const std::shared_ptr<PropertyDef>& burning = rank1->get_properties()[0];
  EXPECT_EQ(burning->name, "burning");
  // The type sets 3 s over the prototype's 2.5 s. The prototype is read again below to show that
  // it kept its own value, and the operations are compared by address, because a shared operation
  // would let a change to one property reach the other.
  EXPECT_EQ(burning->durationActive, 3);
  EXPECT_EQ(burning->triggerDelay, 0.5);
  EXPECT_TRUE(burning->timeCumulative);
  EXPECT_NE(burning->getTriggerOperation("burn"), db.getPropertyDef("burning")->getTriggerOperation("burn"));
  EXPECT_EQ(db.getPropertyDef("burning")->durationActive, 2.5);
  // No property prototype is called aura, so this one is built from its element alone and what the
  // element leaves out takes the class defaults, such as DEFAULT_TIME for the active duration.
  const std::shared_ptr<PropertyDef>& aura = rank1->get_properties()[1];
  EXPECT_EQ(aura->initialState, &PropertyState::PASSIVE);
  EXPECT_EQ(aura->durationPassive, 1.5);
  EXPECT_EQ(aura->durationActive, PropertyDef::DEFAULT_TIME);
  EXPECT_TRUE(aura->get_addOperations().empty());
}

TEST_F(FixtureDataBase, ReferenceListsAppendTypeReferencesAfterThePrototypes) {
  const std::shared_ptr<ActorDef> rank1 = db.getActorTypeDef("tower", "rank1");
  const ActorDef::ActorRefs* upgrades = rank1->getActorsRefs("upgradeTo");
  ASSERT_NE(upgrades, nullptr);
  // The prototype brings rank2 and the type adds rank3 behind it. The prototype's own list still
  // has one entry, so the type must append to its own list and not to the shared one.
  ASSERT_EQ(upgrades->size(), 2u);
  EXPECT_EQ((*upgrades)[0]->toString(), "tower / rank2");
  EXPECT_EQ((*upgrades)[1]->toString(), "tower / rank3");
  EXPECT_EQ(db.getActorDef("tower")->getActorsRefs("upgradeTo")->size(), 1u);
  // A group that was never given is a null pointer and not an empty list, so callers have to test
  // the pointer before they use it.
  EXPECT_EQ(rank1->getActorsRefs("projectiles"), nullptr);

  const std::shared_ptr<ActorReference> gun = rank1->getActorsRefs("childActors")->front();
  EXPECT_EQ(gun->name, "gun");
  EXPECT_EQ(gun->subName, "light");
  // The attributes stay as the text of the file and are turned into numbers only where they are
  // used. The name and subtype are fields of their own and are not repeated in the map.
  const std::map<std::string, std::string> expected{{"angle", "1.5"}, {"x", "0.5"}, {"y", "-0.25"}};
  EXPECT_EQ(gun->attributes, expected);
}

TEST_F(FixtureDataBase, OperationsOfEveryKindAreRead) {
  const std::shared_ptr<PropertyDef> burning = db.getPropertyDef("burning");
  auto* slow = dynamic_cast<ModifyOperationDef*>(burning->getAddOperation("slow").get());
  ASSERT_NE(slow, nullptr);
  EXPECT_EQ(slow->op, &math::NumberOperator::MULT);
  // A modify operation holds its own copy of the parameter prototype with the element's attributes
  // laid over it. Here 0.5 replaces the default while the bound of 10 is taken over, and the
  // prototype's own default stays 1. For the operation the default is the amount to apply, so
  // speed is multiplied by 0.5.
  EXPECT_EQ(slow->parameterDef->name, "speed");
  EXPECT_EQ(slow->parameterDef->defaultValue, 0.5);
  EXPECT_EQ(slow->parameterDef->maxValue, 10);  // from the parameter prototype
  EXPECT_EQ(db.getParamDef("speed")->defaultValue, 1);
  auto* scar = dynamic_cast<ModifyOperationDef*>(burning->getRemoveOperation("scar").get());
  ASSERT_NE(scar, nullptr);
  EXPECT_FALSE(scar->modifyPercentage);

  auto* cure = dynamic_cast<RemoveOperationDef*>(db.getPropertyDef("cleanse")->getAddOperation("cure").get());
  ASSERT_NE(cure, nullptr);
  EXPECT_EQ(cure->get_targetPropertyName(), "poison");

  auto* might =
      dynamic_cast<ModifyOperationDef*>(db.getPropertyDef("empower")->getAddOperation("might").get());
  ASSERT_NE(might, nullptr);
  EXPECT_EQ(might->critChance, 0.5);
  EXPECT_EQ(might->critMod, 3);
  // An operation may aim at another property instead of the actor: boostBurn, kept in empower,
  // names burning as its target.
  EXPECT_EQ(db.getPropertyDef("empower")->getAddOperation("boostBurn")->get_targetPropertyName(), "burning");

  auto* rankUp =
      dynamic_cast<TransformOperationDef*>(db.getPropertyDef("upgrade")->getTriggerOperation("rankUp").get());
  ASSERT_NE(rankUp, nullptr);
  EXPECT_EQ(rankUp->actorRef->toString(), "tower / rank2");
  // The element's attributes go to the actor reference too, so opName is found among them although
  // it names the operation.
  EXPECT_EQ(rankUp->actorRef->attributes.count("opName"), 1u);
}

TEST_F(FixtureDataBase, TimesAndChances) {
  const std::shared_ptr<PropertyDef> burning = db.getPropertyDef("burning");
  EXPECT_EQ(burning->durationActive, 2.5);
  // Infinity is an ordinary double, so the strict comparison of a lifetime with its duration needs
  // no special case: no finite lifetime is greater.
  EXPECT_EQ(burning->durationPassive, std::numeric_limits<double>::infinity());
  EXPECT_EQ(burning->chancePassiveToActive, 0.25);
  EXPECT_EQ(db.getPropertyDef("poison")->triggerPeriod, std::numeric_limits<double>::infinity());
  EXPECT_EQ(db.getPropertyDef("poison")->initialState, &PropertyState::PASSIVE);
}

// A missing optional and an empty list mean opposite things in a rule. No value for targets
// accepts anybody, while an empty sources list accepts nobody. In the same way, a property rule
// without a name applies to any property.
TEST_F(FixtureDataBase, RulesKeepDocumentOrderAndPutAnyBeforeNamedPropertyRules) {
  ASSERT_EQ(db.get_rules().size(), 3u);
  const Rule& fire = db.get_rules()[0];
  ASSERT_EQ(fire.properties.size(), 2u);
  EXPECT_FALSE(fire.properties[0].name.has_value());
  EXPECT_EQ(fire.properties[0].state, &PropertyState::PASSIVE);
  EXPECT_EQ(fire.properties[1].name, "burning");
  EXPECT_FALSE(fire.targets.has_value());

  EXPECT_EQ(db.getRulesFor("tower", "hit", "unit").size(), 1u);
  // A rule has a direction: the one for a tower hitting a unit is not found when the two are
  // swapped. The action has to match as well.
  EXPECT_TRUE(db.getRulesFor("unit", "hit", "tower").empty());
  EXPECT_TRUE(db.getRulesFor("tower", "shot", "unit").empty());
  const std::vector<const Rule*> attach = db.getRulesFor("tower", "attachChildActor", "gun");
  ASSERT_EQ(attach.size(), 1u);
  EXPECT_EQ(attach[0]->name, "gunsShareEmpower");
  // An empty sources element accepts nobody.
  EXPECT_TRUE(db.get_rules()[2].sources.has_value());
  EXPECT_FALSE(db.get_rules()[2].hasSource(""));
}

TEST(ActorsDataBase, TypeLookupsNeedBothKeysExactly) {
  ActorsDataBase db;
  db.addActorTypeDef(std::make_shared<ActorDef>("tower", ""));
  db.addActorTypeDef(std::make_shared<ActorDef>("tower", "a"));
  auto later = std::make_shared<ActorDef>("tower", "a");
  db.addActorTypeDef(later);
  // Adding a second definition under the same name and subtype replaces the first one.
  EXPECT_EQ(db.getActorTypeDef("tower", "a"), later);
  EXPECT_EQ(db.getActorTypeDef("tower", "b"), nullptr);
  EXPECT_EQ(db.getActorTypeDefCopy("nothing", ""), nullptr);
  db.removeActorTypeDef("tower", "a");
  db.removeActorTypeDef("tower", "");
  // Removing a subtype that was never added is allowed and does nothing.
  db.removeActorTypeDef("tower", "missing");
  EXPECT_EQ(db.getActorTypeDef("tower", ""), nullptr);
}

// Names are compared with case, so Modify is unknown and gives null. A new object per call matters
// because parsing fills the definition in; a shared one would carry values from one operation into
// the next.
TEST(ActorsDataBase, OperationFactoryIsExactAndMakesNewDefinitions) {
  ActorsDataBase db;
  EXPECT_EQ(db.getOperationDef("Modify"), nullptr);
  EXPECT_EQ(db.getOperationDef("operation"), nullptr);
  // Both temporaries live until the comparison ends, so different addresses do mean different
  // objects.
  EXPECT_NE(db.getOperationDef("modify"), db.getOperationDef("modify"));
  EXPECT_NE(dynamic_cast<ModifyOperationDef*>(db.getOperationDef("modify").get()), nullptr);
  EXPECT_NE(dynamic_cast<RemoveOperationDef*>(db.getOperationDef("remove").get()), nullptr);
  EXPECT_NE(dynamic_cast<TransformOperationDef*>(db.getOperationDef("transform").get()), nullptr);
  // The kind is known to the factory, but the definition has no name until one is given to it.
  EXPECT_FALSE(db.getOperationDef("addChildActor")->get_name().has_value());
}

TEST(ActorDef, CloneTakesSubNameAsOriginalAndSharesReferences) {
  ActorDef def("tower", "rank2");
  def.originalSubName = "rank1";
  def.addActorRef("upgradeTo", std::make_shared<ActorReference>("tower", "rank3"));
  // Clones twice on purpose. The first copy replaces the original subtype rank1 with its source's
  // subtype rank2, and the second does the same from a copy that is already rank2, so the result
  // stays stable.
  const std::shared_ptr<ActorDef> copy = def.clone()->clone();
  EXPECT_EQ(copy->originalSubName, "rank2");
  // The list is copied but the references in it are shared: adding to one definition's list does
  // not affect the other, whereas changing a reference is seen by both.
  EXPECT_EQ(copy->getActorsRefs("upgradeTo")->front(), def.getActorsRefs("upgradeTo")->front());
  EXPECT_NE(copy->getActorsRefs("upgradeTo"), def.getActorsRefs("upgradeTo"));
}

TEST(ActorReference, MatchTreatsAnEmptySubtypeAsAny) {
  const ActorReference any("tower");
  const ActorReference exact("tower", "rank1");
  // The empty subtype is a wildcard on the reference's side only for the subtype; the name still
  // has to be equal, as the unit case shows.
  EXPECT_TRUE(any.match(ActorDef("tower", "rank9")));
  EXPECT_TRUE(exact.match(ActorDef("tower", "rank1")));
  EXPECT_FALSE(exact.match(ActorDef("tower", "rank2")));
  EXPECT_FALSE(any.match(ActorDef("unit", "")));
  // The separator is written even when the subtype is empty, which leaves a trailing space.
  EXPECT_EQ(any.toString(), "tower / ");
}

TEST(ActorXml, IntegersAreWholeDecimalsOrHexadecimals) {
  struct Case {
    const char* text;
    std::optional<long long> value;
  };
  // Blanks around the number are ignored, as in " 7 ", but the rest must be used up completely, so
  // " 7px" gives no value instead of 7. The hexadecimal prefix works in both cases and needs at
  // least one digit after it. An exponent is refused even where the result would be whole.
  const Case cases[] = {{"1", 1},
                        {"0", 0},
                        {"-1", -1},
                        {"0x10", 16},
                        {"0X1f", 31},
                        {" 7 ", 7},
                        {" 7px", std::nullopt},
                        {"1e3", std::nullopt},
                        {"true", std::nullopt},
                        {"", std::nullopt},
                        {"0x", std::nullopt},
                        {"x1", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ActorXml::readInteger(c.text), c.value) << c.text;
}

// --- faulty files ---

std::string actorFile(const std::string& parameters, const std::string& properties, const std::string& actors,
                      const std::string& types, const std::string& rules) {
  // Puts the fragments into a complete skeleton, so an empty fragment still leaves its section
  // present. The only fault in the resulting file is then the one in the fragment. Parameters,
  // properties and actors belong to the prototypes, while the fourth argument goes into the
  // separate list of types.
  return "<root><prototypes><parameters>" + parameters + "</parameters><properties>" + properties +
         "</properties><actors>" + actors + "</actors></prototypes><types><actors>" + types +
         "</actors></types><rules>" + rules + "</rules></root>";
}

std::string property(const std::string& operations) {
  // The property is always called p, and the operator error below relies on that name.
  return "<property name=\"p\"><operations><onAdd>" + operations + "</onAdd></operations></property>";
}

std::string rule(const std::string& body) { return "<rule name=\"r\">" + body + "</rule>"; }

// Complete sections that accept anything. A rule is read in the order sources, actions, targets,
// properties, so a case joins as many of these as it needs to get past the earlier checks and
// reach its own fault.
const std::string ANY_SOURCES = "<sources><any/></sources>";
const std::string ANY_ACTIONS = "<actions><any/></actions>";
const std::string ANY_TARGETS = "<targets><any/></targets>";

// One faulty document, with a label that tells the cases apart in a test failure.
struct FaultyFile {
  const char* what;
  std::string text;
  std::string message;  // exact, or the start of the reader's own error when `prefix`
  bool prefix = false;
};

// Each file fails to load with its message; `fileName` names the document.
template <std::size_t N>
void expectFaults(const FaultyFile (&cases)[N], const char* fileName) {
  for (const FaultyFile& c : cases) {
    // A new database for each case, because definitions read before an error stay in it and could
    // change how the next file is read.
    ActorsDataBase db;
    const std::shared_ptr<xml::XmlDocument> document = parseDocument(c.text);
    // The name has to be set before parsing, since the number errors quote it.
    document->set_name(fileName);
    try {
      db.parseXml(*document);
      // Reached only when parsing succeeds; without it a file that is wrongly accepted would pass
      // unnoticed.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const std::runtime_error& error) {
      // The whole text is compared, so rewording a message in the parser means changing it here as
      // well. An exception that is not a runtime_error is not caught here and fails the test by
      // itself.
      EXPECT_EQ(std::string(error.what()), c.message) << c.what;
    }
  }
}

TEST(ActorsDataBase, FaultyFilesFailWithTheirMessage) {
  const std::string readerError = "XML element '";
  // The cases go roughly in the order of reading: missing sections, then parameters, actors,
  // properties and operations, then rules. Names and states are matched with case, so the operator
  // Add and the state Active are refused. The message depends on who notices the fault: a nameless
  // prototype actor is reported by the actor definition, a nameless type by the XML reader.
  const FaultyFile cases[] = {
      {"no prototypes", "<root><types><actors/></types><rules/></root>",
       "XML element 'root' has no child element 'prototypes'"},
      {"no parameters", "<root><prototypes><properties/><actors/></prototypes></root>",
       "XML element 'prototypes' has no child element 'parameters'"},
      {"no properties", "<root><prototypes><parameters/><actors/></prototypes></root>",
       "XML element 'prototypes' has no child element 'properties'"},
      {"no actors", "<root><prototypes><parameters/><properties/></prototypes></root>",
       "XML element 'prototypes' has no child element 'actors'"},
      {"no types", "<root><prototypes><parameters/><properties/><actors/></prototypes><rules/></root>",
       "XML element 'root' has no child element 'types'"},
      {"no type actors",
       "<root><prototypes><parameters/><properties/><actors/></prototypes><types/><rules/></root>",
       "XML element 'types' has no child element 'actors'"},
      {"no rules",
       "<root><prototypes><parameters/><properties/><actors/></prototypes><types><actors/></types></root>",
       "XML element 'root' has no child element 'rules'"},
      {"nameless parameter prototype", actorFile("<parameter minValue=\"1\"/>", "", "", "", ""),
       "VeltFramework. ParameterDef.parseXml(): can't parse parameter XML node without a 'parameterName' "
       "attribute"},
      {"nameless prototype actor", actorFile("", "", "<actor/>", "", ""),
       "VeltFramework. ActorDef.parseXml(): can't parse actor XML node without a 'name' attribute"},
      {"nameless type actor", actorFile("", "", "", "<actor subName=\"a\"/>", ""),
       "XML element 'actor' has no attribute 'name'"},
      {"type without prototype", actorFile("", "", "", "<actor name=\"ghost\"/>", ""),
       "VeltFramework: ActorsDataBase.parseXml(): Can't find actor prototype with name ghost"},
      {"actor parameter without name",
       actorFile("", "", "<actor name=\"a\"><parameters><parameter/></parameters></actor>", "", ""),
       "XML element 'parameter' has no attribute 'parameterName'"},
      {"actor property without name",
       actorFile("", "", "<actor name=\"a\"><properties><property/></properties></actor>", "", ""),
       "XML element 'property' has no attribute 'name'"},
      {"nameless reference",
       actorFile("", "",
                 "<actor name=\"a\"><actorReferences><upgradeTo><actorReference/></upgradeTo>"
                 "</actorReferences></actor>",
                 "", ""),
       "VeltFramework. ActorReference.parseXml(): can't parse actor reference XML node without a 'name' "
       "attribute"},
      {"nameless property", actorFile("", "<property/>", "", "", ""),
       "VeltFramework. PropertyDef.parseXml(): can't parse property XML node without a 'name' attribute"},
      {"unknown operation", actorFile("", property("<modfy opName=\"x\"/>"), "", "", ""),
       "VeltFramework: PropertyDef.parseXml(): Operation 'modfy' isn't attached to ActorsManager"},
      {"operation without opName", actorFile("", property("<remove/>"), "", "", ""),
       "VeltFramework. OperationDef.parseXml(): can't parse operation XML node without a 'opName' attribute"},
      {"modify without parameterName", actorFile("", property("<modify opName=\"m\"/>"), "", "", ""),
       "VeltFramework. ModifyOperationDef.parseXml(): can't parse modify operation XML node without a "
       "'parameterName' attribute"},
      {"unknown operator",
       actorFile("", property("<modify opName=\"m\" parameterName=\"hp\" operator=\"Add\"/>"), "", "", ""),
       "VeltFramework. PropertyDef.parseXml(): unknown operator 'Add' in property 'p'"},
      {"transform without actor name", actorFile("", property("<transform opName=\"t\"/>"), "", "", ""),
       "VeltFramework. ActorReference.parseXml(): can't parse actor reference XML node without a 'name' "
       "attribute"},
      {"nameless rule", actorFile("", "", "", "", "<rule/>"), "XML element 'rule' has no attribute 'name'"},
      {"rule without sources", actorFile("", "", "", "", rule(ANY_ACTIONS)),
       "VeltFramework. Rule.parseXml(): can't parse rule XML node without a 'sources' subnode"},
      {"nameless source before missing actions",
       actorFile("", "", "", "", rule("<sources><actor/></sources>")),
       "VeltFramework. Rule.parseXml(): can't parse actor XML node without a 'name' attribute"},
      {"rule without actions", actorFile("", "", "", "", rule(ANY_SOURCES)),
       "VeltFramework. Rule.parseXml(): can't parse rule XML node without an 'actions' subnode"},
      {"nameless action", actorFile("", "", "", "", rule(ANY_SOURCES + "<actions><action/></actions>")),
       "VeltFramework. Rule.parseXml(): can't parse action XML node without a 'name' attribute"},
      {"rule without targets", actorFile("", "", "", "", rule(ANY_SOURCES + ANY_ACTIONS)),
       "VeltFramework. Rule.parseXml(): can't parse rule XML node without a 'targets' subnode"},
      {"nameless target",
       actorFile("", "", "", "", rule(ANY_SOURCES + ANY_ACTIONS + "<targets><actor/></targets>")),
       "VeltFramework. Rule.parseXml(): can't parse actor XML node without a 'name' attribute"},
      {"rule without properties", actorFile("", "", "", "", rule(ANY_SOURCES + ANY_ACTIONS + ANY_TARGETS)),
       "VeltFramework. Rule.parseXml(): can't parse rule XML node without a 'properties' subnode"},
      {"nameless property rule",
       actorFile("", "", "", "",
                 rule(ANY_SOURCES + ANY_ACTIONS + ANY_TARGETS +
                      "<properties><property state=\"active\" "
                      "newState=\"active\"/></properties>")),
       "VeltFramework. PropertyRule.parseXml(): can't parse rule parameter XML node without a 'name' "
       "attribute"},
      {"property rule without state",
       actorFile("", "", "", "",
                 rule(ANY_SOURCES + ANY_ACTIONS + ANY_TARGETS +
                      "<properties><any newState=\"active\"/></properties>")),
       "VeltFramework. PropertyRule.parseXml(): can't parse rule parameter XML node without a 'state' "
       "attribute"},
      {"undefined state",
       actorFile("", "", "", "",
                 rule(ANY_SOURCES + ANY_ACTIONS + ANY_TARGETS +
                      "<properties><any state=\"Active\" newState=\"active\"/></properties>")),
       "VeltFramework. PropertyRule.parseXml(): undefined state 'Active'"},
      {"property rule without newState",
       actorFile("", "", "", "",
                 rule(ANY_SOURCES + ANY_ACTIONS + ANY_TARGETS +
                      "<properties><any state=\"active\"/></properties>")),
       "XML element 'any' has no attribute 'newState'"},
      {"undefined newState",
       actorFile("", "", "", "",
                 rule(ANY_SOURCES + ANY_ACTIONS + ANY_TARGETS +
                      "<properties><any state=\"active\" newState=\"on\"/></properties>")),
       "VeltFramework. PropertyRule.parseXml(): undefined newState 'on'"},
  };
  // These messages do not quote the document's name, so an empty one will do.
  expectFaults(cases, "");
}

// Every number of the file is its whole text, and a parameter's default lies
// within its range; a fault names the file, the element and the attribute.
// A modify operation's defaultValue is an amount, not a value of the
// parameter: it may lie outside the range.
TEST(ActorsDataBase, NumbersAreReadWholeAndDefaultsWithinTheirRange) {
  // Shared by several cases below: the range from 0 to 1000000 is the one an actor's default is
  // checked against when its own element gives no bounds.
  const std::string hp = "<parameter parameterName=\"hp\" minValue=\"0\" maxValue=\"1000000\"/>";
  const auto actor = [](const std::string& parameter) {
    return "<actor name=\"a\"><parameters>" + parameter + "</parameters></actor>";
  };
  // Two kinds of message appear here. Text that is not used up completely, such as 1e6x or 0.5.1,
  // is not a number, even though it begins with one. A readable number outside its bounds is
  // reported with the range, so the long row of nines, about 1e20, fails against 1000000. Both
  // quote the text as written in the file and not the parsed value.
  const FaultyFile cases[] = {
      {"a prototype's bound",
       actorFile("<parameter parameterName=\"hp\" maxValue=\"1e6x\"/>", "", "", "", ""),
       "parameter attribute maxValue is not a number: \"1e6x\" (in Actors.xml)"},
      {"an actor's default",
       actorFile(hp, "", actor("<parameter parameterName=\"hp\" defaultValue=\"42x0\"/>"), "", ""),
       "parameter attribute defaultValue is not a number: \"42x0\" (in Actors.xml)"},
      {"a default over the prototype's maxValue",
       actorFile(hp, "", actor("<parameter parameterName=\"hp\" defaultValue=\"99999999999999999999\"/>"), "",
                 ""),
       "parameter attribute defaultValue is not from 0 to 1000000: \"99999999999999999999\" (in Actors.xml)"},
      {"a prototype's default under its minValue",
       actorFile("<parameter parameterName=\"hp\" minValue=\"1\" maxValue=\"5\" defaultValue=\"-3\"/>", "",
                 "", "", ""),
       "parameter attribute defaultValue is not from 1 to 5: \"-3\" (in Actors.xml)"},
      {"a property's duration",
       actorFile("", "<property name=\"p\"><passive duration=\"2s\"/></property>", "", "", ""),
       "passive attribute duration is not a number: \"2s\" (in Actors.xml)"},
      {"a property's chance",
       actorFile("", "<property name=\"p\"><chances passiveToActive=\"0.5.1\"/></property>", "", "", ""),
       "chances attribute passiveToActive is not a number: \"0.5.1\" (in Actors.xml)"},
      {"a modify operation's amount",
       actorFile(hp,
                 property("<modify opName=\"m\" parameterName=\"hp\" operator=\"sub\" defaultValue=\"5x\"/>"),
                 "", "", ""),
       "modify attribute defaultValue is not a number: \"5x\" (in Actors.xml)"},
      {"a modify operation's critChance",
       actorFile(hp,
                 property("<modify opName=\"m\" parameterName=\"hp\" operator=\"sub\" critChance=\".\"/>"),
                 "", "", ""),
       "modify attribute critChance is not a number: \".\" (in Actors.xml)"},
      {"a reference's number, read where it is used",
       actorFile(
           "", "",
           "<actor name=\"a\"><actorReferences><drop><actorReference name=\"item\" dropChance=\"0.5x\"/>"
           "</drop></actorReferences></actor>",
           "", ""),
       "actorReference attribute dropChance is not a number: \"0.5x\" (in Actors.xml)"},
  };
  expectFaults(cases, "Actors.xml");
  ActorsDataBase db;
  // The accepted counterparts of the faults above. An amount of -5000000 passes because a modify
  // operation is not held to the range, and 1000000 passes because the upper bound is included. A
  // default of -1 is let through below a minimum of 0 as the mark for no value. The word gold
  // passes because kind is not a number attribute.
  EXPECT_NO_THROW(db.parseXml(*parseDocument(actorFile(
      hp,
      property("<modify opName=\"m\" parameterName=\"hp\" operator=\"sub\" defaultValue=\"-5000000\"/>") +
          "<property name=\"q\"><passive duration=\"infinite\"/></property>",
      actor("<parameter parameterName=\"hp\" defaultValue=\"1000000\"/>") +
          "<actor name=\"b\"><parameters><parameter parameterName=\"hp\" "
          "defaultValue=\"-1\"/></parameters></actor>" +
          "<actor name=\"c\"><actorReferences><drop><actorReference name=\"item\" dropChance=\" 0.5\" "
          "kind=\"gold\"/></drop></actorReferences></actor>",
      "", ""))))
      << "an amount out of the range, a default at the top of the range, one below it that says there is "
         "none, a reference's number and its words";
}

// A reference's number attribute is read where it is used, long after the
// file: a word, a number with something after it or one beyond every double
// refuses the file there and then, naming the attribute; a word attribute
// keeps any word.
TEST(ActorsDataBase, AReferenceNumberNotReadWholeRefusesTheFile) {
  struct Bad {
    const char* attribute;
    const char* text;
  };
  // The texts fail for different reasons: no number at all, nothing but a sign, an empty value, a
  // unit behind the number, and 1e999, which is well formed but larger than a double can hold.
  const Bad bad[] = {
      {"dropChance", "abc"},
      {"dropChance", ""},
      {"dropRadius", "2 tiles"},
      {"addItems", "1e999"},
      {"distance", "two"},
      {"suspendTime", "0.5s"},
      {"x", "-"},
      {"disableAct", "true"},
  };
  for (const Bad& b : bad) {
    // Adds the attribute and its text to failures reported inside this pass of the loop, which
    // otherwise would look alike.
    SCOPED_TRACE(b.attribute + std::string("=") + b.text);
    const std::string file = actorFile("", "",
                                       std::string("<actor name=\"a\"><actorReferences><drop>") +
                                           "<actorReference name=\"item\" " + b.attribute + "=\"" + b.text +
                                           "\"/></drop></actorReferences></actor>",
                                       "", "");
    const std::shared_ptr<xml::XmlDocument> document = parseDocument(file);
    document->set_name("Actors.xml");
    ActorsDataBase db;
    // Comparing the complete message also shows that the fault is reported by parseXml itself,
    // before anyone asks for the number.
    EXPECT_EQ(errorOf([&] { db.parseXml(*document); }), std::string("actorReference attribute ") +
                                                            b.attribute + " is not a number: \"" + b.text +
                                                            "\" (in Actors.xml)");
  }
  ActorsDataBase db;
  // Here group and target hold words and are accepted, dropChance has blanks on both sides, and z
  // uses an exponent: -1e3 is read as -1000.
  db.parseXml(*parseDocument(actorFile(
      "", "",
      "<actor name=\"a\"><actorReferences><drop><actorReference name=\"item\" group=\"abc\" target=\"self\" "
      "dropChance=\" 0.25 \" z=\"-1e3\"/></drop></actorReferences></actor>",
      "", "")));
  // The reference stays valid after this line because the database still owns the actor definition
  // and, through it, the list.
  const auto& reference = db.getActorDef("a")->getActorsRefs("drop")->front();
  EXPECT_EQ(ReferenceNumbers::read(*reference, ReferenceNumbers::DROP_CHANCE), 0.25);
  EXPECT_EQ(ReferenceNumbers::read(*reference, ReferenceNumbers::Z), -1000);
  // An attribute that is not given yields no value instead of an error, so the caller decides what
  // its absence means.
  EXPECT_EQ(ReferenceNumbers::read(*reference, ReferenceNumbers::DROP_RADIUS), std::nullopt);
  // Asking for an attribute that is not among the number attributes is a mistake in the calling
  // code and not in the file, hence logic_error and not the runtime_error used for faulty files. A
  // new number attribute has to be made known to ReferenceNumbers before it can be read, which is
  // also what puts it under the check at loading.
  EXPECT_THROW(ReferenceNumbers::read(*reference, "group"), std::logic_error)
      << "a word read as a number escapes the file's check";
}

TEST(ActorsDataBase, EmptyRulesLoadAndWhatWasReadBeforeAFailureStays) {
  ActorsDataBase db;
  // The smallest file that loads: one prototype, one type that takes everything from it, and a
  // rules element that is present but empty. The lookup then gives an empty list.
  db.parseXml(*parseDocument(
      actorFile("<parameter parameterName=\"hp\"/>", "", "<actor name=\"a\"/>", "<actor name=\"a\"/>", "")));
  EXPECT_TRUE(db.getRulesFor("a", "any", "a").empty());
  ActorsDataBase partial;
  // Parameters are read before properties, so hp is already stored when the nameless property
  // throws.
  EXPECT_THROW(partial.parseXml(
                   *parseDocument(actorFile("<parameter parameterName=\"hp\"/>", "<property/>", "", "", ""))),
               std::runtime_error);
  // Loading does not undo its work on an error. A caller that catches the exception holds a partly
  // filled database and should not go on as if the file had been loaded.
  EXPECT_NE(partial.getParamDef("hp"), nullptr);
}

}  // namespace
}  // namespace veltmark::actor::database
