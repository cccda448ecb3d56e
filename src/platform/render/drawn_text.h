#pragma once
// Text drawn by the Qt surfaces: shaped once for both its glyphs and its
// advance. Measuring first and drawing after shaped every text twice, which
// pages of text felt.
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>

// Draws the text on one line with its top-left corner at `top_left` (device
// pixels) and the baseline the font's ascent below it, as QPainter's own
// text would be; returns the text's advance in device pixels.
qreal DrawTextLine(QPainter& painter, const QFont& font, const QPointF& top_left, const QString& text);
