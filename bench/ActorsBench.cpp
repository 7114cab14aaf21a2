/*
 * Times the stepping of a crowd of actors whose prototypes come from the XML text below. The text
 * is parsed once, and each iteration builds a new manager from it, registers Walker under the name
 * "walker" and sends each actor to a first waypoint. Reaching a target adds the slowing property
 * and sets the next target, so the walkers stay busy through the run. Building and disposal run
 * with the timer paused, so the figure covers the process calls.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "veltmark/actor/topdown/TopDownActorsManager.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/xml/XmlDocument.h"

namespace {

using veltmark::actor::topdown::ITarget;
using veltmark::actor::topdown::TopDownActor;
using veltmark::actor::topdown::TopDownActorsManager;
using veltmark::actor::topdown::Vector2DTarget;

// Walkers with three timed properties each: a regeneration that triggers
// every second, a slow that runs out and comes back through its removal, and
// a passive mark.
const char* const ACTORS_XML = R"(<actorsFile>
  <prototypes>
    <parameters>
      <parameter parameterName="hp" minValue="0" maxValue="1000" defaultValue="500" step="1" alignMode="round"/>
      <parameter parameterName="speed" minValue="0" maxValue="10" defaultValue="2"/>
      <parameter parameterName="turnSpeed" minValue="0" maxValue="10" defaultValue="3"/>
      <parameter parameterName="targetPursueDistance" minValue="0" maxValue="1000" defaultValue="1000"/>
    </parameters>
    <properties>
      <property name="regen" state="active">
        <active duration="infinite" triggerPeriod="1" triggerDelay="0.5"/>
        <operations><onTrigger><modify opName="heal" parameterName="hp" operator="add" defaultValue="1"/></onTrigger></operations>
      </property>
      <property name="slowed" state="active">
        <active duration="2" triggerPeriod="0.25"/>
        <operations>
          <onAdd><modify opName="slow" parameterName="speed" operator="mult" defaultValue="0.8"/></onAdd>
          <onTrigger><modify opName="chill" parameterName="hp" operator="sub" defaultValue="1" critChance="0.1"/></onTrigger>
        </operations>
      </property>
      <property name="mark" state="passive"><passive duration="infinite"/></property>
    </properties>
    <actors>
      <actor name="walker">
        <parameters>
          <parameter parameterName="hp"/>
          <parameter parameterName="speed"/>
          <parameter parameterName="turnSpeed"/>
          <parameter parameterName="targetPursueDistance"/>
        </parameters>
        <properties><property name="regen"/><property name="slowed"/><property name="mark"/></properties>
      </actor>
    </actors>
  </prototypes>
  <types><actors><actor name="walker"/></actors></types>
  <rules/>
</actorsFile>)";

constexpr int ACTORS = 500;
// With the step of 1/30 second used in the loop, 900 steps make the 30 seconds of the benchmark's
// name.
constexpr int STEPS = 900;

// Walks between waypoints on a 40 x 40 field, slowed anew at every arrival.
class Walker : public TopDownActor {
 public:
  using TopDownActor::TopDownActor;

  void walkTo(int waypoint) {
    m_waypoint = waypoint;
    // Both coordinates stay within 0 to 39: waypoint 6 gives 42 % 40 = 2 and 78 % 40 = 38. The
    // points repeat after 40 waypoints.
    setTarget(std::make_shared<Vector2DTarget>(waypoint * 7 % 40, waypoint * 13 % 40));
  }

 protected:
  void onTargetReached(ITarget* /*target*/) override {
    // The name must match a property in ACTORS_XML.
    addProperty(get_actorsManager()->get_dataBase()->getPropertyDef("slowed"));
    walkTo(m_waypoint + 1);
  }

 private:
  int m_waypoint = 0;
};

void BM_ActorsStep30Seconds(benchmark::State& state) {
  const std::shared_ptr<veltmark::xml::XmlDocument> document = veltmark::xml::XmlDocument::parse(ACTORS_XML);
  for (auto _ : state) {
    state.PauseTiming();
    auto manager = veltmark::core::create<TopDownActorsManager>();
    manager->get_dataBase()->parseXml(*document);
    // Must come before the first createActor, since the loop below uses its result as a Walker.
    manager->setActorClass(TopDownActorsManager::classOf<Walker>(), "walker");
    for (int i = 0; i < ACTORS; ++i) {
      auto walker = std::dynamic_pointer_cast<Walker>(manager->createActor("walker", ""));
      // Fills rows of 40 from the origin: actor 499 starts at (19, 12).
      walker->setPosition(i % 40, i / 40 % 40, 0);
      walker->walkTo(i);
    }
    state.ResumeTiming();
    for (int step = 0; step < STEPS; ++step) manager->process(1.0 / 30.0);
    state.PauseTiming();
    // A copy of the list, so disposing actors cannot disturb the iteration.
    const std::vector<std::shared_ptr<TopDownActor>> actors = manager->get_actors();
    for (const std::shared_ptr<TopDownActor>& actor : actors) actor->dispose();
    manager->dispose();
    // The next iteration begins by pausing, so the timer has to be running again here.
    state.ResumeTiming();
  }
  // An item is one step of one actor, 450,000 an iteration.
  state.SetItemsProcessed(state.iterations() * ACTORS * STEPS);
}
BENCHMARK(BM_ActorsStep30Seconds)->Unit(benchmark::kMillisecond);

}  // namespace
