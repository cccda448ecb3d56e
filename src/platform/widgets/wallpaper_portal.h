#pragma once
// Setting the desktop background through the desktop portal's wallpaper
// service (org.freedesktop.portal.Wallpaper on the session bus): the
// picture goes over as an open file descriptor, so the service reads it
// whatever it may see of our folders.
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QString>
#include <chrono>
#include <functional>
#include <string>

// The SetWallpaperFile call for an open picture: set on the background, no
// preview (the user chose the entry already), its request named by `token`.
QDBusMessage WallpaperPortalCall(const QDBusUnixFileDescriptor& picture, const QString& token);

// The object path of the portal's request `token` made by the bus
// connection of unique name `sender` (":1.42" gives "1_42").
QString WallpaperRequestPath(const QString& sender, const QString& token);

// Hands the picture file to the portal. False when there is no session
// bus, the file cannot be opened, or no portal answers within `wait`. The
// portal answers later whether it set the picture: `failed` runs when it
// reports a failure (not when the user cancelled its own dialog).
bool SetWallpaperThroughPortal(const std::string& path, std::function<void()> failed,
                               std::chrono::milliseconds wait = std::chrono::seconds(5));
