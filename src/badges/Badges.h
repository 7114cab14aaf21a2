#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "badges/Badge.h"
#include "badges/BadgeMetricIds.h"
#include "badges/BadgeTable.h"
#include "veltmark/core/IVltMapSerializable.h"
#include "veltmark/metrics/Metric.h"
#include "veltmark/metrics/UnlockCondition.h"
#include "veltmark/signal/VltSignal.h"

namespace badges {

// The player's achievements: 116 metrics, counters of what the player has
// done over all missions that never decrease, and 55 badges, each unlocked
// once by a condition over metrics. Feeders change a metric through
// getMetric and the metric's set_value; the conditions react by themselves.
// Every unlock is announced on signalBadgeUnlocked and, while Steam is
// active, set as the achievement named by the badge id. Badges pays no
// prize itself.
class Badges : public veltmark::core::IVltMapSerializable {
 public:
  using SignalBadgeUnlocked = veltmark::signal::VltSignal2<std::shared_ptr<Badge>, std::string>;
  using SignalMetricUpdated = veltmark::signal::VltSignal2<veltmark::metrics::Metric*, std::string>;

  // Experience prizes of the badges.
  static constexpr std::int32_t PRIZE_0 = 0;
  static constexpr std::int32_t PRIZE_1 = 100;
  static constexpr std::int32_t PRIZE_2 = 250;
  static constexpr std::int32_t PRIZE_3 = 1000;
  static constexpr std::int32_t PRIZE_4 = 2500;
  static constexpr std::int32_t PRIZE_5 = 5000;
  static constexpr std::int32_t PRIZE_6 = 10000;
  static constexpr std::int32_t PRIZE_7 = 20000;
  static constexpr std::int32_t PRIZE_8 = 50000;
  static constexpr std::int32_t PRIZE_9 = 50000;

#define VELTMARK_DECLARE_BADGE_ID(ID, ...) static constexpr std::string_view ID = #ID;
  VELTMARK_BADGE_METRICS_BEFORE_RATINGS(VELTMARK_DECLARE_BADGE_ID)
  VELTMARK_BADGE_METRICS_AFTER_RATINGS(VELTMARK_DECLARE_BADGE_ID)
  VELTMARK_BADGE_TABLE(VELTMARK_DECLARE_BADGE_ID)
#undef VELTMARK_DECLARE_BADGE_ID
  // The ratings of level n are these prefixes followed by n (1 to 24).
  static constexpr std::string_view METRIC_MISSION_RATING_DAY_BASENAME = "METRIC_MISSION_RATING_DAY_";
  static constexpr std::string_view METRIC_MISSION_RATING_NIGHT_BASENAME = "METRIC_MISSION_RATING_NIGHT_";

  // Every metric id in saving order.
  static const std::vector<std::string> METRICS_IDS;
  // The listed badges in display order; the two hidden ones are not in it.
  static const std::vector<std::string> BADGES_IDS;

  Badges();
  ~Badges() override;
  Badges(const Badges&) = delete;
  Badges& operator=(const Badges&) = delete;

  // Fresh metrics and badges. The two signals keep their listeners.
  void reset();
  void createMetrics();
  void createBadges();
  // Sets the badge's id, stores it under id (replacing any badge there) and
  // listens to its unlock.
  void addBadge(const std::string& id, const std::shared_ptr<Badge>& badge);

  std::shared_ptr<Badge> getBadge(std::string_view id) const;
  // The listed badge at index of the display order; null outside it.
  std::shared_ptr<Badge> getBadgeByIndex(std::int32_t index) const;
  std::shared_ptr<veltmark::metrics::Metric> getMetric(std::string_view id) const;
  // The number of listed badges.
  std::int32_t get_count() const;
  // The listed badges that are unlocked; the hidden ones never count.
  std::int32_t calcCompleteBadges() const;

  void onUpdateMetric(veltmark::metrics::Metric* metric, std::string key);
  void onBadgeUnlocked(veltmark::metrics::UnlockCondition* condition);

  // Every metric's value under its id, zeros included; unlock states are
  // not saved, they follow from the metrics on reading.
  nlohmann::json serializeMap() const override;
  // Offers each stored metric value to its metric, so values only rise and
  // every badge whose condition holds unlocks again. A stored value that is
  // no number (or NaN) reads as 0.
  void deserializeMap(const nlohmann::json& map) override;

  // Debug: unlocks the listed badge at index without touching any metric.
  void __openBadge(std::int32_t index);

  // The experience prize of a listed badge; 0 for any other id.
  static std::int32_t getBadgeXp(std::string_view id);
  // The 1-based place of id in the display order; -1 when not listed.
  static std::int32_t getBadgeIconNum(std::string_view id);
  // Progress in percent: 100 once unlocked; otherwise the metric's share of
  // its threshold, the best of an Or badge's metrics against the threshold,
  // or the share of an And badge's parts already met.
  static double getBadgePercent(const Badge& badge);

  SignalBadgeUnlocked signalBadgeUnlocked;
  SignalMetricUpdated signalMetricUpdated;

 private:
  struct BadgeRow;
  // The badge table in creation order.
  static const std::vector<BadgeRow>& badgeRows();

  void disconnect();

  std::map<std::string, std::shared_ptr<veltmark::metrics::Metric>, std::less<>> m_metrics;
  std::map<std::string, std::shared_ptr<Badge>, std::less<>> m_badges;
};

}  // namespace badges
