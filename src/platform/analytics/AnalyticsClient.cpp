/*
 * Turns usage events into form bodies and posts them one after another from a background thread. A
 * start chooses the endpoint, fills the shared State and launches sendLoop; each event is then
 * encoded on the caller's thread and pushed onto the queue that sendLoop empties. Stopping, or the
 * destruction of State at exit, pushes an exit message and joins the thread. The mutex guards the
 * texts and the thread handle, while the two atomic flags can be read without it.
 */
#include "platform/analytics/AnalyticsClient.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "platform/ThreadSafeQueue.h"
#include "platform/Trace.h"

namespace platform::analytics {

namespace {

constexpr const char* NOT_HTTP =
    "AnalyticsClient: only plain http:// endpoints are supported, sending nothing: ";
constexpr const char* SEND_FAILED = "AnalyticsClient: an event could not be sent to ";
constexpr int SOCKET_TIMEOUT_SECONDS = 3;

struct Endpoint {
  std::string host;
  std::string port = "80";
  std::string path = "/";
};

// "http://host[:port][/path]"; nothing for any other form.
std::optional<Endpoint> parseEndpoint(const std::string& url) {
  const std::string scheme = "http://";
  if (url.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
  const std::string rest = url.substr(scheme.size());
  const std::size_t slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  Endpoint endpoint;
  if (slash != std::string::npos) endpoint.path = rest.substr(slash);
  const std::size_t colon = authority.rfind(':');
  if (colon != std::string::npos) {
    endpoint.port = authority.substr(colon + 1);
    authority.resize(colon);
  }
  endpoint.host = authority;
  if (endpoint.host.empty() || endpoint.port.empty()) return std::nullopt;
  return endpoint;
}

// Percent-encodes byte by byte, so a space becomes "%20" and a two-byte UTF-8 "é" becomes
// "%C3%A9". The bytes are read as unsigned char because a negative value would index outside the
// hex table.
std::string urlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// One POST; true when the server answered with a 2xx status.
bool post(const Endpoint& endpoint, const std::string& body) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* addresses = nullptr;
  if (::getaddrinfo(endpoint.host.c_str(), endpoint.port.c_str(), &hints, &addresses) != 0) return false;
  int fd = -1;
  // Tries the resolved addresses in turn and leaves the loop with the first socket that connects.
  for (addrinfo* address = addresses; address != nullptr && fd < 0; address = address->ai_next) {
    fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
    if (fd < 0) continue;
    // Set before connect, since on Linux the send timeout limits the connection attempt too. stop
    // joins the sender, so an endless wait here would hang it as well.
    timeval timeout{SOCKET_TIMEOUT_SECONDS, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(fd, address->ai_addr, address->ai_addrlen) != 0) {
      ::close(fd);
      // Marks the attempt as failed, so that the loop goes on to the next address.
      fd = -1;
    }
  }
  ::freeaddrinfo(addresses);
  if (fd < 0) return false;
  const std::string request = "POST " + endpoint.path + " HTTP/1.1\r\nHost: " + endpoint.host +
                              "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  std::size_t sent = 0;
  // send may accept only part of the request, so the rest is offered again from the new offset.
  // MSG_NOSIGNAL turns a connection closed by the server into an error return; otherwise SIGPIPE
  // could end the process.
  while (sent < request.size()) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    sent += static_cast<std::size_t>(n);
  }
  // Only the start of the answer matters: in "HTTP/1.1 204" the first status digit is at index 9,
  // and the text up to the last digit is 12 characters long.
  char status[32] = {};
  const ssize_t got = ::recv(fd, status, sizeof status - 1, 0);
  ::close(fd);
  // "HTTP/1.1 2xx ..."
  return got >= 12 && status[9] == '2';
}

struct Message {
  bool exit = false;
  std::string body;
};

// The client's state; its destructor ends a sender that still runs at exit.
struct State {
  // Guards configuredEndpoint, sender and the four texts below. The sender thread never takes it,
  // which is what lets a stop join that thread while holding it.
  std::mutex mutex;
  std::optional<std::string> configuredEndpoint;
  ThreadSafeQueue<Message> queue;
  std::thread sender;
  std::atomic<bool> running{false};
  // Raised before the exit message is pushed, so that the sender discards the events queued ahead
  // of it instead of posting each one.
  std::atomic<bool> dropping{false};
  std::string accountId;
  std::string domain;
  std::string clientId;
  std::string language;

  ~State() { stopLocked(); }

  // AnalyticsClient::stop calls this with the mutex held. Without a started thread it does
  // nothing, so repeated stops are harmless.
  void stopLocked() {
    if (!sender.joinable()) return;
    dropping = true;
    queue.push(Message{true, {}});
    sender.join();
    // Events pushed behind the exit message are still queued here; they must not reach the sender
    // of a later start.
    while (queue.tryTake()) {
    }
    running = false;
    dropping = false;
  }
};

State& state() {
  static State instance;
  return instance;
}

// Works on its own copies of the endpoint and the address text, so it needs no lock on the shared
// state.
void sendLoop(Endpoint endpoint, std::string url) {
  State& s = state();
  bool reported = false;
  for (;;) {
    Message message = s.queue.take();
    if (message.exit) return;
    // Goes on taking messages rather than returning, so the exit message is consumed too and
    // cannot end the next sender.
    if (s.dropping) continue;
    if (!post(endpoint, message.body) && !reported) {
      // One line per run is enough to see that the service is unreachable.
      reported = true;
      platform::trace(SEND_FAILED + url);
    }
  }
}

// Builds a random identifier in the version 4 UUID layout, 36 characters long. The literal 4 is
// the version digit, and 0x8000 over 14 random bits makes the fourth group begin with 8, 9, a or
// b. start draws a new one for each sender it launches.
std::string newClientId() {
  std::random_device device;
  std::mt19937_64 generator(device());
  std::uniform_int_distribution<std::uint64_t> digits;
  const std::uint64_t a = digits(generator);
  const std::uint64_t b = digits(generator);
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
  return text;
}

}  // namespace

void AnalyticsClient::setEndpoint(const std::string& url) {
  std::lock_guard lock(state().mutex);
  // The empty text becomes no value, which lets start fall back to the environment variable.
  state().configuredEndpoint = url.empty() ? std::nullopt : std::optional<std::string>(url);
}

void AnalyticsClient::start(const std::string& accountId, const std::string& domain) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // A joinable thread is the mark of a started client; assigning over it would terminate the
  // program.
  if (s.sender.joinable()) return;
  std::string url;
  if (s.configuredEndpoint) {
    url = *s.configuredEndpoint;
  } else if (const char* variable = std::getenv(ENDPOINT_VARIABLE)) {
    url = variable;
  }
  if (url.empty()) return;
  const std::optional<Endpoint> endpoint = parseEndpoint(url);
  if (!endpoint) {
    platform::trace(NOT_HTTP + url);
    return;
  }
  // The texts are complete before running is raised, and event reads them under the same mutex.
  s.accountId = accountId;
  s.domain = domain;
  s.clientId = newClientId();
  s.language = systemLanguage();
  s.running = true;
  s.sender = std::thread(sendLoop, *endpoint, url);
}

void AnalyticsClient::event(const std::string& category, const std::string& action, const std::string& label,
                            std::optional<std::int32_t> value) {
  State& s = state();
  // A check without the lock keeps events cheap while no client runs.
  if (!s.running) return;
  if (s.queue.size() >= MAX_QUEUED) return;
  std::string body;
  {
    std::lock_guard lock(s.mutex);
    // Checked again under the lock, because a stop may have completed since the first check.
    if (!s.running) return;
    body = encodeEvent(s.accountId, s.clientId, s.domain, s.language, category, action, label, value);
  }
  s.queue.push(Message{false, std::move(body)});
}

bool AnalyticsClient::isRunning() { return state().running; }

void AnalyticsClient::stop() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.stopLocked();
}

std::string AnalyticsClient::systemLanguage() {
  std::string locale;
  // The first variable that is set and not empty decides, in the POSIX order of precedence.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  // "en_US.UTF-8" and "en-US" both give "en"; "C" and "POSIX" say nothing.
  const std::size_t end = locale.find_first_of("_.@-");
  // Without a separator the whole text is kept; "de_DE@euro" gives "de".
  std::string language = locale.substr(0, end);
  if (language.empty() || language == "C" || language == "POSIX") return "en";
  return language;
}

std::string AnalyticsClient::encodeEvent(const std::string& accountId, const std::string& clientId,
                                         const std::string& domain, const std::string& language,
                                         const std::string& category, const std::string& action,
                                         const std::string& label, std::optional<std::int32_t> value) {
  // Each text is encoded, so a label "a&b" travels as "el=a%26b" and cannot start a new field.
  std::string body = "v=1&tid=" + urlEncode(accountId) + "&cid=" + urlEncode(clientId) +
                     "&t=event&dh=" + urlEncode(domain) + "&ul=" + urlEncode(language) +
                     "&ec=" + urlEncode(category) + "&ea=" + urlEncode(action) + "&el=" + urlEncode(label);
  // Tests for presence, not for zero: a value of 0 is sent as "&ev=0".
  if (value) body += "&ev=" + std::to_string(*value);
  return body;
}

}  // namespace platform::analytics
