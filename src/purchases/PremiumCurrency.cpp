/*
 * Keeps one balance and changes it by sums formed in 64 bits and then narrowed to 32, so neither
 * adding nor subtracting wraps around.
 */
#include "purchases/PremiumCurrency.h"

#include "veltmark/core/MapValue.h"

namespace purchases {

namespace {

std::int32_t saturatedSum(std::int32_t a, std::int64_t b) {
  return veltmark::core::mapvalue::toInt32(static_cast<double>(static_cast<std::int64_t>(a) + b));
}

}  // namespace

std::int32_t PremiumCurrency::addSkulls(std::int32_t n) {
  m_skulls = saturatedSum(m_skulls, n);
  return n;
}

void PremiumCurrency::subSkulls(std::int32_t n) {
  // Widened before the negation, because the lowest 32-bit value has no positive counterpart.
  m_skulls = saturatedSum(m_skulls, -static_cast<std::int64_t>(n));
}

nlohmann::json PremiumCurrency::serializeMap() const { return nlohmann::json{{KEY_SKULLS, m_skulls}}; }

void PremiumCurrency::deserializeMap(const nlohmann::json& map) {
  if (const auto skulls = veltmark::core::mapvalue::int32(map, KEY_SKULLS)) m_skulls = *skulls;
}

}  // namespace purchases
