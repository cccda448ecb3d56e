#pragma once
// Positions and sizes of controls in twips, as the forms are laid out, on
// Qt's pixel geometry: each value is divided by the twips per pixel and
// rounded (halves to even).
#include <QFont>
#include <QWidget>

int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
float PixelsToTwipsX(int pixels);
float PixelsToTwipsY(int pixels);

void SetTwipsGeometry(QWidget& control, double left, double top, double width, double height);
void MoveTwips(QWidget& control, double left, double top);
void ResizeTwips(QWidget& control, double width, double height);

float LeftTwips(const QWidget& control);
float TopTwips(const QWidget& control);
float WidthTwips(const QWidget& control);
float HeightTwips(const QWidget& control);

// The frame of a dialog and the height of its caption bar, in pixels, as
// the style gives them.
int DialogFramePixels();
int CaptionPixels();

// Sizes the window so that its outer size, caption and frame included, is
// the size in twips: Qt sizes the client area. The size is fixed.
void SetOuterSizeTwips(QWidget& window, double width, double height);

// The same for a window the user sizes: within the minimum and maximum it
// has, which stay.
void ResizeOuterTwips(QWidget& window, double width, double height);

// The outer size in pixels as the two above count it: the client area with
// the style's frame and caption, whatever frame the window manager draws.
// A size saved in this measure is given back whole by ResizeOuterTwips.
QSize OuterPixels(const QWidget& window);

// The default interface font (what "MS Sans Serif" stands for: the
// application's font family) at a size in points; the forms are laid out for
// 8 points.
QFont InterfaceFont(double points = 8);

// Grows a fixed-size window's client area, where needed, so that the
// control and a margin below it (twips) show whole: some layouts place
// their last button lower than their caption bar leaves room for.
void KeepControlInside(QWidget& window, const QWidget& control, double margin);
