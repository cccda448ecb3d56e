/*
 * Asks the desktop portal to set a picture as the background, in two steps. A blocking D-Bus call
 * hands over the picture's descriptor and learns only whether the request was taken; the result
 * comes later, as a Response signal on the request's own object path. That path is worked out from
 * the connection's name and a fresh token, so a RequestWatch can be connected to it before the
 * call.
 */
#include "platform/widgets/wallpaper_portal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QUuid>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Wallpaper");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
// The portal's answer codes: 0 done, 1 cancelled by the user, 2 failed.
constexpr uint kResponseFailed = 2;

// Waits for the Response of one request, then goes.
class RequestWatch : public QObject {
  Q_OBJECT
 public:
  explicit RequestWatch(std::function<void()> failed) : failed_(std::move(failed)) {}

 public Q_SLOTS:
  // Ends the watch whatever the code, but runs the callback for code 2 alone. deleteLater, since
  // the object is still inside its own slot.
  void Response(uint code, const QVariantMap&) {
    if (code == kResponseFailed && failed_) failed_();
    deleteLater();
  }

 private:
  std::function<void()> failed_;
};

}  // namespace

QDBusMessage WallpaperPortalCall(const QDBusUnixFileDescriptor& picture, const QString& token) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kInterface, QStringLiteral("SetWallpaperFile"));
  // The portal ends the request's path with handle_token, so it must be the token given to
  // WallpaperRequestPath.
  const QVariantMap options{{QStringLiteral("show-preview"), false},
                            {QStringLiteral("set-on"), QStringLiteral("background")},
                            {QStringLiteral("handle_token"), token}};
  call << QString() << QVariant::fromValue(picture) << options;
  return call;
}

QString WallpaperRequestPath(const QString& sender, const QString& token) {
  QString name = sender.startsWith(QLatin1Char(':')) ? sender.mid(1) : sender;
  name.replace(QLatin1Char('.'), QLatin1Char('_'));
  return kObject + QStringLiteral("/request/") + name + QLatin1Char('/') + token;
}

bool SetWallpaperThroughPortal(const std::string& path, std::function<void()> failed,
                               std::chrono::milliseconds wait) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !QDBusUnixFileDescriptor::isSupported()) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const QDBusUnixFileDescriptor picture(fd);  // keeps a duplicate
  ::close(fd);

  // Listening before the call, so an answer that comes at once is not lost.
  const QString token = QStringLiteral("tolvarenne_") + QUuid::createUuid().toString(QUuid::Id128);
  // Id128 leaves the UUID as 32 hex digits, without the braces and hyphens an object path may not
  // hold.
  const QString request = WallpaperRequestPath(bus.baseService(), token);
  // No parent owns the watch: it deletes itself in Response, or is deleted below when the call
  // fails.
  auto* watch = new RequestWatch(std::move(failed));
  bus.connect(kService, request, kRequestInterface, QStringLiteral("Response"), watch,
              SLOT(Response(uint, QVariantMap)));
  const QDBusMessage reply = bus.call(WallpaperPortalCall(picture, token), QDBus::Block, static_cast<int>(wait.count()));
  // An error reply or a timeout: the false result alone tells the caller, `failed` going unused
  // with the watch.
  if (reply.type() != QDBusMessage::ReplyMessage) {
    bus.disconnect(kService, request, kRequestInterface, QStringLiteral("Response"), watch,
                   SLOT(Response(uint, QVariantMap)));
    delete watch;
    return false;
  }
  return true;
}

#include "wallpaper_portal.moc"
