/*
 * Converts between twips and Qt's whole pixels with the twips per pixel held in MainState(), which
 * must be set and nonzero before any conversion. Controls are placed and measured directly through
 * these conversions. Windows go through ClientPixels, which takes off the style's frame and
 * caption that OuterPixels adds back.
 */
#include "services/forms/twips_geometry.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>

#include "base/numbers.h"
#include "model/main_state.h"
#include "services/forms/form_skin.h"

namespace {

// A tie goes to the even pixel: at 15 twips per pixel, 37.5 twips is 2.5 pixels and gives 2.
int Rounded(double value) { return static_cast<int>(RoundHalfEven(value)); }

}  // namespace

int TwipsToPixelsX(double twips) { return Rounded(twips / MainState().TwipsPerPixelX); }
int TwipsToPixelsY(double twips) { return Rounded(twips / MainState().TwipsPerPixelY); }
float PixelsToTwipsX(int pixels) { return static_cast<float>(pixels) * MainState().TwipsPerPixelX; }
float PixelsToTwipsY(int pixels) { return static_cast<float>(pixels) * MainState().TwipsPerPixelY; }

// Positions may be negative, but a negative width or height becomes 0.
void SetTwipsGeometry(QWidget& control, double left, double top, double width, double height) {
  control.setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), std::max(TwipsToPixelsX(width), 0),
                      std::max(TwipsToPixelsY(height), 0));
}

void MoveTwips(QWidget& control, double left, double top) {
  control.move(TwipsToPixelsX(left), TwipsToPixelsY(top));
}

void ResizeTwips(QWidget& control, double width, double height) {
  control.resize(std::max(TwipsToPixelsX(width), 0), std::max(TwipsToPixelsY(height), 0));
}

float LeftTwips(const QWidget& control) { return PixelsToTwipsX(control.x()); }
float TopTwips(const QWidget& control) { return PixelsToTwipsY(control.y()); }
float WidthTwips(const QWidget& control) { return PixelsToTwipsX(control.width()); }
float HeightTwips(const QWidget& control) { return PixelsToTwipsY(control.height()); }

int DialogFramePixels() { return QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth); }
int CaptionPixels() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); }

namespace {

// At 15 twips per pixel and a frame of 4, an outer width of 4800 twips is 320 pixels and leaves
// 312; the result stays at least 1.
QSize ClientPixels(double outer_width, double outer_height) {
  const int frame = DialogFramePixels();
  return {std::max(TwipsToPixelsX(outer_width) - 2 * frame, 1),
          std::max(TwipsToPixelsY(outer_height) - CaptionPixels() - 2 * frame, 1)};
}

}  // namespace

void SetOuterSizeTwips(QWidget& window, double width, double height) {
  window.setFixedSize(ClientPixels(width, height));
}

void ResizeOuterTwips(QWidget& window, double width, double height) { window.resize(ClientPixels(width, height)); }

QSize OuterPixels(const QWidget& window) {
  const int frame = DialogFramePixels();
  return {window.width() + 2 * frame, window.height() + 2 * frame + CaptionPixels()};
}

QFont InterfaceFont(double points) {
  QFont font = QApplication::font();
  font.setPointSizeF(points);
  return font;
}

void KeepControlInside(QWidget& window, const QWidget& control, double margin) {
  // QRect::bottom() is the last row inside the control, hence the 1. It counts from the control's
  // parent, so the control must be a direct child of the window.
  const int needed = control.geometry().bottom() + 1 + TwipsToPixelsY(margin);
  if (needed <= window.height()) return;
  window.setFixedHeight(needed);
  RepaintSkinBackground(window);  // the skinned background covers the new strip too
}
