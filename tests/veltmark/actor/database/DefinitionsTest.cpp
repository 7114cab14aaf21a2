/*
 * Checks how property and operation definitions are read from small XML texts, cloned, and read
 * into again. The tests pass a parsed root and a fresh ActorsDataBase to parseXml and compare the
 * resulting fields. A second read overlays the first: attributes that are present replace values,
 * absent ones keep them. A clone has to own its operations and references, so overlaying the copy
 * leaves the source as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "veltmark/actor/ActorTestSupport.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/actor/database/AddChildActorOperationDef.h"
#include "veltmark/actor/database/ModifyOperationDef.h"
#include "veltmark/actor/database/PropertyDef.h"
#include "veltmark/actor/database/TransformOperationDef.h"

namespace veltmark::actor::database {
namespace {

using testing::parseDocument;

// The document stays in a local until parseXml returns, so the root is valid for the whole read.
// Errors are not caught here, which lets a test expect them from this call.
PropertyDef readProperty(const std::string& text, ActorsDataBase& db) {
  const std::shared_ptr<xml::XmlDocument> document = parseDocument(text);
  PropertyDef def;
  def.parseXml(document->root(), db);
  return def;
}

TEST(PropertyDef, ANameAloneGivesTheDefaults) {
  ActorsDataBase db;
  const PropertyDef def = readProperty("<property name=\"p\"/>", db);
  // States are shared constants, so the comparison is by address and not by content.
  EXPECT_EQ(def.initialState, &PropertyState::PASSIVE);
  EXPECT_EQ(def.durationPassive, 4000000);
  EXPECT_EQ(def.durationActive, 4000000);
  EXPECT_EQ(def.triggerPeriod, 4000000);
  EXPECT_EQ(def.triggerDelay, 0);
  EXPECT_EQ(def.chancePassiveToActive, 1);
  EXPECT_FALSE(def.timeCumulative);
  EXPECT_TRUE(def.get_addOperations().empty() && def.get_triggerOperations().empty() &&
              def.get_removeOperations().empty());
  EXPECT_EQ(def.toString(), "Name=p, durationPassive=4000000, durationActive=4000000, triggerPeriod=4000000");
}

TEST(PropertyDef, TimeCumulativeIsAPositiveWholeInteger) {
  ActorsDataBase db;
  // The text must be a whole integer above zero: 0x10 counts as 16 and passes, while 2.9 is
  // refused outright and not cut to 2, which would have given true.
  const std::pair<const char*, bool> cases[] = {{"1", true},     {"0", false},   {"-1", false},
                                                {"true", false}, {"0x10", true}, {"2.9", false}};
  for (const auto& [text, expected] : cases) {
    const PropertyDef def =
        readProperty(std::string("<property name=\"p\" timeCumulative=\"") + text + "\"/>", db);
    EXPECT_EQ(def.timeCumulative, expected) << text;
  }
}

// "infinite" is a duration or a period, written exactly so; any other word
// (a capital, a delay that never comes) is refused, not read as NaN.
TEST(PropertyDef, InfiniteIsExactAndNotADelay) {
  ActorsDataBase db;
  const PropertyDef def = readProperty(
      "<property name=\"p\" state=\"Active\"><active duration=\"infinite\" triggerPeriod=\"infinite\"/>"
      "</property>",
      db);
  EXPECT_TRUE(std::isinf(def.durationActive));
  EXPECT_TRUE(std::isinf(def.triggerPeriod));
  // An unknown state is no error; every copy starts passive.
  EXPECT_EQ(def.initialState, nullptr);
  EXPECT_EQ(def.clone()->initialState, &PropertyState::PASSIVE);
  for (const char* text : {"<property name=\"p\"><passive duration=\"Infinite\"/></property>",
                           "<property name=\"p\"><active triggerDelay=\"infinite\"/></property>"}) {
    EXPECT_THROW(readProperty(text, db), std::runtime_error) << text;
  }
}

TEST(PropertyDef, OperationsOfOneNameReadIntoOneDefinition) {
  ActorsDataBase db;
  const PropertyDef def = readProperty(
      "<property name=\"p\"><operations><onTrigger>"
      "<modify opName=\"m\" parameterName=\"hp\" defaultValue=\"1\" critMod=\"4\"/>"
      "<remove opName=\"m\" defaultValue=\"7\"/>"
      "</onTrigger></operations></property>",
      db);
  // Both elements share the opName m, so the second is read into the definition the first created,
  // whatever its own element name. The cast shows it is still a modify definition; defaultValue
  // goes from 1 to 7, and critMod stays 4 because the second element does not mention it.
  ASSERT_EQ(def.get_triggerOperations().size(), 1u);
  auto* modify = dynamic_cast<ModifyOperationDef*>(def.getTriggerOperation("m").get());
  ASSERT_NE(modify, nullptr);
  EXPECT_EQ(modify->parameterDef->defaultValue, 7);
  EXPECT_EQ(modify->critMod, 4);
}

TEST(PropertyDef, CloneCopiesOperationsSoOverridingTheCopyLeavesTheSource) {
  ActorsDataBase db;
  PropertyDef source = readProperty(
      "<property name=\"p\"><active duration=\"2\" triggerPeriod=\"1\"/><operations><onAdd>"
      "<modify opName=\"m\" parameterName=\"hp\" defaultValue=\"1\"/></onAdd></operations></property>",
      db);
  std::shared_ptr<PropertyDef> copy = source.clone();
  // This text gives a duration but no triggerPeriod, so the copy ends with 9 and the inherited 1.
  // Its onAdd entry reuses opName m and changes the copied operation from 1 to 5; had clone shared
  // the operation, the source would read 5 too.
  copy->parseXml(parseDocument("<property name=\"p\"><active duration=\"9\"/><operations><onAdd>"
                               "<modify opName=\"m\" defaultValue=\"5\"/></onAdd></operations></property>")
                     ->root(),
                 db);
  EXPECT_EQ(copy->durationActive, 9);
  EXPECT_EQ(copy->triggerPeriod, 1);
  EXPECT_EQ(source.durationActive, 2);
  EXPECT_EQ(dynamic_cast<ModifyOperationDef&>(*source.getAddOperation("m")).parameterDef->defaultValue, 1);
  EXPECT_EQ(dynamic_cast<ModifyOperationDef&>(*copy->getAddOperation("m")).parameterDef->defaultValue, 5);
}

TEST(ModifyOperationDef, ReadsItsSettingsLeniently) {
  ActorsDataBase db;
  // Here the word false counts as true, unlike in timeCumulative, where a word gives false.
  const std::pair<const char*, bool> cases[] = {{"0", false}, {"1", true}, {"7", true}, {"false", true}};
  for (const auto& [text, expected] : cases) {
    ModifyOperationDef def;
    def.parseXml(parseDocument(std::string("<modify opName=\"m\" parameterName=\"hp\" modifyPercentage=\"") +
                               text + "\"/>")
                     ->root(),
                 db);
    EXPECT_EQ(def.modifyPercentage, expected) << text;
    EXPECT_EQ(def.op, &math::NumberOperator::ASSIGN);
    EXPECT_EQ(def.critMod, 2);
    EXPECT_EQ(def.critChance, 0);
  }
  // Read on its own, an unknown operator leaves none; a copy assigns.
  ModifyOperationDef def;
  def.parseXml(parseDocument("<modify opName=\"m\" parameterName=\"hp\" operator=\"Add\"/>")->root(), db);
  EXPECT_EQ(def.op, nullptr);
  EXPECT_EQ(dynamic_cast<ModifyOperationDef&>(*def.clone()).op, &math::NumberOperator::ASSIGN);
  // Read again, the parameter name is no longer required.
  def.parseXml(parseDocument("<modify opName=\"m\" defaultValue=\"3\"/>")->root(), db);
  EXPECT_EQ(def.parameterDef->name, "hp");
  EXPECT_EQ(def.parameterDef->defaultValue, 3);
}

template <class Def>
class ActorRefOperationDef : public ::testing::Test {};
using ActorRefKinds = ::testing::Types<TransformOperationDef, AddChildActorOperationDef>;
TYPED_TEST_SUITE(ActorRefOperationDef, ActorRefKinds);

// Both definition types hold an actorRef pointer. A clone that copied just the pointer could let
// the second read rename the source's reference as well, so tower / rank2 must still be there
// afterwards.
TYPED_TEST(ActorRefOperationDef, ReadingIntoACloneNeverChangesTheSource) {
  ActorsDataBase db;
  TypeParam source;
  source.parseXml(parseDocument("<op opName=\"o\" name=\"tower\" subName=\"rank2\"/>")->root(), db);
  std::shared_ptr<IOperationDef> copy = source.clone();
  copy->parseXml(parseDocument("<op opName=\"o\" name=\"unit\" subName=\"orc\"/>")->root(), db);
  EXPECT_EQ(source.actorRef->toString(), "tower / rank2");
  EXPECT_EQ(dynamic_cast<TypeParam&>(*copy).actorRef->toString(), "unit / orc");
  EXPECT_EQ(copy->toString(), "[o] TargetPropName=");
}

}  // namespace
}  // namespace veltmark::actor::database
