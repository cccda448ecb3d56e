#pragma once
// What the window tests check of a grab: that it shows something (more than
// a few colours) other than the browsing page, and its PNG saved under its
// name when TOLVARENNE_SCREENSHOTS names a folder (the screenshot tests).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSet>
#include <cstdlib>

// The folder screenshots go to; none when they are not asked for.
inline const char* ScreenshotFolder() { return std::getenv("TOLVARENNE_SCREENSHOTS"); }

// The colours of every third pixel of every third row.
inline int DistinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  }
  return static_cast<int>(colours.size());
}

// Checks the grab has more than 8 colours and differs from `browsing`
// (when given), then saves it when screenshots are asked for.
inline void CheckAndSaveGrab(const QImage& image, const char* name, const QImage* browsing) {
  EXPECT_GT(DistinctColours(image), 8) << name;
  if (browsing != nullptr) {
    EXPECT_NE(image, *browsing) << name;
  }
  const char* folder = ScreenshotFolder();
  if (folder == nullptr) return;
  QDir().mkpath(QString::fromUtf8(folder));
  EXPECT_TRUE(image.save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
}
