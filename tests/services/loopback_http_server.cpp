/*
 * Accepts connections on a loopback port and answers them from a fixed table. The constructor
 * binds and listens before it starts the thread, so a client can connect as soon as it returns.
 * Serve then takes one connection at a time: it reads the head, records it, looks up the path,
 * sends the reply and closes. The owner and the thread share the stop flag and the list of heads,
 * which a mutex guards. The destructor sets the flag and joins the thread before it closes the
 * listener.
 */
#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

// Checked between connections, so one that is being served is not cut off by it.
constexpr auto kLifetime = std::chrono::seconds(60);
// An idle server sees the stop flag within this time, which bounds the wait in the destructor.
constexpr int kPollMs = 50;
// This is the wait for each read, not for the whole head.
constexpr int kRequestWaitMs = 5000;

// The head of a request read from the socket; "" when none arrived.
std::string ReadRequestHead(int socket) {
  std::string request;
  char buffer[2048];
  // The blank line may be split over two reads, so the whole text is searched each time. Without
  // one the reading ends at 64 KiB. Bytes of a body that came in the same read stay in the result.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd p{socket, POLLIN, 0};
    if (::poll(&p, 1, kRequestWaitMs) <= 0) return "";
    const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) return "";
    request.append(buffer, static_cast<std::size_t>(got));
  }
  return request;
}

// The path of a GET request; "" for anything else.
std::string RequestPath(const std::string& head) {
  if (!head.starts_with("GET ")) return "";
  // For "GET /a HTTP/1.1" the next space is at 6, so two characters from 4 give "/a". A query
  // stays part of the path.
  const std::size_t end = head.find(' ', 4);
  return end == std::string::npos ? "" : head.substr(4, end - 4);
}

void SendAll(int socket, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // Without MSG_NOSIGNAL a client that has gone would raise SIGPIPE and end the whole test
    // program. A send may also take just a part, hence the loop.
    const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::map<std::string, std::string> replies, std::chrono::milliseconds drip)
    : replies_(std::move(replies)), drip_(drip) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one; getsockname below reads back which.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(listener_);
    // HostAndPort and the destructor take -1 as a server that never started.
    listener_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop_ = true;
  // The thread still polls the listener until it ends, so the listener is closed after the join.
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
}

std::string LoopbackHttpServer::HostAndPort() const {
  return listener_ < 0 ? "" : "127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> LoopbackHttpServer::RequestHeads() const {
  const std::lock_guard<std::mutex> hold(heads_lock_);
  return heads_;
}

std::string LoopbackHttpServer::Ok(const std::string& body) {
  return Raw("HTTP/1.1 200 OK", "Content-Length: " + std::to_string(body.size()) + "\r\n", body);
}

std::string LoopbackHttpServer::Raw(const std::string& status_line, const std::string& headers,
                                    const std::string& body) {
  // The headers must each end in their own line break, or the Connection line would run into the
  // last of them.
  return status_line + "\r\n" + headers + "Connection: close\r\n\r\n" + body;
}

void LoopbackHttpServer::Serve() {
  const auto end = std::chrono::steady_clock::now() + kLifetime;
  while (!stop_ && std::chrono::steady_clock::now() < end) {
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    const std::string head = ReadRequestHead(client);
    {
      const std::lock_guard<std::mutex> hold(heads_lock_);
      // Recorded before the reply goes out, so a client that has its reply finds its request in
      // RequestHeads. A head that never came is recorded as "".
      heads_.push_back(head);
    }
    const auto found = replies_.find(RequestPath(head));
    const std::string reply = found != replies_.end()
                                  ? found->second
                                  : Raw("HTTP/1.1 404 Not Found", "Content-Length: 9\r\n", "not found");
    if (drip_.count() == 0) {
      SendAll(client, reply);
    } else {
      // Until the client gives up (the send fails) or the server goes.
      for (std::size_t at = 0; at < reply.size() && !stop_; ++at) {
        if (::send(client, reply.data() + at, 1, MSG_NOSIGNAL) != 1) break;
        std::this_thread::sleep_for(drip_);
      }
    }
    ::shutdown(client, SHUT_WR);
    // Let the client read everything before the socket goes.
    char drain[256];
    pollfd c{client, POLLIN, 0};
    // Closing with unread input can make the system reset the connection and lose the end of the
    // reply. The loop ends when the client closes or stays silent for 200 ms.
    while (::poll(&c, 1, 200) > 0 && ::recv(client, drain, sizeof drain, 0) > 0) {
    }
    ::close(client);
  }
}
