#include "veltmark/actor/topdown/TopDownActorsManager.h"

#include <cmath>

#include "veltmark/actor/database/RandomSource.h"

namespace veltmark::actor::topdown {
namespace {

const char* const TARGET_SEARCH_RADIUS = "targetSearchRadius";

}  // namespace

TopDownActorsManager::TopDownActorsManager()
    : signalActorCreated(std::make_unique<signal::VltSignal1<TopDownActor*>>()) {}

std::shared_ptr<Actor> TopDownActorsManager::createActor(const std::string& name,
                                                         const std::string& subName) {
  std::shared_ptr<TopDownActor> actor = buildActor(name, subName);
  if (!actor) return nullptr;
  if (actor->signalTargetQuery)
    actor->signalTargetQuery->addSlot(this, &TopDownActorsManager::onActorQueryTarget);
  if (signalActorCreated) signalActorCreated->dispatch(actor.get());
  return actor;
}

bool TopDownActorsManager::pointIsInRadius(double x, double y, double radius, double px, double py) const {
  return radius * radius >= (py - y) * (py - y) + (px - x) * (px - x);
}

std::vector<std::shared_ptr<TopDownActor>> TopDownActorsManager::getActors(
    const std::string& name, const std::optional<std::string>& subName) const {
  std::vector<std::shared_ptr<TopDownActor>> found;
  for (const std::shared_ptr<TopDownActor>& actor : m_actors) {
    if (actor->get_disposed() || actor->get_def()->name != name) continue;
    if (subName && actor->get_def()->subName != *subName) continue;
    found.push_back(actor);
  }
  return found;
}

std::vector<std::shared_ptr<TopDownActor>> TopDownActorsManager::getActorsInRadius(const TopDownActor* seeker,
                                                                                   double radius) const {
  std::vector<std::shared_ptr<TopDownActor>> found;
  if (seeker == nullptr) return found;
  const std::size_t count = m_actors.size();
  for (std::size_t i = 0; i < count && i < m_actors.size(); ++i) {
    const std::shared_ptr<TopDownActor>& actor = m_actors[i];
    if (actor->get_disposed()) continue;
    if (!pointIsInRadius(seeker->xGlobal, seeker->yGlobal, radius, actor->xGlobal, actor->yGlobal)) continue;
    if (!seeker->isEligibleTarget(*actor->get_def())) continue;
    if (!seeker->targetIsLegal(actor.get())) continue;
    found.push_back(actor);
  }
  return found;
}

void TopDownActorsManager::onActorQueryTarget(TopDownActor* actor) {
  if (actor == nullptr) return;
  const std::shared_ptr<core::parameter::Parameter> radius = actor->getParameter(TARGET_SEARCH_RADIUS);
  if (!radius) return;
  const std::vector<std::shared_ptr<TopDownActor>> found =
      getActorsInRadius(actor, radius->get_alignedValue());
  if (found.empty()) return;
  std::size_t index = 0;
  if (actor->targetSearchMode == 1) {
    const double draw = std::floor(database::RandomSource::next() * static_cast<double>(found.size()));
    index = draw > 0 ? static_cast<std::size_t>(draw) : 0;
    if (index >= found.size()) index = found.size() - 1;
  }
  actor->setTarget(found[index]);
}

void TopDownActorsManager::customDispose() {
  if (signalActorCreated) signalActorCreated->dispose();
  signalActorCreated.reset();
  ActorsManager<TopDownActor>::customDispose();
}

}  // namespace veltmark::actor::topdown
