#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::analytics {

// The usage-event client. Events go through a queue to one sender thread that
// posts each one as a plain HTTP request (measurement-protocol form fields)
// to the configured endpoint; start and event never block the caller and
// ignore every failure. Without an endpoint, which is the default, nothing is
// sent and no thread runs.
class AnalyticsClient {
 public:
  // The environment variable that names the endpoint ("http://host[:port]/path").
  static constexpr const char* ENDPOINT_VARIABLE = "VELTMARK_ANALYTICS_ENDPOINT";
  // Events waiting beyond this many are dropped rather than held.
  static constexpr std::size_t MAX_QUEUED = 1000;

  AnalyticsClient() = delete;

  // The endpoint from the configuration; it takes precedence over the
  // environment variable, and the empty text withdraws it. Takes effect at
  // start.
  static void setEndpoint(const std::string& url);

  // Starts the client for an account and the application's domain; a second
  // start while running does nothing.
  static void start(const std::string& accountId, const std::string& domain);
  // Queues one event; dropped when the client does not run.
  static void event(const std::string& category, const std::string& action, const std::string& label,
                    std::optional<std::int32_t> value = std::nullopt);

  // Observation point for the sender's tests.
  // Whether a sender runs (started with an endpoint).
  static bool isRunning();
  // Ends the sender, dropping what is still queued, and forgets the start
  // (tests; process exit does the same).
  static void stop();

  // The user's language code from the system locale ("en" for "en_US.UTF-8");
  // "en" when the locale says nothing.
  static std::string systemLanguage();

  // The form body of one event (also what the tests read at the server).
  static std::string encodeEvent(const std::string& accountId, const std::string& clientId,
                                 const std::string& domain, const std::string& language,
                                 const std::string& category, const std::string& action,
                                 const std::string& label, std::optional<std::int32_t> value);
};

}  // namespace platform::analytics
