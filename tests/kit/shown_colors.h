#pragma once
// The colours a test reads back from what a control or a picture shows, as
// the core's 0xBBGGRR colours.
#include <QImage>
#include <QPalette>
#include <QWidget>

#include "model/color.h"
#include "platform/render/qt_color.h"

inline Color PixelOf(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

// The colour of the widget's text and of its window, as its palette holds them.
inline Color TextColorOf(const QWidget& widget) { return FromQColor(widget.palette().color(QPalette::WindowText)); }
inline Color BackColorOf(const QWidget& widget) { return FromQColor(widget.palette().color(QPalette::Window)); }
