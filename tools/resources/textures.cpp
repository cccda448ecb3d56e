// The window textures and the embroidery fabric, drawn procedurally: woven
// linen, a coarse canvas, paper and Aida cloth. Tiled textures repeat
// seamlessly (every pattern has a period that divides the picture's size).
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <fstream>
#include <functional>

#include "procedural.h"
#include "resource_writers.h"

namespace {

using Shader = std::function<QColor(int x, int y)>;

QImage Draw(int width, int height, const Shader& shader) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixelColor(x, y, shader(x, y));
  return image;
}

// A plain weave: threads `pitch` pixels apart, the one on top changing from
// crossing to crossing, each thread thicker and thinner along its length.
QColor Weave(int x, int y, int size, int pitch, const QColor& base, std::uint32_t seed) {
  const int column = x / pitch;
  const int row = y / pitch;
  const bool warp_on_top = (column + row) % 2 == 0;
  const int across = warp_on_top ? x % pitch : y % pitch;  // position across the thread on top
  const double along = warp_on_top ? y : x;
  const int thread = warp_on_top ? column : row;
  // A slub: the thread's own brightness changing slowly along it.
  const double slub = PeriodicNoise(along, thread * 7.0, size, 4, seed + (warp_on_top ? 1 : 2)) - 0.5;
  const double middle = (pitch - 1) / 2.0;
  const double roundness = 1.0 - 0.22 * std::pow(std::abs(across - middle) / (middle + 0.5), 2);
  const double gap = (x % pitch == pitch - 1 && y % pitch == pitch - 1) ? 0.78 : 1.0;
  const double grain = PeriodicFractal(x, y, size, 16, 3, seed + 3) - 0.5;
  return Shaded(base, roundness * gap * (1 + 0.10 * slub + 0.05 * grain) * (warp_on_top ? 1.0 : 0.96));
}

QColor Linen(int x, int y) { return Weave(x, y, 128, 4, QColor(236, 228, 216), 11); }
QColor Canvas(int x, int y) { return Weave(x, y, 192, 6, QColor(206, 210, 192), 23); }

QColor Paper(int x, int y) {
  const double cloud = PeriodicFractal(x, y, 256, 4, 4, 31) - 0.5;
  const double fibre = PeriodicNoise(x * 0.25, y * 3.0, 256, 32, 37) - 0.5;
  return Shaded(QColor(246, 240, 226), 1 + 0.05 * cloud + 0.03 * fibre);
}

// Aida: blocks of 8 pixels with a hole where four blocks meet.
QColor Aida(int x, int y) {
  const int bx = x % 8;
  const int by = y % 8;
  double light = 1.0;
  if ((bx == 0 || bx == 7) && (by == 0 || by == 7)) light = 0.80;  // the hole
  else if (bx == 0 || by == 0) light = 0.93;
  else if (bx == 7 || by == 7) light = 0.95;
  const double grain = PeriodicFractal(x, y, 64, 8, 2, 41) - 0.5;
  return Shaded(QColor(250, 250, 246), light * (1 + 0.03 * grain));
}

// Cotton twill behind embroidery: light diagonal ribs.
QColor Twill(int x, int y) {
  const int rib = (x + y) % 4;
  const double light = rib == 0 ? 0.94 : rib == 3 ? 0.97 : 1.0;
  const double grain = PeriodicFractal(x, y, 64, 8, 3, 53) - 0.5;
  return Shaded(QColor(244, 242, 236), light * (1 + 0.04 * grain));
}

bool Save(const QImage& image, const QString& path, const char* format, int quality = -1) {
  QImageWriter writer(path, format);
  if (quality >= 0) writer.setQuality(quality);
  if (writer.write(image)) return true;
  std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
  return false;
}

bool SaveText(const std::string& path, const char* text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

bool WriteTextures(const std::string& textures_folder) {
  const QDir folder(QString::fromStdString(textures_folder));
  if (!QDir().mkpath(folder.filePath("Machine"))) return false;
  const auto file = [&folder](const char* name) { return folder.filePath(QString::fromLatin1(name)); };
  // Every companion key and METHOD value is used by one texture or another.
  return Save(Draw(128, 128, Linen), file("_Default.jpg"), "jpg", 92) &&
         SaveText(file("_Default.jpg.txt").toStdString(),
                  "; Linen, tiled: the window texture of a new installation\r\n"
                  "METHOD=0\r\n"
                  "BACKCOLOR=00D8E4EC\r\n"
                  "FORECOLOR=00203040\r\n"
                  "GREYCOLOR=00808890\r\n") &&
         Save(Draw(192, 192, Canvas), file("Canvas.jpg"), "jpg", 92) &&
         SaveText(file("Canvas.jpg.txt").toStdString(),
                  "; Canvas, stretched over a cut with the window's proportions\r\n"
                  "METHOD=1, HIGHLIGHT=1\r\n"
                  "FORECOLOR=\"00183018\"\r\n") &&
         Save(Draw(256, 256, Paper), file("Paper.jpg"), "jpg", 92) &&
         SaveText(file("Paper.jpg.txt").toStdString(),
                  "; Paper, stretched whole\r\n"
                  "METHOD=2\r\n"
                  "BACKCOLOR=00E2F0F6\r\n"
                  "GREYCOLOR=00909498\r\n") &&
         Save(Draw(64, 64, Aida), file("Aida.png"), "png") &&
         Save(Draw(64, 64, Twill).convertToFormat(QImage::Format_RGB888), file("Machine/_Default.bmp"), "bmp");
}
