#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "veltmark/core/IVltMapSerializable.h"

namespace purchases {

// The profile's skull wallet. It enforces no limit of its own: every caller
// that spends skulls compares the balance with the price first.
class PremiumCurrency : public veltmark::core::IVltMapSerializable {
 public:
  static constexpr const char* KEY_SKULLS = "skulls";

  PremiumCurrency() = default;

  // Adds n (which may be negative) and answers n. The balance saturates at
  // the ends of the 32-bit range instead of overflowing.
  std::int32_t addSkulls(std::int32_t n);
  void subSkulls(std::int32_t n);
  std::int32_t getSkulls() const { return m_skulls; }

  // {"skulls": balance}
  nlohmann::json serializeMap() const override;
  // Takes "skulls" when it holds a number; otherwise the wallet is unchanged.
  void deserializeMap(const nlohmann::json& map) override;

 private:
  std::int32_t m_skulls = 0;
};

}  // namespace purchases
