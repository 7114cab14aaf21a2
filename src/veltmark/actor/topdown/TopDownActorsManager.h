#pragma once

#include <limits>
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

  // The closed rectangle outside which a search finds nothing; unbounded
  // here, narrowed by a derived manager.
  struct SearchArea {
    double minX = -std::numeric_limits<double>::infinity();
    double maxX = std::numeric_limits<double>::infinity();
    double minY = -std::numeric_limits<double>::infinity();
    double maxY = std::numeric_limits<double>::infinity();
    bool empty = false;

    bool contains(double px, double py) const {
      return !empty && px >= minX && px <= maxX && py >= minY && py <= maxY;
    }
  };

  // The boundary counts as inside. The searches test searchArea and the
  // circle directly; an override keeps to the same rule.
  virtual bool pointIsInRadius(double x, double y, double radius, double px, double py) const;
  virtual SearchArea searchArea() const { return {}; }
  static bool circleHolds(double x, double y, double radius, double px, double py) {
    return radius * radius >= (py - y) * (py - y) + (px - x) * (px - x);
  }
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

  signal::VltSignal1<TopDownActor*> signalActorCreated;

 protected:
  void customDispose() override;
  void onActorDropped(TopDownActor& actor) override;

 private:
  // The listed actors of one type name, in list order. A search whose
  // eligible kinds share one name walks these instead of every actor.
  struct NameIndex {
    std::string name;
    std::vector<std::shared_ptr<TopDownActor>> actors;
  };

  void onActorTransformed(Actor* actor);
  void indexActor(const std::shared_ptr<TopDownActor>& actor);
  const NameIndex* findIndex(const std::string& name) const;
  // The one type name the references share, or null.
  static const std::string* commonName(const database::ActorDef::ActorRefs& refs);
  void searchInto(const TopDownActor* seeker, double radius,
                  const std::vector<std::shared_ptr<TopDownActor>>& candidates,
                  const database::ActorDef::ActorRefs& refs,
                  std::vector<std::shared_ptr<TopDownActor>>& found) const;

  std::vector<std::shared_ptr<TopDownActor>> m_queryScratch;
  // Every listed actor, by the name of its type; holds only actors the list
  // holds, so it keeps none alive longer. Rebuilt when an actor changes type.
  std::vector<NameIndex> m_nameIndex;
};

}  // namespace veltmark::actor::topdown
