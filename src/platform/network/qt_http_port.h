#pragma once
// The HTTP port over Qt Network. Get() runs a local event loop until the
// reply ends, so the window stays usable during a download. A failed reply
// says why from QNetworkReply's error: a host not found (the one the last
// redirect led to) is looked up again to tell an unknown name from no
// connection (no interface up, or name servers that cannot be asked);
// refused, closed or unreachable is not reached; the transfer timeout is
// timed out; a failed handshake insecure; the caller's limit over limit.
#include <memory>

#include "services/http_port.h"

class QNetworkAccessManager;

class QtHttpPort final : public HttpPort {
 public:
  QtHttpPort();
  ~QtHttpPort() override;
  HttpOutcome Get(const std::string& address, HttpReceiver& receiver, std::chrono::milliseconds limit) override;

 private:
  std::unique_ptr<QNetworkAccessManager> network_;
};
