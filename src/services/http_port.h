#pragma once
// How the core fetches a file over HTTP(S). The platform layer installs the
// implementation; until then every fetch fails.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

class HttpReceiver {
 public:
  virtual ~HttpReceiver() = default;
  // The final reply's status and its Content-Length (-1 when not sent),
  // before any of its body. False stops the transfer.
  virtual bool Begin(int status, std::int64_t content_length) = 0;
  // The next bytes of the body. False stops the transfer.
  virtual bool Receive(const char* data, std::size_t size) = 0;
};

// Why a fetch did not run to its end.
enum class HttpFailure {
  kNone,
  kNoNetwork,    // no connection to a network: not even the name servers answer
  kUnknownHost,  // the name servers know no host of the address's name
  kNotReached,   // the host cannot be reached, or refused or broke off the connection
  kTimedOut,     // no answer, or the transfer stalled, for too long
  kOverLimit,    // the whole fetch took longer than the caller's limit
  kInsecure,     // no secure connection could be made (handshake, certificate)
  kStopped,      // the receiver stopped it
  kOther,        // anything else; Detail holds the network layer's words
};

struct HttpOutcome {
  HttpOutcome() = default;
  HttpOutcome(HttpFailure failure, int status = 0, std::string status_text = {}, std::string detail = {})
      : Failure(failure), Status(status), StatusText(std::move(status_text)), Detail(std::move(detail)) {}

  HttpFailure Failure = HttpFailure::kNone;
  int Status = 0;          // the final reply's HTTP status, 0 when none came
  std::string StatusText;  // its reason phrase ("Not Found")
  std::string Detail;
  bool Completed() const { return Failure == HttpFailure::kNone; }
};

class HttpPort {
 public:
  virtual ~HttpPort() = default;
  // Fetches `address` with GET, bypassing every cache; https addresses have
  // their certificates verified. Completed when the transfer ran to its
  // end: no network or TLS failure and not stopped by the receiver; else
  // why not. The final reply's status reaches the receiver (Begin) whenever
  // one came; a redirect that led nowhere is no final reply, and the
  // failure is that of the address it led to. A `limit` above zero ends the
  // whole fetch once it has run that long, however the server trickles.
  virtual HttpOutcome Get(const std::string& address, HttpReceiver& receiver, std::chrono::milliseconds limit) = 0;
};

// The installed port; never null.
HttpPort& Http();
// Installs a port (nullptr restores the one that always fails). The caller
// keeps ownership.
void SetHttpPort(HttpPort* port);
