/*
 * Decides whether a font can show a Windows-1252 character by drawing it small and looking for
 * ink. FontHasGlyph gets the family from FamilyFor, measures the character, draws it and scans the
 * pixels. The picture stays in work_ until another test replaces it or code -1 drops it.
 */
#include "platform/render/qt_glyph_test.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

#include "base/text_codec.h"
#include "platform/render/qt_text.h"

// An empty or unknown name falls to Liberation Sans and, without that, to the application's own
// font.
QString QtGlyphTest::FamilyFor(const std::string& font_name) {
  const QString name = ToQString(font_name);
  if (!name.isEmpty() && QFontDatabase::hasFamily(name)) return name;
  if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"))) return QStringLiteral("Liberation Sans");
  return QGuiApplication::font().family();
}

bool QtGlyphTest::FontHasGlyph(const std::string& font_name, int code) {
  if (code == -1) {
    work_ = QImage();
    return false;
  }
  // A space (32) passes this check but leaves no ink, so it ends as false.
  if (code < 32 || code > 255) return false;

  QFont font(FamilyFor(font_name));
  font.setPointSizeF(8);
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoFontMerging | QFont::NoAntialias));
  const QString text = ToQString(DecodeWindows1252(std::string(1, static_cast<char>(code))));
  // The picture's resolution is the screen's at 15 twips a pixel: 96 dpi.
  QImage probe(1, 1, QImage::Format_RGB32);
  probe.setDotsPerMeterX(3780);
  probe.setDotsPerMeterY(3780);
  const QFontMetrics metrics(font, &probe);
  const int columns = std::max(0, metrics.horizontalAdvance(text));
  const int rows = std::max(1, metrics.height());

  work_ = QImage(columns + 1, rows + 1, QImage::Format_RGB32);
  work_.setDotsPerMeterX(3780);
  work_.setDotsPerMeterY(3780);
  work_.fill(Qt::white);
  {
    QPainter painter(&work_);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(QPoint(0, metrics.ascent()), text);
  }
  for (int x = 0; x <= columns; ++x) {
    for (int y = 0; y <= rows; ++y) {
      // An opaque black pixel reads as 0xFF000000, so the alpha byte is masked off first.
      if ((work_.pixel(x, y) & 0xFFFFFF) == 0) return true;
    }
  }
  return false;
}
