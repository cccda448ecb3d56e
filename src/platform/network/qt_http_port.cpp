#include "platform/network/qt_http_port.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

// A reply that stays silent this long is given up.
constexpr int kStallTimeoutMs = 30000;

}  // namespace

QtHttpPort::QtHttpPort() : network_(std::make_unique<QNetworkAccessManager>()) {}

QtHttpPort::~QtHttpPort() = default;

bool QtHttpPort::Get(const std::string& address, HttpReceiver& receiver) {
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) return false;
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
  if (!reply->isFinished()) loop.exec();
  // A reply without a body, or with its last bytes not yet read.
  if (reply->error() == QNetworkReply::NoError) drain();
  const bool ok = !stopped && begun && reply->error() == QNetworkReply::NoError;
  reply->deleteLater();
  return ok;
}
