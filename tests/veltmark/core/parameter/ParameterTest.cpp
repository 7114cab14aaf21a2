/*
 * Checks bounded, optionally stepped numbers from their definition to their lookup by name. A
 * ParameterDef holds the bounds, defaults and step, and can be filled from XML. A Parameter keeps
 * a value and a percentage within such a definition, normally in step with each other, and several
 * parameters may share one definition. Writes clamp the value but leave it off the grid; alignment
 * is worked out on reading. ParameterizedBaseObject keeps parameters by name, and its lookups must
 * stay right when names are added or removed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Random.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/core/parameter/ParameterizedBaseObject.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/xml/XmlDocument.h"

namespace veltmark::core::parameter {
namespace {

// Compared word for word with the exception text, so a change to the message in parseXml() has to
// be made here too.
const char* const NO_NAME_ERROR =
    "VeltFramework. ParameterDef.parseXml(): can't parse parameter XML node without a 'parameterName' "
    "attribute";

std::shared_ptr<ParameterDef> range(double minValue, double maxValue, std::optional<double> defaultValue = {},
                                    double defaultPercentage = -1, double step = 0,
                                    std::string mode = "none") {
  return std::make_shared<ParameterDef>("p", minValue, maxValue, defaultValue, defaultPercentage, step, mode);
}

// Without a definition this starts from a nameless one, so XML lacking parameterName throws.
// Passing a definition tests how attributes are laid over values already there.
std::shared_ptr<ParameterDef> parsed(const char* xmlText, std::shared_ptr<ParameterDef> def = nullptr) {
  const auto document = xml::XmlDocument::parse(xmlText);
  EXPECT_NE(document, nullptr) << xmlText;
  if (!def) def = std::make_shared<ParameterDef>();
  def->parseXml(document->root());
  return def;
}

// A missing default value is marked by the lower bound minus 1, here -4000000 - 1 = -4000001, a
// number that no value within the bounds can equal.
TEST(ParameterDef, DefaultsWithoutArguments) {
  const ParameterDef def;
  EXPECT_EQ(def.name, "");
  EXPECT_EQ(def.minValue, -4000000);
  EXPECT_EQ(def.maxValue, 4000000);
  EXPECT_EQ(def.defaultValue, -4000001);
  EXPECT_FALSE(def.hasDefaultValue());
  EXPECT_FALSE(def.hasDefaultPercentage());
  EXPECT_EQ(def.step, 0);
  EXPECT_EQ(def.alignMode, "none");
  // The "no default" marker follows the lower bound actually given.
  EXPECT_EQ(ParameterDef("x", 10).defaultValue, 9);

  // With no default value the parameter starts at its lower bound, which is percentage 0.
  Parameter parameter(std::make_shared<ParameterDef>());
  EXPECT_EQ(parameter.get_value(), -4000000);
  EXPECT_EQ(parameter.get_percentage(), 0);
}

// The text form leaves out defaultPercentage, and whole numbers appear in it without a decimal
// point.
TEST(ParameterDef, ParseXmlReadsEveryAttribute) {
  const auto def = parsed(
      "<param parameterName='hp' minValue='1' maxValue='250.5' step='0.5' alignMode='round' "
      "defaultValue='100' "
      "defaultPercentage='0.25'/>");
  EXPECT_EQ(def->name, "hp");
  EXPECT_EQ(def->minValue, 1);
  EXPECT_EQ(def->maxValue, 250.5);
  EXPECT_EQ(def->step, 0.5);
  EXPECT_EQ(def->alignMode, "round");
  EXPECT_EQ(def->defaultValue, 100);
  EXPECT_EQ(def->defaultPercentage, 0.25);
  EXPECT_EQ(def->toString(), "Name=hp, min=1, max=250.5, defaultValue=100, step=0.5, alignMode=round");
}

TEST(ParameterDef, ParseXmlKeepsAbsentFieldsAndReadsNumbersWhole) {
  // Blanks around a number are accepted, and an unknown alignMode is kept as read. It does no harm
  // later, since alignValue() treats an unknown mode like \"none\".
  const auto def = parsed("<param parameterName='speed' maxValue=' 12 ' step='0.5' alignMode='sideways'/>");
  EXPECT_EQ(def->minValue, -4000000);  // absent: unchanged
  EXPECT_EQ(def->maxValue, 12);
  EXPECT_EQ(def->step, 0.5);
  EXPECT_EQ(def->alignMode, "sideways");
  EXPECT_FALSE(def->hasDefaultValue());
  // A leading part of the text is no number: "12px" is not 12.
  for (const char* text :
       {"<param parameterName='a' maxValue='12px'/>", "<param parameterName='a' step='fast'/>",
        "<param parameterName='a' defaultValue='42x0'/>"}) {
    EXPECT_THROW(parsed(text), std::runtime_error) << text;
  }
  // The reader keeps a default outside the bounds as read (a modify
  // operation's amount is one); a definition file's parameter refuses it.
  const char* const outside = "<param parameterName='a' minValue='0' maxValue='5' defaultValue='9'/>";
  EXPECT_EQ(parsed(outside)->defaultValue, 9);
  const auto document = xml::XmlDocument::parse(outside);
  // The error message quotes this name, so the root handed to requireDefaultInRange() must come
  // from this document and not from the one inside parsed().
  document->set_name("MissionSettings.xml");
  try {
    parsed(outside)->requireDefaultInRange(document->root());
    // ADD_FAILURE lets the test go on to the edge case below, where FAIL would return from it.
    ADD_FAILURE() << "a default outside its range passed";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(),
                 "param attribute defaultValue is not from 0 to 5: \"9\" (in MissionSettings.xml)");
  }
  const char* const edge = "<param parameterName='a' minValue='0' maxValue='5' defaultValue='5'/>";
  // Both bounds belong to the range, so a default equal to maxValue passes. The temporary document
  // lives until the end of the statement, long enough for the check to use its root.
  EXPECT_NO_THROW(parsed(edge)->requireDefaultInRange(xml::XmlDocument::parse(edge)->root()));
}

TEST(ParameterDef, ParseXmlWithoutNameFailsOnlyForANamelessDefinition) {
  auto fresh = std::make_shared<ParameterDef>("", 3, 7);
  try {
    parsed("<param minValue='1'/>", fresh);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), NO_NAME_ERROR);
  }
  // The bound of 3 survives although the XML gives 1, so the name must be checked before any other
  // attribute is stored.
  EXPECT_EQ(fresh->minValue, 3);  // nothing read

  const auto named = parsed("<param parameterName='armor' minValue='1' maxValue='9'/>");
  // A definition that already has a name may be parsed without one: absent attributes keep the
  // cloned values, here the name and the upper bound 9.
  const auto clone = named->clone();
  parsed("<param minValue='2'/>", clone);
  EXPECT_EQ(clone->name, "armor");
  EXPECT_EQ(clone->minValue, 2);
  EXPECT_EQ(clone->maxValue, 9);
  EXPECT_EQ(named->minValue, 1);  // the clone is a copy
}

// Setting either side recomputes the other, and the setters return what was stored after clamping.
// A percentage of 1.5 becomes 1 and moves the value to 100; a value of -5 becomes 0 and moves the
// percentage to 0.
TEST(Parameter, SynchronizedValueAndPercentage) {
  Parameter p(range(0, 100, 30));
  EXPECT_EQ(p.get_value(), 30);
  EXPECT_DOUBLE_EQ(p.get_percentage(), 0.3);
  EXPECT_EQ(p.set_percentage(1.5), 1);
  EXPECT_EQ(p.get_value(), 100);
  EXPECT_EQ(p.set_value(-5), 0);
  EXPECT_EQ(p.get_percentage(), 0);
  EXPECT_EQ(p.set_percentage(-2), 0);
  EXPECT_EQ(p.set_value(250), 100);
  EXPECT_EQ(p.get_percentage(), 1);
}

// With synchronization off, neither setter touches the other side, and the percentage is not
// clamped: 1.5 stays 1.5.
TEST(Parameter, UnsynchronizedKeepsThemApart) {
  Parameter p(range(0, 100, 30, 0.9), false);
  EXPECT_EQ(p.get_value(), 30);
  EXPECT_EQ(p.get_percentage(), 0.9);  // the default percentage stays
  EXPECT_EQ(p.set_percentage(1.5), 1.5);
  EXPECT_EQ(p.get_value(), 30);
  p.set_value(70);
  EXPECT_EQ(p.get_percentage(), 1.5);
}

// When synchronized, the default percentage has no say. The value 80 gives 0.8 and not 0.5, and
// without a default value the parameter sits at its lower bound instead of at half the range.
TEST(Parameter, ResetLetsTheDefaultValueDecide) {
  Parameter p(range(0, 100, 80, 0.5));
  EXPECT_EQ(p.get_value(), 80);
  EXPECT_DOUBLE_EQ(p.get_percentage(), 0.8);
  Parameter noValue(range(0, 100, std::nullopt, 0.5));
  EXPECT_EQ(noValue.get_value(), 0);
  EXPECT_EQ(noValue.get_percentage(), 0);
}

// A width of 0 would put a division by zero into the percentage, so it is fixed at 0 and the value
// stays at the single allowed number.
TEST(Parameter, EmptyRangeHasPercentageZero) {
  Parameter p(range(5, 5, 5));
  for (double x : {-10.0, 5.0, 99.0}) {
    p.set_value(x);
    EXPECT_EQ(p.get_value(), 5);
    EXPECT_EQ(p.get_percentage(), 0) << x;
  }
  p.set_percentage(0.7);
  EXPECT_EQ(p.get_value(), 5);
}

// In an inverted range the order of the two tests decides the result. 5 is below the lower bound
// 10 and becomes 10; testing the upper bound 0 first would give 0.
TEST(Parameter, BoundingTestsTheLowerBoundFirst) {
  Parameter inverted(range(10, 0));
  struct Case {
    double x, expected;
  };
  for (const Case& c : {Case{-5, 10}, Case{10, 10}, Case{5, 10}, Case{10.5, 0}, Case{20, 0}}) {
    EXPECT_EQ(inverted.boundValue(c.x), c.expected) << c.x;
  }
  Parameter p(range(0, 10));
  EXPECT_EQ(p.boundValue(-1), 0);
  EXPECT_EQ(p.boundValue(4.5), 4.5);
  EXPECT_EQ(p.boundValue(11), 10);
}

// The grid starts at the lower bound, not at 0: with minimum 1 and step 2, 4.9 is 1.95 steps up,
// floors to 1 step and gives 3. The value is clamped before snapping, so 50 becomes 10 and then 9,
// and again afterwards, so ceil of 10 reaches 12 and comes back to 10. A step of 0 or less turns
// snapping off, and \"none\" snaps down like \"floor\".
TEST(Parameter, AlignmentTable) {
  struct Case {
    const char* mode;
    double min, max, step, x, expected;
  };
  const Case cases[] = {
      {"none", 0, 10, 3, 10, 9},
      {"floor", 0, 10, 3, 10, 9},
      {"round", 0, 10, 3, 10, 9},
      {"round", 0, 10, 3, 5, 6},
      {"none", 0, 10, 3, 5, 3},
      {"ceil", 0, 10, 3, 4, 6},
      {"ceil", 0, 10, 3, 6, 6},
      {"bogus", 0, 10, 3, 8, 6},
      {"none", 0, 10, 0, 7.7, 7.7},
      {"round", 0, 10, -2, 7.7, 7.7},
      {"floor", 1, 10, 2, 4.9, 3},
      {"round", -5, 5, 2.5, 1.3, 2.5},
      {"floor", 0, 10, 3, -4, 0},
      {"none", 0, 10, 3, 50, 9},
      // Snapping up past the top stays within the range.
      {"ceil", 0, 10, 3, 10, 10},
      {"ceil", 0, 10, 3, 9.5, 10},
      {"round", 0, 10, 4, 10, 10},
  };
  for (const Case& c : cases) {
    Parameter p(range(c.min, c.max, std::nullopt, -1, c.step, c.mode));
    EXPECT_EQ(p.alignValue(c.x), c.expected) << c.mode << " step " << c.step << " x " << c.x;
    p.set_value(c.x);
    EXPECT_EQ(p.get_alignedValue(), c.expected);
    EXPECT_EQ(p.get_value(), p.boundValue(c.x));  // writes do not align
  }
}

TEST(Parameter, AlignmentOfAGridWiderThan32Bits) {
  // 8e6 / 1e-6 = 8e12 steps: the step count must not wrap.
  Parameter p(range(-4000000, 4000000, std::nullopt, -1, 1e-6, "floor"));
  EXPECT_NEAR(p.alignValue(3999999.5), 3999999.5, 1e-6);
  Parameter ceil(range(0, 1e12, std::nullopt, -1, 1e-2, "ceil"));
  // Neighbouring doubles near 5e11 lie about 6e-5 apart, so the grid point 5e11 + 0.01 can't be
  // met exactly.
  EXPECT_NEAR(ceil.alignValue(5e11 + 0.001), 5e11 + 0.01, 1e-3);
}

TEST(Parameter, SetRandomStaysInRangeAndRepeatsWithTheSimulationSeed) {
  Parameter p(range(10, 20));
  math::RandomSource::seed(7);
  p.setRandom();
  const double first = p.get_value();
  EXPECT_GE(first, 10);
  EXPECT_LT(first, 20);
  EXPECT_DOUBLE_EQ(p.get_percentage(), (first - 10) / 10);
  // Draws of sound and views from the platform's source in between change nothing.
  platform::random();
  // The same seed restarts the sequence, so the next draw must equal the first one.
  math::RandomSource::seed(7);
  p.setRandom();
  EXPECT_EQ(p.get_value(), first);
}

// copyTo() writes into the definition the target points to, so every parameter sharing it gets the
// new bounds. Only the target's own value is brought up to date: sharer still holds 50 above the
// new maximum 10, and get_alignedValue() clamps it on reading.
TEST(Parameter, CopyToChangesTheSharedDefinitionInPlace) {
  auto targetDef = range(0, 100, 50);
  Parameter target(targetDef);
  Parameter sharer(targetDef);
  Parameter source(range(0, 10, 4));
  source.copyTo(target);
  EXPECT_EQ(targetDef->maxValue, 10);
  EXPECT_EQ(target.get_value(), 4);   // reset to the default value
  EXPECT_EQ(sharer.get_value(), 50);  // same definition, but not rewritten
  EXPECT_EQ(sharer.get_alignedValue(), 10);

  // Without a default value the other one keeps its value, re-bounded.
  auto otherDef = range(0, 100, 80);
  Parameter other(otherDef);
  Parameter noDefault(range(0, 20));
  noDefault.copyTo(other);
  // The kept value 80 is clamped to the new maximum 20, which makes the percentage 1.
  EXPECT_EQ(other.get_value(), 20);
  EXPECT_EQ(other.get_percentage(), 1);
}

TEST(ParameterizedBaseObject, HoldsParametersByName) {
  auto object = create<ParameterizedBaseObject>();
  const auto first = object->addParameter(std::make_shared<ParameterDef>("hp", 0, 100, 40));
  // Adding a name that is already present returns the existing parameter and ignores the new
  // definition, so the maximum stays 100 and not 500.
  const auto second = object->addParameter(std::make_shared<ParameterDef>("hp", 0, 500, 300));
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->get_value(), 40);
  EXPECT_EQ(first->def->maxValue, 100);
  EXPECT_TRUE(first->synchronized);
  EXPECT_EQ(object->getParameter("hp"), first);
  EXPECT_EQ(object->getParameter("speed"), nullptr);
  // Removing a name that was never added is allowed and does nothing.
  object->removeParameter("speed");
  object->removeParameter("hp");
  EXPECT_EQ(object->getParameter("hp"), nullptr);
  EXPECT_THROW(object->addParameter(nullptr), std::invalid_argument);
  object->dispose();
}

// Lookups remember names found missing as well as found: the answer must
// change once the name is added, and a lookup through a buffer that held
// another name must not get that name's answer.
TEST(ParameterizedBaseObject, LookupsFollowAddedNamesAndReusedNameBuffers) {
  auto object = create<ParameterizedBaseObject>();
  EXPECT_EQ(object->getParameter("speed"), nullptr);
  const auto speed = object->addParameter(std::make_shared<ParameterDef>("speed", 0, 10, 3));
  EXPECT_EQ(object->getParameter("speed"), speed);

  const auto recharge = object->addParameter(std::make_shared<ParameterDef>("rechargeTime", 0, 10, 1));
  std::string name = "rechargeTime";
  EXPECT_EQ(object->getParameter(name), recharge);
  name = "rechargeXime";  // same length and buffer, one letter apart in the middle
  EXPECT_EQ(object->getParameter(name), nullptr);
  name = "speed";
  EXPECT_EQ(object->getParameter(name), speed);
  // Looked up before it exists, so that a remembered absence has to give way once the name is
  // added below.
  name = "armour";
  EXPECT_EQ(object->getParameter(name), nullptr);
  const auto armour = object->addParameter(std::make_shared<ParameterDef>("armour", 0, 10, 2));
  EXPECT_EQ(object->getParameter(name), armour);

  const std::string longName = "aNameLongerThanAnyRememberedAbsence";
  EXPECT_EQ(object->getParameter(longName), nullptr);
  const auto longOne = object->addParameter(std::make_shared<ParameterDef>(longName, 0, 1, 1));
  EXPECT_EQ(object->getParameter(longName), longOne);
  // The name was found just before, so removal must also drop any remembered hit; a stale one
  // would return a parameter the object no longer holds.
  object->removeParameter("armour");
  EXPECT_EQ(object->getParameter("armour"), nullptr);
  object->dispose();
}

}  // namespace
}  // namespace veltmark::core::parameter
