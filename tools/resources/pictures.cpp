// The program's own pictures: the export logo, the about box's logo and
// animation strip, and the status icons of the thumbnail sheet. They share
// one motif: a diamond of thirteen red cross stitches on Aida cloth.
#include <QDir>
#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cstdio>

#include "procedural.h"
#include "resource_writers.h"

namespace {

// Paints the pictures in memory and saves them under fixed names. The two writers at the end make
// the folder, then pass each finished image to SavePicture. Each picture is built from back to
// front: cloth or blocks first, then crosses, needle, frame or lettering. The drawing helpers
// share the caller's painter and leave their pen and brush set in it, so whoever draws next must
// set its own.
const QColor kCloth(246, 243, 234);
const QColor kHole(214, 208, 196);
const QColor kStitchRed(196, 32, 48);
const QColor kThreadGreen(40, 140, 70);
const QColor kNeedle(150, 156, 166);

// The cells of the diamond, in the order they are stitched.
constexpr std::array<std::array<int, 2>, 13> kDiamond{{{2, 0},
                                                      {1, 1}, {2, 1}, {3, 1},
                                                      {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2},
                                                      {1, 3}, {2, 3}, {3, 3},
                                                      {2, 4}}};

// A new QImage holds undefined pixels. The fill matters because antialiased edges blend with what
// is already there.
QImage BlankPicture(int width, int height, const QColor& colour = Qt::white) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Holes sit on the grid lines, starting at the area's top-left corner, so those on the border
// reach past the area unless the caller clips. A 48-pixel area with cells of 8 gets 7 by 7 holes,
// at 0, 8 and so on to 48.
void Cloth(QPainter& painter, const QRectF& area, double cell) {
  painter.fillRect(area, kCloth);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kHole);
  const double hole = std::max(1.0, cell * 0.12);
  // The extra half pixel keeps the last row and column of holes when adding up fractional cells
  // overshoots the edge slightly.
  for (double y = area.top(); y <= area.bottom() + 0.5; y += cell)
    for (double x = area.left(); x <= area.right() + 0.5; x += cell)
      painter.drawEllipse(QPointF(x, y), hole, hole);
}

// A cross stitch: the lower leg slightly darker, as a thread lies under the other.
void Cross(QPainter& painter, const QRectF& cell, const QColor& colour) {
  // The inset leaves room for the round caps. In a cell of 20 the legs start 2.8 pixels in and the
  // pen is 4.8 wide, so a cap reaches 2.4 further out and stays inside the cell.
  const double inset = cell.width() * 0.14;
  const QRectF r = cell.adjusted(inset, inset, -inset, -inset);
  QPen pen(Shaded(colour, 0.82), std::max(1.5, cell.width() * 0.24), Qt::SolidLine, Qt::RoundCap);
  painter.setPen(pen);
  painter.drawLine(r.topLeft(), r.bottomRight());
  pen.setColor(colour);
  painter.setPen(pen);
  painter.drawLine(r.bottomLeft(), r.topRight());
}

// Draws the first `stitched` entries of kDiamond, each a column and row in a 5 by 5 grid. The
// count must be 0 to 13, as the index is not checked; 0 draws nothing. With origin (4, 4) and cell
// 8 the last entry, {2, 4}, lands at (20, 36).
void Diamond(QPainter& painter, QPointF origin, double cell, int stitched, const QColor& colour = kStitchRed) {
  for (int i = 0; i < stitched; ++i) {
    const auto [cx, cy] = kDiamond[static_cast<std::size_t>(i)];
    Cross(painter, QRectF(origin.x() + cx * cell, origin.y() + cy * cell, cell, cell), colour);
  }
}

// A needle from its eye to its point, with the thread leaving the eye.
void Needle(QPainter& painter, QPointF eye, QPointF point, double thickness, bool thread) {
  // The thread goes first, so that the needle covers the place where it starts.
  if (thread) {
    QPainterPath path(eye);
    path.cubicTo(eye + QPointF(thickness * 8, -thickness * 2), eye + QPointF(thickness * 6, thickness * 9),
                 eye + QPointF(thickness * 12, thickness * 7));
    // Without this the curve would be filled with the brush left by earlier drawing.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kThreadGreen, thickness * 0.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
  }
  // Two strokes on the same line make a round shaft: a wide dark one, then a light one 0.4 as
  // wide. At thickness 3 that leaves 0.9 pixels of dark on either side.
  painter.setPen(QPen(Shaded(kNeedle, 0.7), thickness, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(eye, point);
  painter.setPen(QPen(kNeedle.lighter(130), thickness * 0.4, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(eye, point);
}

// The format is given explicitly, so the file's extension need not match its content: a .tbl file
// can hold a bitmap.
bool SavePicture(const QImage& image, const QString& path, const char* format) {
  QImageWriter writer(path, format);
  if (writer.write(image)) return true;
  std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
  return false;
}

QImage ExportLogo() {
  QImage image = BlankPicture(48, 48);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  Cloth(painter, QRectF(0, 0, 48, 48), 8);
  // Five cells of 8 make 40 pixels, which leaves a margin of 4 on each side of the 48.
  Diamond(painter, QPointF(4, 4), 8, 13);
  painter.setPen(QPen(Shaded(kStitchRed, 0.6), 1));
  // Cloth leaves its hole brush set; with it drawRect would paint over the whole motif.
  painter.setBrush(Qt::NoBrush);
  // The half-pixel offset puts the one-pixel line exactly on the outermost pixels instead of
  // smearing it over two rows.
  painter.drawRect(QRectF(0.5, 0.5, 47, 47));
  return image;
}

QImage AboutLogo() {
  QImage image = BlankPicture(124, 145);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath frame;
  frame.addRoundedRect(QRectF(2, 2, 120, 120), 14, 14);
  // Cuts the cloth, and the holes on its edge, to the rounded corners.
  painter.setClipPath(frame);
  Cloth(painter, QRectF(2, 2, 120, 120), 20);
  Diamond(painter, QPointF(12, 12), 20, 13);
  Needle(painter, QPointF(78, 34), QPointF(112, 8), 3, true);
  // The outline is centred on the clip path, so with clipping still on its outer half would be
  // lost. The caption below the frame would vanish too.
  painter.setClipping(false);
  painter.setPen(QPen(Shaded(kStitchRed, 0.55), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(frame);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  // A size in pixels keeps the caption the same at every screen resolution, so it fits its
  // 21-pixel band.
  font.setPixelSize(15);
  painter.setFont(font);
  painter.setPen(Shaded(kStitchRed, 0.55));
  painter.drawText(QRectF(0, 124, 124, 21), Qt::AlignCenter, QStringLiteral("Tolvarenne"));
  return image;
}

// Frame 1 shows the finished motif; 2 and 3 let it sparkle; 4 is the empty
// cloth; 5 to 17 stitch the thirteen crosses one by one.
QImage AnimationStrip() {
  constexpr int kSide = 83;
  constexpr double kCell = 13;
  // Five cells of 13 make 65 pixels; 9 on either side completes the 83 of a frame.
  const QPointF origin(9, 9);
  QImage strip = BlankPicture(17 * kSide, kSide);
  QPainter painter(&strip);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int frame = 1; frame <= 17; ++frame) {
    // The matching restore drops both the shift and the clip. Without the pair the shifts would
    // add up from frame to frame.
    painter.save();
    painter.translate((frame - 1) * kSide, 0);
    // Set after the shift, so it is in the frame's own coordinates. It is needed: in frame 13 the
    // needle's eye lies at x = 88, beyond the 83 pixels of the frame, and would show in the next
    // one.
    painter.setClipRect(0, 0, kSide, kSide);
    Cloth(painter, QRectF(0, 0, kSide, kSide), kCell);
    int stitched = 13;
    if (frame == 4) stitched = 0;
    // Frame 5 has one cross and frame 17 all thirteen, so the last frame counts as finished and
    // shows the needle at rest.
    if (frame >= 5) stitched = frame - 4;
    const QColor colour = frame == 2 ? kStitchRed.lighter(135) : kStitchRed;
    Diamond(painter, origin, kCell, stitched, colour);
    if (frame == 3) {
      QRadialGradient shine(QPointF(42, 42), 40);
      shine.setColorAt(0, QColor(255, 255, 255, 150));
      // Ending in fully transparent white lets the glow fade out without a visible rim.
      shine.setColorAt(1, QColor(255, 255, 255, 0));
      painter.fillRect(QRectF(0, 0, kSide, kSide), shine);
    }
    // The needle's point rests on the corner of the last cross stitched;
    // while nothing is being stitched it lies in the top-right corner.
    if (stitched > 0 && stitched < 13) {
      const auto [cx, cy] = kDiamond[static_cast<std::size_t>(stitched - 1)];
      // For the first cross, {2, 0}, the point is at (48, 11), near the upper end of the leg that
      // lies on top.
      const QPointF point(origin.x() + (cx + 1) * kCell, origin.y() + cy * kCell + 2);
      Needle(painter, point + QPointF(14, -12), point, 2.2, false);
    } else {
      Needle(painter, QPointF(60, 24), QPointF(78, 6), 2.2, false);
    }
    painter.restore();
  }
  return strip;
}

// The cell size comes from the width alone and serves both directions, so the area's height is
// ignored and the rows must fit by themselves. A width of 30 with 5 columns gives cells of 6.
void StitchBlock(QPainter& painter, QRectF area, int columns, int rows) {
  const double cell = area.width() / columns;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      const QRectF r(area.left() + x * cell, area.top() + y * cell, cell, cell);
      // Half a pixel off each side leaves a gap of one pixel between neighbouring stitches.
      painter.fillRect(r.adjusted(0.5, 0.5, -0.5, -0.5), kStitchRed);
      // The highlight is 3 pixels narrower than the cell, so cells must be wider than 3.
      painter.fillRect(QRectF(r.left() + 1, r.top() + 1, cell - 3, 2), kStitchRed.lighter(125));
    }
}

void FilingCabinet(QPainter& painter, QRectF r) {
  painter.setPen(QPen(QColor(70, 70, 74), 1));
  painter.setBrush(QColor(150, 152, 158));
  painter.drawRect(r);
  // For a height of 27 each drawer takes 9 pixels and its face 5, which leaves 2 pixels of cabinet
  // above the first face and 2 below the last.
  const double drawer = r.height() / 3;
  for (int i = 0; i < 3; ++i) {
    const QRectF d(r.left() + 2, r.top() + 2 + i * drawer, r.width() - 4, drawer - 4);
    painter.setBrush(QColor(186, 188, 194));
    painter.drawRect(d);
    painter.setBrush(QColor(60, 60, 64));
    painter.drawRect(QRectF(d.center().x() - 3, d.top() + 2, 6, 2));
  }
}

void Folder(QPainter& painter, QRectF r) {
  const QColor yellow(236, 190, 40);
  painter.setPen(QPen(Shaded(yellow, 0.6), 1));
  painter.setBrush(Shaded(yellow, 0.85));
  QPainterPath back;
  back.moveTo(r.left(), r.top() + 6);
  back.lineTo(r.left() + 14, r.top() + 6);
  back.lineTo(r.left() + 18, r.top() + 2);
  back.lineTo(r.right(), r.top() + 2);
  back.lineTo(r.right(), r.bottom());
  back.lineTo(r.left(), r.bottom());
  back.closeSubpath();
  painter.drawPath(back);
  // Sheets of the archive, seen through the window of the front.
  painter.setBrush(Qt::white);
  painter.setPen(QPen(QColor(120, 120, 120), 1));
  // Each sheet is 8 pixels further right and 1 higher than the one before. They must be drawn
  // between back and front, as the front covers their lower part.
  for (int i = 0; i < 3; ++i) painter.drawRect(QRectF(r.left() + 8 + i * 8, r.top() + 9 - i, 14, 18));
  painter.setPen(QPen(Shaded(yellow, 0.6), 1));
  painter.setBrush(yellow);
  QPainterPath front;
  front.addRect(QRectF(r.left(), r.top() + 14, r.width(), r.height() - 14));
  QPainterPath window;
  window.addRoundedRect(QRectF(r.left() + 8, r.top() + 19, r.width() - 16, 8), 2, 2);
  // The window is cut out of the path, not painted on it, so the sheets already drawn stay visible
  // there.
  painter.drawPath(front.subtracted(window));
}

void SepiaPicture(QPainter& painter, QRectF r) {
  painter.setPen(QPen(QColor(90, 62, 36), 2));
  painter.setBrush(QColor(232, 214, 178));
  painter.drawRect(r);
  const QRectF inner = r.adjusted(3, 3, -3, -3);
  painter.fillRect(inner, QColor(222, 200, 160));
  // The disc and the hills have no outline; the frame's pen would otherwise still be in use.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(246, 230, 190));
  painter.drawEllipse(QPointF(inner.right() - 8, inner.top() + 8), 5, 5);
  // A closed shape along the bottom edge, drawn after the disc so that the hills stand in front of
  // it.
  QPainterPath hills;
  hills.moveTo(inner.left(), inner.bottom());
  hills.lineTo(inner.left(), inner.center().y() + 4);
  hills.quadTo(inner.left() + inner.width() * 0.35, inner.top() + 8, inner.center().x() + 2, inner.center().y() + 6);
  hills.quadTo(inner.right() - 8, inner.center().y() - 2, inner.right(), inner.center().y() + 8);
  hills.lineTo(inner.right(), inner.bottom());
  hills.closeSubpath();
  painter.setBrush(QColor(138, 100, 62));
  painter.drawPath(hills);
}

void ProhibitionSign(QPainter& painter, QRectF r) {
  const QColor red(214, 24, 32);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(red, 6));
  // The inset of 3 is half the pen's width, which keeps the ring inside the rectangle.
  painter.drawEllipse(r.adjusted(3, 3, -3, -3));
  painter.setPen(QPen(red, 6, Qt::SolidLine, Qt::FlatCap));
  const QPointF c = r.center();
  // The bar ends at the ring's inner edge. In a 40-pixel square the ring's middle has radius 17
  // and its inner edge 14, which is d; 0.7071 turns that into equal steps across and down.
  const double d = r.width() / 2 - 6;
  painter.drawLine(c + QPointF(-d * 0.7071, -d * 0.7071), c + QPointF(d * 0.7071, d * 0.7071));
}

QImage ThumbnailIcons() {
  QImage strip = BlankPicture(336, 48);
  QPainter painter(&strip);
  painter.setRenderHint(QPainter::Antialiasing);
  // Seven squares of 48 pixels fill the 336. An icon is known only by its place in the strip, so
  // the order must not change.
  const auto icon = [](int k) { return QRectF(48 * k, 0, 48, 48); };

  StitchBlock(painter, QRectF(4, 4, 30, 30), 5, 5);  // 0 library
  FilingCabinet(painter, QRectF(24, 18, 20, 27));

  StitchBlock(painter, QRectF(48 + 14, 14, 30, 30), 5, 5);  // 1 border
  painter.fillRect(QRectF(48 + 4, 4, 40, 6), kThreadGreen);
  painter.fillRect(QRectF(48 + 4, 4, 6, 40), kThreadGreen);

  StitchBlock(painter, QRectF(96 + 4, 4, 24, 24), 4, 4);  // 2 stitched font
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setPixelSize(32);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRectF(96 + 14, 10, 34, 38), Qt::AlignCenter, QStringLiteral("A"));

  StitchBlock(painter, QRectF(144 + 4, 16, 28, 28), 4, 4);  // 3 custom stitch
  Needle(painter, QPointF(144 + 22, 20), QPointF(144 + 44, 3), 3, true);

  SepiaPicture(painter, icon(4).adjusted(6, 9, -6, -9));  // 4 Velmorin library
  Folder(painter, icon(5).adjusted(4, 8, -4, -8));         // 5 archive
  ProhibitionSign(painter, icon(6).adjusted(4, 4, -4, -4));  // 6 rejected
  painter.end();
  // A 256-colour bitmap, as the sheet's icon strip is.
  return strip.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

}  // namespace

bool WriteExportLogo(const std::string& floss_folder) {
  const QDir folder(QString::fromStdString(floss_folder));
  // The folder must exist before saving, since QImageWriter does not create it.
  return QDir().mkpath(folder.path()) &&
         SavePicture(ExportLogo().convertToFormat(QImage::Format_RGB888), folder.filePath("PcsIco1.tbl"), "bmp");
}

bool WriteFormPictures(const std::string& pictures_folder) {
  const QDir folder(QString::fromStdString(pictures_folder));
  // The chain stops at the first failure: later pictures are not drawn, and those already saved
  // stay in the folder.
  return QDir().mkpath(folder.path()) && SavePicture(AboutLogo(), folder.filePath("AboutLogo.png"), "png") &&
         SavePicture(AnimationStrip(), folder.filePath("AnimationStrip.png"), "png") &&
         SavePicture(ThumbnailIcons(), folder.filePath("ThumbnailIcons.bmp"), "bmp");
}
