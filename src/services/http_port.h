#pragma once
// How the core fetches a file over HTTP(S). The platform layer installs the
// implementation; until then every fetch fails.
#include <cstddef>
#include <cstdint>
#include <string>

class HttpReceiver {
 public:
  virtual ~HttpReceiver() = default;
  // The final reply's status and its Content-Length (-1 when not sent),
  // before any of its body. False stops the transfer.
  virtual bool Begin(int status, std::int64_t content_length) = 0;
  // The next bytes of the body. False stops the transfer.
  virtual bool Receive(const char* data, std::size_t size) = 0;
};

class HttpPort {
 public:
  virtual ~HttpPort() = default;
  // Fetches `address` with GET, bypassing every cache; https addresses have
  // their certificates verified. True when the transfer ran to its end: no
  // network or TLS failure and not stopped by the receiver.
  virtual bool Get(const std::string& address, HttpReceiver& receiver) = 0;
};

// The installed port; never null.
HttpPort& Http();
// Installs a port (nullptr restores the one that always fails). The caller
// keeps ownership.
void SetHttpPort(HttpPort* port);
