#include "veltmark/actor/topdown/TopDownActorsManager.h"

#include <cmath>

#include "veltmark/actor/database/RandomSource.h"

namespace veltmark::actor::topdown {
namespace {

const char* const SEARCH_RADIUS_PARAMETER = "targetSearchRadius";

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
  getActorsInRadius(seeker, radius, found);
  return found;
}

void TopDownActorsManager::getActorsInRadius(const TopDownActor* seeker, double radius,
                                             std::vector<std::shared_ptr<TopDownActor>>& found) const {
  found.clear();
  if (seeker == nullptr) return;
  const std::size_t count = m_actors.size();
  for (std::size_t i = 0; i < count && i < m_actors.size(); ++i) {
    const std::shared_ptr<TopDownActor>& actor = m_actors[i];
    if (actor->get_disposed()) continue;
    if (!pointIsInRadius(seeker->xGlobal, seeker->yGlobal, radius, actor->xGlobal, actor->yGlobal)) continue;
    if (!seeker->isEligibleTarget(*actor->get_def())) continue;
    if (!seeker->targetIsLegal(actor.get())) continue;
    found.push_back(actor);
  }
}

void TopDownActorsManager::onActorQueryTarget(TopDownActor* actor) {
  if (actor == nullptr) return;
  const std::shared_ptr<core::parameter::Parameter> radius = actor->getParameter(SEARCH_RADIUS_PARAMETER);
  if (!radius) return;
  // The scratch list is taken for the search, so that a query made from
  // inside a legality test works on a list of its own.
  std::vector<std::shared_ptr<TopDownActor>> found;
  found.swap(m_queryScratch);
  getActorsInRadius(actor, radius->get_alignedValue(), found);
  std::shared_ptr<TopDownActor> chosen;
  if (!found.empty()) {
    std::size_t index = 0;
    if (actor->targetSearchMode == 1) {
      const double draw = std::floor(database::RandomSource::next() * static_cast<double>(found.size()));
      index = draw > 0 ? static_cast<std::size_t>(draw) : 0;
      if (index >= found.size()) index = found.size() - 1;
    }
    chosen = found[index];
  }
  found.clear();
  if (found.capacity() > m_queryScratch.capacity()) found.swap(m_queryScratch);
  if (chosen) actor->setTarget(chosen);
}

void TopDownActorsManager::customDispose() {
  if (signalActorCreated) signalActorCreated->dispose();
  signalActorCreated.reset();
  ActorsManager<TopDownActor>::customDispose();
}

}  // namespace veltmark::actor::topdown
