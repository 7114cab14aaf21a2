/*
 * Checks what happens when a spell's lists of actor references are wrong, at two points. The first
 * test damages the spells text one reference at a time and expects loading to stop with an exact
 * message. The second bypasses that check and casts spells whose lists were never filled.
 */
#include <gtest/gtest.h>

#include "SpellFixture.h"

namespace spell::testing {
namespace {

// Loading refuses a spell whose lists do not fit the actor database, naming
// the spell, before anything could be cast.
TEST(SpellListsTest, LoadingRefusesListsThatDoNotFitTheDataBase) {
  // One edit of the spells text and the message it must cause; an empty replacement deletes the
  // reference. Messages number the entries from 1, so the second gun is entry 2.
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    const char* error;
  };
  const Case cases[] = {
      {"no projectiles", "<actorReference name=\"projectile2\" subName=\"meteor\"/>", "",
       "Spell \"meteor\": its \"projectiles\" list holds 0 entries, the spell uses 1"},
      {"a gun for a projectile", "<actorReference name=\"projectile2\" subName=\"terror\"/>",
       "<actorReference name=\"gun\" subName=\"arrow\"/>",
       "Spell \"terror\": its \"projectiles\" entry 1 names \"gun / arrow\", which is no projectile kind"},
      {"an unknown projectile", "subName=\"gemCarrier\"", "subName=\"basket\"",
       "Spell \"gemsReturn\": its \"projectiles\" entry 1 names \"projectile / basket\", which the actor "
       "database "
       "lacks"},
      {"one gun of two", "<actorReference name=\"gun2\" subName=\"doomCloud\"/>", "",
       "Spell \"armageddon\": its \"guns\" list holds 1 entries, the spell uses 2"},
      {"a projectile for a gun", "<actorReference name=\"gun2\" subName=\"doomCloud\"/>",
       "<actorReference name=\"projectile\" subName=\"arrow\"/>",
       "Spell \"armageddon\": its \"guns\" entry 2 names \"projectile / arrow\", which is no gun kind"},
  };
  for (const Case& c : cases) {
    SpellTexts texts;
    texts.spells = replaced(texts.spells, c.from, c.to);
    // The error is raised while the world is being made, so dispose runs only if loading wrongly
    // succeeds; errorOf then answers "no error" and the comparison fails.
    EXPECT_EQ(errorOf([&] { makeSpellWorld(texts)->dispose(); }), c.error) << c.what;
  }
}

// Lists that lack entries fail a cast quietly, never by reaching past their end.
TEST(SpellListsTest, UncheckedEmptyListsFailTheCastUnchanged) {
  const SoundsLocked sounds;
  SpellWorldScope world(makeSpellWorld());
  const std::size_t actors = world->get_actors().size();
  // Created without parseXml and never added to the world, these spells skip the check made at
  // loading and keep their lists empty.
  for (const auto& made : std::vector<std::shared_ptr<veltmark::tdengine::spells::Spell>>{
           veltmark::core::create<MeteorSpell>(), veltmark::core::create<TerrorSpell>(),
           veltmark::core::create<ArmageddonSpell>()}) {
    EXPECT_FALSE(made->activate(world.get(), 5, 5));
  }
  // The refused casts must leave no half-made actors behind.
  EXPECT_EQ(world->get_actors().size(), actors);
}

}  // namespace
}  // namespace spell::testing
