/*
 * Keeps a process-wide pointer to the installed port, starting at one whose every Get fails at
 * once with kNoNetwork.
 */
#include "services/http_port.h"

namespace {

class NoHttp final : public HttpPort {
 public:
  HttpOutcome Get(const std::string&, HttpReceiver&, std::chrono::milliseconds) override {
    return {HttpFailure::kNoNetwork};
  }
};

NoHttp no_http;
HttpPort* installed_http = &no_http;

}  // namespace

HttpPort& Http() { return *installed_http; }

void SetHttpPort(HttpPort* port) { installed_http = port ? port : &no_http; }
