/*
 * Creates moving actors and picks targets for them by distance, kind and legality. Each actor made
 * here is entered in an index by type name and wired back to the manager: a transform rebuilds the
 * index, and a target query runs a radius search and sets the chosen target. A search walks one
 * name's entry when the eligible kinds share that name, and the full actor list otherwise. The
 * index repeats what m_actors holds, so creation, transform, drop and disposal all have to update
 * it.
 */
#include "veltmark/actor/topdown/TopDownActorsManager.h"

#include <cmath>

#include "veltmark/actor/database/RandomSource.h"

namespace veltmark::actor::topdown {
namespace {

const char* const SEARCH_RADIUS_PARAMETER = "targetSearchRadius";

}  // namespace

TopDownActorsManager::TopDownActorsManager() {}

// The actor is indexed and wired before it is announced, so a listener of signalActorCreated that
// searches by name already finds it in the index.
std::shared_ptr<Actor> TopDownActorsManager::createActor(const std::string& name,
                                                         const std::string& subName) {
  std::shared_ptr<TopDownActor> actor = buildActor(name, subName);
  if (!actor) return nullptr;
  indexActor(actor);
  actor->signalTransformed.addSlot(this, &TopDownActorsManager::onActorTransformed);
  actor->signalTargetQuery.addSlot(this, &TopDownActorsManager::onActorQueryTarget);
  signalActorCreated.dispatch(actor.get());
  return actor;
}

// Compares squares, which needs no square root: with radius 5 and an offset of 3 and 4, 25 >= 25
// holds and the point is inside.
bool TopDownActorsManager::pointIsInRadius(double x, double y, double radius, double px, double py) const {
  return circleHolds(x, y, radius, px, py);
}

std::vector<std::shared_ptr<TopDownActor>> TopDownActorsManager::getActors(
    const std::string& name, const std::optional<std::string>& subName) const {
  std::vector<std::shared_ptr<TopDownActor>> found;
  for (const std::shared_ptr<TopDownActor>& actor : m_actors) {
    if (actor->get_disposed() || actor->get_def()->name != name) continue;
    // An absent subName accepts all sub names, while an empty string accepts just actors whose
    // subName is empty.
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
  const database::ActorDef::ActorRefs* refs = seeker->eligibleTargets();
  if (refs == nullptr) return;
  // Only actors of an eligible kind can be found, so a seeker whose kinds
  // share one name needs only that name's actors (kept in list order).
  if (const std::string* name = commonName(*refs)) {
    const NameIndex* index = findIndex(*name);
    // A name without an entry has had no actor indexed under it, so found stays empty.
    if (index != nullptr) searchInto(seeker, radius, index->actors, *refs, found);
    return;
  }
  // Reached when the references carry different names, and also when there is no non-null
  // reference to take a name from.
  searchInto(seeker, radius, m_actors, *refs, found);
}

void TopDownActorsManager::searchInto(const TopDownActor* seeker, double radius,
                                      const std::vector<std::shared_ptr<TopDownActor>>& candidates,
                                      const database::ActorDef::ActorRefs& refs,
                                      std::vector<std::shared_ptr<TopDownActor>>& found) const {
  const SearchArea area = searchArea();
  if (area.empty) return;
  const double x = seeker->xGlobal;
  const double y = seeker->yGlobal;
  const std::size_t count = candidates.size();
  for (std::size_t i = 0; i < count && i < candidates.size(); ++i) {
    const std::shared_ptr<TopDownActor>& actor = candidates[i];
    if (actor->get_disposed()) continue;
    const double px = actor->xGlobal;
    const double py = actor->yGlobal;
    // The plain arithmetic comes first, so the kind and legality tests run just for actors that
    // are in range.
    if (!area.contains(px, py) || !circleHolds(x, y, radius, px, py)) continue;
    if (!TopDownActor::matchesAny(refs, *actor->get_def())) continue;
    if (!seeker->targetIsLegal(actor.get())) continue;
    found.push_back(actor);
  }
}

// The answer points into one of the references, so it is valid no longer than that reference and
// its name stay as they are. Null entries are skipped and do not count as a different name.
const std::string* TopDownActorsManager::commonName(const database::ActorDef::ActorRefs& refs) {
  const std::string* name = nullptr;
  for (const std::shared_ptr<database::ActorReference>& reference : refs) {
    if (!reference) continue;
    if (name == nullptr) {
      name = &reference->name;
    } else if (*name != reference->name) {
      return nullptr;
    }
  }
  return name;
}

// The pointer leads into m_nameIndex and must not be kept across indexActor, which may grow that
// vector and move its entries.
const TopDownActorsManager::NameIndex* TopDownActorsManager::findIndex(const std::string& name) const {
  for (const NameIndex& index : m_nameIndex) {
    if (index.name == name) return &index;
  }
  return nullptr;
}

void TopDownActorsManager::indexActor(const std::shared_ptr<TopDownActor>& actor) {
  const std::string& name = actor->get_def()->name;
  for (NameIndex& index : m_nameIndex) {
    if (index.name == name) {
      index.actors.push_back(actor);
      return;
    }
  }
  m_nameIndex.push_back({name, {actor}});
}

// The whole index is refilled in m_actors order, because appending just the changed actor to its
// new name would break the list order that searches rely on.
void TopDownActorsManager::onActorTransformed(Actor* /*actor*/) {
  // The actor may now carry another type name: sort the list again.
  for (NameIndex& index : m_nameIndex) index.actors.clear();
  for (const std::shared_ptr<TopDownActor>& listed : m_actors) indexActor(listed);
}

// Looks for the object itself and not for its name, so the entry is found whatever the actor's
// definition now says. An actor sits in one entry at most, so the first hit ends the walk.
void TopDownActorsManager::onActorDropped(TopDownActor& actor) {
  for (NameIndex& index : m_nameIndex) {
    for (auto it = index.actors.begin(); it != index.actors.end(); ++it) {
      if (it->get() == &actor) {
        index.actors.erase(it);
        return;
      }
    }
  }
}

// In targetSearchMode 1 the target is drawn at random from the actors found; in other modes it is
// the first one in list order. When nothing is found the actor keeps the target it has.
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
      // With 4 actors found, a draw of 0.6 gives floor(2.4) = 2, the third actor. The checks below
      // keep the index within 0 to 3 even for a draw of 1.
      const double draw = std::floor(database::RandomSource::next() * static_cast<double>(found.size()));
      index = draw > 0 ? static_cast<std::size_t>(draw) : 0;
      if (index >= found.size()) index = found.size() - 1;
    }
    chosen = found[index];
  }
  // Emptied before it is stored, so that the scratch list keeps no actor alive between queries;
  // chosen holds its own owner.
  found.clear();
  // A nested query may have stored its own list meanwhile, so the one with the larger capacity is
  // kept.
  if (found.capacity() > m_queryScratch.capacity()) found.swap(m_queryScratch);
  if (chosen) actor->setTarget(chosen);
}

void TopDownActorsManager::customDispose() {
  signalActorCreated.dispose();
  // The entries own their actors too, so clearing them lets go of those owners now and not when
  // the manager is destroyed.
  m_nameIndex.clear();
  ActorsManager<TopDownActor>::customDispose();
}

}  // namespace veltmark::actor::topdown
