/*
 * Checks that the reader of the spells document returns the elements in the order of
 * SPELL_ELEMENTS, which matters because the fixture picks each spell's class by position, and that
 * it names a missing element.
 */
#include <gtest/gtest.h>

#include "SpellFixture.h"

namespace spell::testing {
namespace {

using veltmark::tdengine::spells::Spell;

TEST(SpellsFile, SevenSpellElementsAreReadInLoadingOrder) {
  const auto document = veltmark::testing::parseDocument(spellsText());
  ASSERT_TRUE(document);
  const auto elements = support::spellElements(document->root());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    auto spell = veltmark::core::create<Spell>();
    spell->parseXml(elements[i]);
    EXPECT_EQ(spell->get_name(), support::SPELL_ELEMENTS[i]);
    spell->dispose();
  }
}

// The six elements present are empty, so the error can only come from the absent seventh.
TEST(SpellsFile, ContainerWithoutOneSpellFailsWithTheMissingElementText) {
  const auto document = veltmark::testing::parseDocument(
      "<spells><meteor/><terror/><cutOut/><addGold/><addMana/><gemsReturn/></spells>");
  ASSERT_TRUE(document);
  EXPECT_EQ(veltmark::testing::errorOf([&] { support::spellElements(document->root()); }),
            "spells is missing element armageddon");
}

}  // namespace
}  // namespace spell::testing
