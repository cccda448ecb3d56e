#include "platform/network/qt_http_port.h"

#include <QEventLoop>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// A reply that stays silent this long is given up.
constexpr int kStallTimeoutMs = 30000;
// How long the second look-up of a host not found may take.
constexpr int kHostLookupAgainMs = 5000;

// Whether any interface besides the loopback is up with an address: without
// one no host but this computer can be reached.
bool HasNetworkInterface() {
  for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
    const auto flags = face.flags();
    if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp) ||
        !flags.testFlag(QNetworkInterface::IsRunning))
      continue;
    for (const QNetworkAddressEntry& entry : face.addressEntries())
      if (!entry.ip().isLinkLocal() && !entry.ip().isLoopback()) return true;
  }
  return false;
}

// A reply reports every failed look-up of its host as an unknown host. The
// name looked up again (the event loop running meanwhile) tells a name the
// name servers do not know from name servers that cannot be asked. A failed
// look-up is never cached, so the second waits as long as the first did: it
// is given a few seconds, and name servers that have not answered by then
// cannot be asked.
HttpFailure WhyHostNotFound(const QString& host) {
  if (!HasNetworkInterface()) return HttpFailure::kNoNetwork;
  QEventLoop loop;
  QTimer::singleShot(kHostLookupAgainMs, &loop, &QEventLoop::quit);
  HttpFailure failure = HttpFailure::kNoNetwork;  // no answer in time
  bool answered = false;
  QHostInfo::lookupHost(host, &loop, [&](const QHostInfo& info) {
    if (info.error() == QHostInfo::HostNotFound)
      failure = HttpFailure::kUnknownHost;
    else if (info.error() == QHostInfo::NoError && !info.addresses().isEmpty())
      failure = HttpFailure::kNotReached;  // found now: it was not for want of a name
    answered = true;
    loop.quit();
  });
  if (!answered) loop.exec();
  return failure;
}

// Why a reply that ended with `error` failed, the receiver not having
// stopped it.
HttpFailure HttpFailureOfReply(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::NoError: return HttpFailure::kNone;
    case QNetworkReply::HostNotFoundError: return HttpFailure::kUnknownHost;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    // "Network unreachable", "Host unreachable": the socket's own words.
    case QNetworkReply::UnknownNetworkError: return HttpFailure::kNotReached;
    case QNetworkReply::TimeoutError:
    // Only the transfer timeout cancels a reply the receiver did not stop.
    case QNetworkReply::OperationCanceledError: return HttpFailure::kTimedOut;
    case QNetworkReply::SslHandshakeFailedError: return HttpFailure::kInsecure;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError: return HttpFailure::kNoNetwork;
    default: return HttpFailure::kOther;
  }
}

// Errors of the network layer, below HTTP: no reply of the server asked
// came with them.
bool IsNetworkLayerError(QNetworkReply::NetworkError error) {
  return error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError;
}

bool IsRedirectStatus(int status) { return status >= 300 && status < 400; }

}  // namespace

QtHttpPort::QtHttpPort() : network_(std::make_unique<QNetworkAccessManager>()) {}

QtHttpPort::~QtHttpPort() = default;

HttpOutcome QtHttpPort::Get(const std::string& address, HttpReceiver& receiver, std::chrono::milliseconds limit) {
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https"))
    return {HttpFailure::kOther, 0, "", "not an http or https address"};

  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setTransferTimeout(kStallTimeoutMs);
  // The body as the server holds it: a compressed reply would be unpacked on
  // the way, and its length would no longer match the one sent or listed.
  request.setRawHeader("Accept-Encoding", "identity");

  QNetworkReply* reply = network_->get(request);
  bool begun = false;
  bool stopped = false;
  const auto begin = [&] {
    if (begun) return;
    begun = true;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!receiver.Begin(status, length.isValid() ? length.toLongLong() : -1)) stopped = true;
  };
  const auto drain = [&] {
    if (stopped) return;
    begin();
    while (!stopped && reply->bytesAvailable() > 0) {
      const QByteArray bytes = reply->read(64 * 1024);
      if (bytes.isEmpty()) break;
      if (!receiver.Receive(bytes.constData(), static_cast<std::size_t>(bytes.size()))) stopped = true;
    }
    if (stopped) reply->abort();
  };

  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // The transfer timeout counts only stalls: a server that sends a byte now
  // and then would hold the fetch for ever.
  bool over_limit = false;
  QTimer whole;
  whole.setSingleShot(true);
  QObject::connect(&whole, &QTimer::timeout, &loop, [&] {
    over_limit = true;
    reply->abort();
  });
  if (limit.count() > 0) whole.start(limit);
  if (!reply->isFinished()) loop.exec();
  whole.stop();
  // A reply without a body, or with its last bytes not yet read.
  if (reply->error() == QNetworkReply::NoError) drain();
  // A status that came with an error (404, 500) still goes to the receiver,
  // which decides what it means; a redirect whose address then failed below
  // HTTP (a host not found) is no reply of the server: its failure is told.
  QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (status.isValid() && IsRedirectStatus(status.toInt()) && IsNetworkLayerError(reply->error())) status.clear();
  if (!begun && !stopped && !over_limit && status.isValid()) begin();

  HttpOutcome outcome;
  if (status.isValid()) {
    outcome.Status = status.toInt();
    outcome.StatusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
  }
  if (over_limit) {
    outcome.Failure = HttpFailure::kOverLimit;
  } else if (stopped) {
    outcome.Failure = HttpFailure::kStopped;
  } else if (reply->error() != QNetworkReply::NoError) {
    outcome.Failure = HttpFailureOfReply(reply->error());
    // The host of the reply that failed: the last redirect's, not the first.
    if (outcome.Failure == HttpFailure::kUnknownHost)
      outcome.Failure = WhyHostNotFound(reply->url().host());
    // Only where nothing answered: a refusal or a closed connection came
    // from somewhere.
    else if (reply->error() == QNetworkReply::UnknownNetworkError && !HasNetworkInterface())
      outcome.Failure = HttpFailure::kNoNetwork;
    if (outcome.Failure == HttpFailure::kOther) outcome.Detail = reply->errorString().toStdString();
  } else if (!begun) {
    outcome.Failure = HttpFailure::kOther;
    outcome.Detail = "no reply";
  }
  reply->deleteLater();
  return outcome;
}
