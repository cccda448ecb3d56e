#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: it answers GET requests from a
// table of raw replies (status line, headers and body as they go on the
// wire) on a thread of its own, one connection at a time, and closes each
// connection after its reply. Unknown paths get 404. It stops when the
// object goes, or by itself after a minute. Given a drip, it sends every
// reply a byte at a time, that long apart: a server that never stalls long
// enough for a transfer timeout, yet never ends.
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
 public:
  explicit LoopbackHttpServer(std::map<std::string, std::string> replies,
                              std::chrono::milliseconds drip = std::chrono::milliseconds::zero());
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // "127.0.0.1:port"; empty when the server could not start.
  std::string HostAndPort() const;
  // The head (request line and headers) of every request so far.
  std::vector<std::string> RequestHeads() const;

  // A whole 200 reply with its Content-Length.
  static std::string Ok(const std::string& body);
  // A reply with the given status and headers, and the body as given.
  static std::string Raw(const std::string& status_line, const std::string& headers,
                         const std::string& body);

 private:
  void Serve();

  std::map<std::string, std::string> replies_;
  std::chrono::milliseconds drip_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex heads_lock_;
  std::vector<std::string> heads_;
  std::thread thread_;
};
