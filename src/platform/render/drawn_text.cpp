#include "platform/render/drawn_text.h"

#include <QFontMetricsF>
#include <QTextLayout>

qreal DrawTextLine(QPainter& painter, const QFont& font, const QPointF& top_left, const QString& text) {
  const qreal ascent = QFontMetricsF(font, painter.device()).ascent();
  // A laid-out line that ends at a soft hyphen shows it as a hyphen; a
  // symbol or text drawn on its own never breaks there and keeps it unseen.
  if (text.contains(QChar::SoftHyphen)) {
    painter.setFont(font);
    painter.drawText(QPointF(top_left.x(), top_left.y() + ascent), text);
    return QFontMetricsF(font, painter.device()).horizontalAdvance(text);
  }
  QTextLayout layout(text, font, painter.device());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);  // else the glyphs go at endLayout and drawing shapes again
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  // The line is as tall as its tallest glyph, which may come from a fallback
  // font; the baseline stays where the font's own ascent puts it.
  line.draw(&painter, QPointF(top_left.x(), top_left.y() + ascent - line.ascent()));
  return line.horizontalAdvance();
}
