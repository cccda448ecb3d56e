#pragma once
// The HTTP port over Qt Network. Get() runs a local event loop until the
// reply ends, so the window stays usable during a download.
#include <memory>

#include "services/http_port.h"

class QNetworkAccessManager;

class QtHttpPort final : public HttpPort {
 public:
  QtHttpPort();
  ~QtHttpPort() override;
  bool Get(const std::string& address, HttpReceiver& receiver) override;

 private:
  std::unique_ptr<QNetworkAccessManager> network_;
};
