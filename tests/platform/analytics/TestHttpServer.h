/*
 * Gives tests a real HTTP endpoint on the loopback interface, so that they can inspect what a
 * client sent. The constructor listens and starts a thread, in which run() accepts one connection
 * at a time and serve() reads the request, answers it and stores it. The test's own thread gets
 * copies of the stored texts through waitForBodies() and requests(), with one mutex guarding both
 * lists.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A one-thread HTTP server on 127.0.0.1 that records the body of every
// request and answers 200. It stops by itself after `lifetime`, and at the
// latest when destroyed.
class TestHttpServer {
 public:
  explicit TestHttpServer(std::chrono::milliseconds lifetime = std::chrono::seconds(10)) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one.
    address.sin_port = 0;
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listener, 16);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_deadline = std::chrono::steady_clock::now() + lifetime;
    // Started last, since run() reads the listener and the deadline without a lock.
    m_thread = std::thread([this] { run(); });
  }

  ~TestHttpServer() {
    m_stop = true;
    // Joined before the close, so that run() never polls a closed descriptor.
    m_thread.join();
    ::close(m_listener);
  }

  std::string url(const std::string& path = "/collect") const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }

  // Waits until count requests arrived (or the timeout passed) and answers
  // the bodies received so far.
  std::vector<std::string> waitForBodies(std::size_t count,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::unique_lock lock(m_mutex);
    m_arrived.wait_for(lock, timeout, [&] { return m_bodies.size() >= count; });
    return m_bodies;
  }

  std::vector<std::string> requests() {
    std::lock_guard lock(m_mutex);
    return m_requests;
  }

 private:
  void run() {
    while (!m_stop && std::chrono::steady_clock::now() < m_deadline) {
      pollfd listener{m_listener, POLLIN, 0};
      // The 20 ms limit makes the loop look at the stop flag and the deadline even when no client
      // comes.
      if (::poll(&listener, 1, 20) <= 0) continue;
      const int client = ::accept(m_listener, nullptr, nullptr);
      if (client < 0) continue;
      serve(client);
      ::close(client);
    }
  }

  void serve(int client) {
    std::string request;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < giveUp) {
      pollfd in{client, POLLIN, 0};
      if (::poll(&in, 1, 20) <= 0) continue;
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
      if (headerEnd == std::string::npos) {
        // Searched in all the text so far, because the separator can be split between two reads.
        headerEnd = request.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
          const std::size_t field = request.find("Content-Length: ");
          if (field != std::string::npos && field < headerEnd) {
            // 16 is the length of "Content-Length: "; stoul stops at the line end.
            contentLength = std::stoul(request.substr(field + 16));
          }
        }
      }
      // With the header end at 100 and a length of 30, the request is complete at 134 bytes, the
      // separator taking 4.
      if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + contentLength) break;
    }
    // Sent before the request is stored, so a client may have its answer before waitForBodies()
    // counts the body.
    const char* answer = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(client, answer, std::char_traits<char>::length(answer), MSG_NOSIGNAL);
    std::lock_guard lock(m_mutex);
    m_requests.push_back(request);
    // A request cut off before its header end still adds an empty body, so both lists keep
    // matching indices.
    m_bodies.push_back(headerEnd == std::string::npos ? std::string() : request.substr(headerEnd + 4));
    m_arrived.notify_all();
  }

  int m_listener = -1;
  int m_port = 0;
  std::chrono::steady_clock::time_point m_deadline;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_arrived;
  std::vector<std::string> m_bodies;
  std::vector<std::string> m_requests;
};

}  // namespace testsupport
