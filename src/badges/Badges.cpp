/*
 * Turns the badge table into live objects and keeps them wired together. Each row becomes one
 * condition per metric, joined by And or Or where the row asks for it, and wrapped in an unlock
 * condition owned by a badge. A metric that changes drives its conditions, and an unlock comes
 * back through onBadgeUnlocked to the listeners and to Steam. Metrics must exist before badges,
 * because conditions take their metric pointers when they are built; reset keeps that order. Only
 * metric values are saved, so loading them is what unlocks badges again.
 */
#include "badges/Badges.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/steam/Steam.h"
#include "text/ITextRes.h"
#include "text/TextRes.h"
#include "veltmark/core/MapValue.h"
#include "veltmark/math/ComparisionOperator.h"
#include "veltmark/math/LogicalOperator.h"
#include "veltmark/metrics/LogicalCondition.h"
#include "veltmark/metrics/MetricCondition.h"
#include "veltmark/metrics/UpdateMode.h"

namespace badges {

using veltmark::metrics::ICondition;
using veltmark::metrics::LogicalCondition;
using veltmark::metrics::Metric;
using veltmark::metrics::MetricCondition;
using veltmark::metrics::UnlockCondition;

namespace {

constexpr std::int32_t RATING_LEVELS = 24;

using TextGetter = const std::string& (text::ITextRes::*)() const;

// ONE uses just the first metric of the row; AND and OR join all of them.
enum class Join { ONE, AND, OR };
enum class Comparison { GE, EQ };

// A metric of a badge row: an id, or a rating prefix with its level number.
struct MetricRef {
  // Implicit, so that the rows name plain metrics by their id constants.
  MetricRef(std::string_view metricId) : id(metricId) {}  // NOLINT(google-explicit-constructor)
  // Levels start at 1, because level 0 marks a plain id that gets no number.
  MetricRef(std::string_view basename, std::int32_t ratingLevel) : id(basename), level(ratingLevel) {}

  // The day prefix with level 7 gives "METRIC_MISSION_RATING_DAY_7", built the same way as in
  // buildMetricIds, so getMetric finds it.
  std::string fullId() const { return level > 0 ? std::string(id) + std::to_string(level) : std::string(id); }

  // A view owns no text, so it must point at something that outlives the static rows, as the
  // class's string constants do.
  std::string_view id;
  std::int32_t level = 0;
};

}  // namespace

struct Badges::BadgeRow {
  std::string_view id;
  // A null getter makes createBadges ask TextRes for the hidden text by badge id.
  TextGetter nameText;
  TextGetter descriptionText;
  std::int32_t prize;
  // Above 0 the badge is listed and this is its sort key; otherwise it is hidden.
  std::int32_t icon;
  Join join;
  Comparison comparison;
  // One threshold serves every metric of the row.
  double threshold;
  std::vector<MetricRef> metrics;
};

// Built in member scope, so that the rows name the metric, badge and prize
// constants of the class as they are.
const std::vector<Badges::BadgeRow>& Badges::badgeRows() {
// Fills two fields from one macro argument; the comma appears only after the row's arguments have
// been separated, so it does not shift them.
#define TEXTS(n) &text::ITextRes::BADGE_NAME_##n, &text::ITextRes::BADGE_DSCR_##n
#define HIDDEN nullptr, nullptr
#define DAY(n) MetricRef(METRIC_MISSION_RATING_DAY_BASENAME, n)
#define NIGHT(n) MetricRef(METRIC_MISSION_RATING_NIGHT_BASENAME, n)
// Initialises by position, so its order must follow the fields of BadgeRow; the trailing arguments
// become the metrics list.
#define VELTMARK_BADGE_ROW(ID, TEXT_IDS, PRIZE, ICON, JOIN, CMP, THRESHOLD, ...) \
  BadgeRow{ID, TEXT_IDS, PRIZE, ICON, Join::JOIN, Comparison::CMP, THRESHOLD, {__VA_ARGS__}},
  // A local static is built on first call, so BADGES_IDS can use it during static initialisation.
  static const std::vector<BadgeRow> rows = {VELTMARK_BADGE_TABLE(VELTMARK_BADGE_ROW)};
#undef VELTMARK_BADGE_ROW
#undef NIGHT
#undef DAY
#undef HIDDEN
#undef TEXTS
  return rows;
}

namespace {

std::vector<std::string> buildMetricIds() {
  std::vector<std::string> ids;
#define VELTMARK_METRIC_ID(ID) ids.emplace_back(#ID);
  VELTMARK_BADGE_METRICS_BEFORE_RATINGS(VELTMARK_METRIC_ID)
  for (std::int32_t level = 1; level <= RATING_LEVELS; ++level)
    ids.push_back(std::string(Badges::METRIC_MISSION_RATING_DAY_BASENAME) + std::to_string(level));
  for (std::int32_t level = 1; level <= RATING_LEVELS; ++level)
    ids.push_back(std::string(Badges::METRIC_MISSION_RATING_NIGHT_BASENAME) + std::to_string(level));
  VELTMARK_BADGE_METRICS_AFTER_RATINGS(VELTMARK_METRIC_ID)
#undef VELTMARK_METRIC_ID
  return ids;
}

}  // namespace

// Filled during static initialisation and read by the constructor, so a Badges object must not be
// created before that, for instance as a global in another source file.
const std::vector<std::string> Badges::METRICS_IDS = buildMetricIds();
const std::vector<std::string> Badges::BADGES_IDS = [] {
  std::vector<const BadgeRow*> listed;
  for (const BadgeRow& row : badgeRows())
    if (row.icon > 0) listed.push_back(&row);
  // Icons 3, 0 and 1 would give the badge with icon 1, then the one with 3. Equal icons would have
  // no defined order, so they need to be distinct.
  std::sort(listed.begin(), listed.end(),
            [](const BadgeRow* a, const BadgeRow* b) { return a->icon < b->icon; });
  std::vector<std::string> ids;
  ids.reserve(listed.size());
  for (const BadgeRow* row : listed) ids.emplace_back(row->id);
  return ids;
}();

Badges::Badges() { reset(); }

// Metrics and badges are shared and may outlive this object, so its slots must come off them.
Badges::~Badges() { disconnect(); }

void Badges::disconnect() {
  for (const auto& [key, metric] : m_metrics) metric->signalUpdated.removeSlot(this, &Badges::onUpdateMetric);
  for (const auto& [key, badge] : m_badges) {
    if (badge->condition) badge->condition->signalUnlocked.removeSlot(this, &Badges::onBadgeUnlocked);
  }
}

// Old objects are disconnected while the maps still reach them. The unlock slots need no step
// here, as addBadge connects them.
void Badges::reset() {
  disconnect();
  createMetrics();
  createBadges();
  for (const auto& [key, metric] : m_metrics) metric->signalUpdated.addSlot(this, &Badges::onUpdateMetric);
}

void Badges::createMetrics() {
  m_metrics.clear();
  // MAX mode keeps the largest value offered, which is why the counters never fall.
  for (const std::string& id : METRICS_IDS)
    m_metrics.emplace(id, veltmark::core::create<Metric>(id, veltmark::metrics::UpdateMode::get_MAX()));
}

// Conditions bind to the metrics present now, so replacing the metrics later requires building the
// badges again. Texts are copied into each badge here.
void Badges::createBadges() {
  m_badges.clear();
  const text::ITextRes& texts = text::TextRes::instance();
  for (const BadgeRow& row : badgeRows()) {
    const auto* comparison = row.comparison == Comparison::EQ
                                 ? veltmark::math::ComparisionOperator::get_EQUAL()
                                 : veltmark::math::ComparisionOperator::get_GREATER_OR_EQUAL();
    std::vector<std::shared_ptr<ICondition>> parts;
    parts.reserve(row.metrics.size());
    for (const MetricRef& ref : row.metrics)
      parts.push_back(
          veltmark::core::create<MetricCondition>(getMetric(ref.fullId()), comparison, row.threshold));
    std::shared_ptr<ICondition> inner;
    if (row.join == Join::ONE) {
      // A ONE row needs at least one metric, as front() on an empty list is undefined.
      inner = parts.front();
    } else {
      const auto* join = row.join == Join::AND ? veltmark::math::LogicalOperator::get_AND()
                                               : veltmark::math::LogicalOperator::get_OR();
      inner = veltmark::core::create<LogicalCondition>(join, parts);
    }
    const std::string id(row.id);
    std::string name = row.nameText ? (texts.*row.nameText)() : text::TextRes::getHiddenBadgeName(id);
    std::string description =
        row.descriptionText ? (texts.*row.descriptionText)() : text::TextRes::getHiddenBadgeDescription(id);
    addBadge(id, std::make_shared<Badge>(std::move(name), veltmark::core::create<UnlockCondition>(inner),
                                         std::move(description)));
  }
}

void Badges::addBadge(const std::string& id, const std::shared_ptr<Badge>& badge) {
  if (!badge) return;
  badge->id = id;
  const auto previous = m_badges.find(id);
  // A replaced badge may still be held elsewhere, and its unlock must no longer arrive here.
  // Adding the same badge again also ends with one slot, not two.
  if (previous != m_badges.end() && previous->second->condition)
    previous->second->condition->signalUnlocked.removeSlot(this, &Badges::onBadgeUnlocked);
  m_badges[id] = badge;
  if (badge->condition) badge->condition->signalUnlocked.addSlot(this, &Badges::onBadgeUnlocked);
}

std::shared_ptr<Badge> Badges::getBadge(std::string_view id) const {
  const auto it = m_badges.find(id);
  return it == m_badges.end() ? nullptr : it->second;
}

std::shared_ptr<Badge> Badges::getBadgeByIndex(std::int32_t index) const {
  // The index counts from 0, whereas getBadgeIconNum counts from 1.
  if (index < 0 || index >= get_count()) return nullptr;
  return getBadge(BADGES_IDS[static_cast<std::size_t>(index)]);
}

std::shared_ptr<Metric> Badges::getMetric(std::string_view id) const {
  const auto it = m_metrics.find(id);
  return it == m_metrics.end() ? nullptr : it->second;
}

std::int32_t Badges::get_count() const { return static_cast<std::int32_t>(BADGES_IDS.size()); }

std::int32_t Badges::calcCompleteBadges() const {
  std::int32_t complete = 0;
  for (const std::string& id : BADGES_IDS) {
    const std::shared_ptr<Badge> badge = getBadge(id);
    if (badge && badge->condition && badge->condition->fulfilled) ++complete;
  }
  return complete;
}

void Badges::onUpdateMetric(Metric* metric, std::string key) { signalMetricUpdated.dispatch(metric, key); }

void Badges::onBadgeUnlocked(UnlockCondition* condition) {
  // The signal carries only the condition, so the badge is found by pointer identity. Holding a
  // shared copy keeps it alive for the Steam call even if a listener resets the badges.
  std::shared_ptr<Badge> found;
  std::string foundKey;
  for (const auto& [key, badge] : m_badges) {
    if (badge->condition.get() == condition) {
      found = badge;
      foundKey = key;
      break;
    }
  }
  if (!found) return;
  signalBadgeUnlocked.dispatch(found, foundKey);
  if (platform::steam::Steam::isActive()) platform::steam::Steam::setAchievement(found->id);
}

nlohmann::json Badges::serializeMap() const {
  nlohmann::json map = nlohmann::json::object();
  for (const std::string& id : METRICS_IDS) {
    const std::shared_ptr<Metric> metric = getMetric(id);
    map[id] = metric ? metric->get_value() : 0.0;
  }
  return map;
}

void Badges::deserializeMap(const nlohmann::json& map) {
  for (const std::string& id : METRICS_IDS) {
    // A missing key leaves the metric as it is, so a load merges into present progress; call reset
    // first to start from the stored values alone.
    if (veltmark::core::mapvalue::find(map, id) == nullptr) continue;
    const std::shared_ptr<Metric> metric = getMetric(id);
    // Badges can unlock during this loop, when later metrics are not yet loaded.
    if (metric) metric->set_value(veltmark::core::mapvalue::number(map, id).value_or(0.0));
  }
}

void Badges::__openBadge(std::int32_t index) {
  const std::shared_ptr<Badge> badge = getBadgeByIndex(index);
  // Since unlock states are not saved, this one is lost on reload unless the metrics meet the
  // condition.
  if (badge && badge->condition) badge->condition->unlock();
}

std::int32_t Badges::getBadgeXp(std::string_view id) {
  for (const BadgeRow& row : badgeRows())
    if (row.icon > 0 && row.id == id) return row.prize;
  return PRIZE_0;
}

std::int32_t Badges::getBadgeIconNum(std::string_view id) {
  const auto it = std::find(BADGES_IDS.begin(), BADGES_IDS.end(), id);
  return it == BADGES_IDS.end() ? -1 : static_cast<std::int32_t>(it - BADGES_IDS.begin()) + 1;
}

double Badges::getBadgePercent(const Badge& badge) {
  if (!badge.condition) return 0.0;
  // Comes first, so a badge opened by __openBadge shows 100 whatever its metrics say.
  if (badge.condition->fulfilled) return 100.0;
  double current = 0.0;
  double target = 0.0;
  const ICondition* inner = badge.condition->condition.get();
  if (const auto* single = dynamic_cast<const MetricCondition*>(inner)) {
    current = single->metric ? single->metric->get_value() : 0.0;
    target = single->constant;
  } else if (const auto* logical = dynamic_cast<const LogicalCondition*>(inner)) {
    if (logical->logicalOperator == veltmark::math::LogicalOperator::get_OR()) {
      for (const std::shared_ptr<ICondition>& operand : logical->operands) {
        const auto* part = dynamic_cast<const MetricCondition*>(operand.get());
        if (part == nullptr) continue;
        const double value = part->metric ? part->metric->get_value() : 0.0;
        // With values 3 and 7 against 10, the best is 7 and the result 70. A NaN is taken and then
        // stays, as no comparison with it is true.
        if (std::isnan(value) || value > current) current = value;
        target = part->constant;
      }
    } else {
      for (const std::shared_ptr<ICondition>& operand : logical->operands)
        if (operand->fulfilled) current += 1.0;
      target = static_cast<double>(logical->operands.size());
    }
  }
  return current / target * 100.0;
}

}  // namespace badges
