// The kings of the shipped actor file in a real mission on the test field:
// the Beer King's barrels heal the two other kings, never himself nor a
// common dwarf beside them; the Mythril King's beam shields the kings, never
// a common dwarf beside them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/defs/DefsField.h"
#include "mission/Mission.h"
#include "veltmark/tdengine/actor/Unit.h"

// Its own namespace keeps its helpers apart in a unity build.
namespace data_defs::kings_test {
namespace {

using data_defs::test::FieldMission;
using data_defs::test::FieldTexts;
using veltmark::tdengine::Unit;

constexpr double STEP = 1.0 / 30;
// The field's road, west of its wall: the units stand in a row on it.
constexpr double ROAD_Y = 9.5;
constexpr double FIRST_X = 3.5;

// A unit standing still on the road, so that the barrels' reach holds it
// for the whole test.
std::shared_ptr<Unit> standing(mission::Mission& mission, const std::string& subName, double x) {
  auto unit = std::dynamic_pointer_cast<Unit>(mission.createActor("unit", subName));
  if (!unit) throw std::runtime_error("no unit " + subName);
  unit->setPosition(x, ROAD_Y, 0);
  unit->getParameter("speed")->set_value(0);
  return unit;
}

bool shielded(const Unit& unit) {
  const auto* shields = unit.getPropertiesByName("kingsProtection");
  return shields != nullptr && !shields->empty();
}

double hp(const Unit& unit) { return unit.getParameter("hp")->get_value(); }

void run(mission::Mission& mission, double seconds) {
  const long steps = std::lround(seconds / STEP);
  for (long i = 0; i < steps; ++i) mission.process(STEP);
}

class DwarfKingsTest : public ::testing::Test {
 protected:
  mission::Mission& start() {
    static const FieldTexts texts = FieldTexts::read(VELTMARK_DEFS_DIR, VELTMARK_DEFS_FIELD);
    return field.start(texts);
  }

  FieldMission field;
};

TEST_F(DwarfKingsTest, TheBeerKingsBarrelsHealTheOtherKingsOnly) {
  mission::Mission& mission = start();
  const auto beer = standing(mission, "theDwarfKingBeer", FIRST_X);
  const auto mine = standing(mission, "theDwarfKingMine", FIRST_X + 0.5);
  const auto dwarf = standing(mission, "dwarfSupplier", FIRST_X + 1);
  for (const auto& unit : {beer, mine}) unit->getParameter("hp")->set_value(6000);
  dwarf->getParameter("hp")->set_value(100);

  // Enough for a barrel or two: the gun fires every ten seconds.
  run(mission, 12);

  EXPECT_GT(hp(*mine), 6000) << "no barrel healed the Mine King";
  EXPECT_EQ(hp(*beer), 6000) << "the Beer King heals himself";
  EXPECT_EQ(hp(*dwarf), 100) << "a barrel heals a common dwarf";
}

TEST_F(DwarfKingsTest, TheMythrilKingsBeamShieldsTheKingsOnly) {
  mission::Mission& mission = start();
  const auto mythril = standing(mission, "theDwarfKingMitril", FIRST_X);
  const auto mine = standing(mission, "theDwarfKingMine", FIRST_X + 0.5);
  const auto beer = standing(mission, "theDwarfKingBeer", FIRST_X + 1);
  const auto dwarf = standing(mission, "dwarfSoldier", FIRST_X + 1.5);

  // The first beam comes after the gun's eight seconds of recharge.
  run(mission, 10);

  for (const auto& king : {mythril, mine, beer})
    EXPECT_TRUE(shielded(*king)) << king->get_def()->subName << " is not shielded";
  EXPECT_FALSE(shielded(*dwarf)) << "the beam shields a common dwarf";
}

}  // namespace
}  // namespace data_defs::kings_test
