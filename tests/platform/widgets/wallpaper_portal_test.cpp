/*
 * Checks the message that asks the desktop portal to set a wallpaper, the object path its answer
 * comes from, and the result when no session bus can be reached. The message is inspected without
 * being sent: a small file is opened, wrapped as a D-Bus descriptor and read back out of the
 * arguments. The last test points the session bus address at a missing socket for the rest of the
 * process.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QVariantMap>
#include <cstdlib>
#include <fstream>

#include "kit/test_files.h"
#include "platform/widgets/wallpaper_portal.h"

namespace {

TEST(WallpaperPortal, TheCallSetsTheBackgroundFromTheOpenPicture) {
  TempFolder folder;
  const std::string path = folder.File("Tolvarenne.bmp");
  std::ofstream(path) << "BM";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // QDBusUnixFileDescriptor duplicates the descriptor, so the original can be closed before the
  // call is built.
  const QDBusUnixFileDescriptor picture(fd);
  ::close(fd);

  const QDBusMessage call = WallpaperPortalCall(picture, QStringLiteral("t1"));
  EXPECT_EQ(call.service(), QStringLiteral("org.freedesktop.portal.Desktop"));
  EXPECT_EQ(call.path(), QStringLiteral("/org/freedesktop/portal/desktop"));
  EXPECT_EQ(call.interface(), QStringLiteral("org.freedesktop.portal.Wallpaper"));
  EXPECT_EQ(call.member(), QStringLiteral("SetWallpaperFile"));
  const QList<QVariant> arguments = call.arguments();
  ASSERT_EQ(arguments.size(), 3);
  EXPECT_EQ(arguments[0].toString(), QString());  // no parent window
  const auto sent = arguments[1].value<QDBusUnixFileDescriptor>();
  ASSERT_TRUE(sent.isValid());
  char bytes[2] = {};
  // pread takes its own offset, so the check neither depends on nor moves the file position that
  // duplicated descriptors share.
  EXPECT_EQ(::pread(sent.fileDescriptor(), bytes, 2, 0), 2);
  EXPECT_EQ(std::string(bytes, 2), "BM");
  const QVariantMap options = arguments[2].toMap();
  EXPECT_EQ(options.value(QStringLiteral("set-on")).toString(), QStringLiteral("background"));
  EXPECT_EQ(options.value(QStringLiteral("show-preview")).toBool(), false);
  EXPECT_EQ(options.value(QStringLiteral("handle_token")).toString(), QStringLiteral("t1"));
}

TEST(WallpaperPortal, TheRequestPathFollowsTheSendersName) {
  // The unique name loses its colon and its dot becomes an underscore: ":1.42" gives "1_42".
  EXPECT_EQ(WallpaperRequestPath(QStringLiteral(":1.42"), QStringLiteral("t1")),
            QStringLiteral("/org/freedesktop/portal/desktop/request/1_42/t1"));
}

// No session bus answers (the address leads nowhere): the caller is told at
// once, so it can name the picture to the user.
TEST(WallpaperPortal, WithoutASessionBusNothingIsHandedOver) {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tolvarenne-test-bus", 1);
  TempFolder folder;
  const std::string path = folder.File("Tolvarenne.bmp");
  std::ofstream(path) << "BM";
  bool failed = false;
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(SetWallpaperThroughPortal(path, [&] { failed = true; }));
  EXPECT_FALSE(SetWallpaperThroughPortal(folder.File("missing.bmp"), [&] { failed = true; }));
  EXPECT_LT(clock.elapsed(), 3000);
  // A refusal at the start is told by the return value alone; the callback stays unused.
  EXPECT_FALSE(failed);
}

}  // namespace
