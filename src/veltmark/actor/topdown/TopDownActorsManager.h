#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltmark/actor/ActorsManager.h"
#include "veltmark/actor/topdown/TopDownActor.h"

namespace veltmark::actor::topdown {

// The actors manager of moving actors: announces every new actor, finds
// actors in a radius that a seeker may target, and answers target queries.
class TopDownActorsManager : public ActorsManager<TopDownActor> {
 public:
  TopDownActorsManager();

  // Null, with nothing wired or announced, for a type the database lacks.
  std::shared_ptr<Actor> createActor(const std::string& name, const std::string& subName) override;

  // The boundary counts as inside.
  virtual bool pointIsInRadius(double x, double y, double radius, double px, double py) const;
  std::vector<std::shared_ptr<TopDownActor>> getActors(
      const std::string& name, const std::optional<std::string>& subName = std::nullopt) const;
  // In creation order: not disposed, in range, eligible and legal for the seeker.
  std::vector<std::shared_ptr<TopDownActor>> getActorsInRadius(const TopDownActor* seeker,
                                                               double radius) const;
  // The same search into the caller's list (cleared first), so that a search
  // made every step can reuse its storage.
  void getActorsInRadius(const TopDownActor* seeker, double radius,
                         std::vector<std::shared_ptr<TopDownActor>>& found) const;
  void onActorQueryTarget(TopDownActor* actor);

  std::unique_ptr<signal::VltSignal1<TopDownActor*>> signalActorCreated;

 protected:
  void customDispose() override;

 private:
  std::vector<std::shared_ptr<TopDownActor>> m_queryScratch;
};

}  // namespace veltmark::actor::topdown
