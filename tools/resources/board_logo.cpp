// The board logo printed at the top of pixel board pages: a small board of
// square pixels in a few colours forming the program's diamond motif, drawn
// here so that no other program's picture is shipped.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "resource_writers.h"

namespace {

// The logo box of the main window is 1035 x 765 twips: 69 x 51 pixels.
constexpr int kWidth = 69;
constexpr int kHeight = 51;
constexpr int kCell = 4;  // a board pixel with its one-pixel gap

QColor BoardPixel(int column, int row) {
  // A diamond of red on a pale board, framed by a band of blue.
  const int cx = 8, cy = 6;
  const int distance = std::abs(column - cx) + std::abs(row - cy);
  if (distance <= 2) return QColor(196, 32, 48);
  if (distance <= 4) return QColor(232, 120, 96);
  if (row == 0 || row == 11 || column == 0 || column == 16) return QColor(52, 84, 160);
  return QColor(236, 232, 220);
}

}  // namespace

bool WriteBoardLogo(const std::string& floss_folder) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (int row = 0; row < 12; ++row)
    for (int column = 0; column < 17; ++column)
      painter.fillRect(QRect(1 + column * kCell, 1 + row * kCell, kCell - 1, kCell - 1), BoardPixel(column, row));
  painter.end();
  const QDir folder(QString::fromStdString(floss_folder));
  // A PNG under the board logo's name: the reader goes by the content.
  QImageWriter writer(folder.filePath("PixIco1.tbl"), "png");
  if (QDir().mkpath(folder.path()) && writer.write(image)) return true;
  std::fprintf(stderr, "cannot write the board logo: %s\n", qPrintable(writer.errorString()));
  return false;
}
