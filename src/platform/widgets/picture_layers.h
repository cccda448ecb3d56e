#pragma once
// The two layers of a form or picture box: the background picture and the
// drawn image on top of it. Clearing the drawing shows the picture again on
// the back colour; keeping the drawing as picture makes what is drawn the
// new background, so that a later clearing comes back to it. The drawn
// image follows the widget's size (in pixels at 15 twips each; the screen's
// device-pixel ratio scales the painting) and is drawn on through the
// program's drawing surface.
#include <QImage>
#include <QWidget>
#include <memory>

#include "model/color.h"
#include "platform/render/qimage_surface.h"

class QPainter;

class PictureLayers {
 public:
  explicit PictureLayers(QWidget& owner);
  ~PictureLayers();
  PictureLayers(const PictureLayers&) = delete;
  PictureLayers& operator=(const PictureLayers&) = delete;

  QWidget& Owner() const { return owner_; }

  // The surface of the drawn image, at the widget's present size. A new
  // surface replaces the one before when the size changed, and so do
  // SetPicture, ClearDrawing and a new back colour: a drawing takes the
  // surface once it has placed the widget and holds it across nothing that
  // may do one of those or turn the event loop.
  QImageSurface& Surface();
  // The drawn image as it stands.
  const QImage& DrawnImage();

  const QImage& Picture() const { return picture_; }
  // A new background (a null image for none); the drawing is cleared.
  void SetPicture(const QImage& picture);
  // The drawing goes: back colour, then the picture at the top-left.
  void ClearDrawing();
  // The background becomes the drawn image.
  void KeepDrawingAsPicture();

  Color BackColor() const { return back_color_; }
  // A different back colour clears the drawing.
  void SetBackColor(Color color);

  // Paints the drawn image into the widget as it stands; never replaces
  // the surface, so a paint may come in the middle of a drawing.
  void Paint(QPainter& painter, const QRect& exposed);

 private:
  // A fresh drawn image of the widget's size on the back colour and the
  // picture, keeping the drawing state (and, with keep, the old drawing).
  void Rebuild(bool keep_drawing);

  QWidget& owner_;
  QImage picture_;
  Color back_color_;
  std::unique_ptr<QImageSurface> surface_;
};

// A form or picture box that keeps the two layers.
class LayeredWidget {
 public:
  virtual ~LayeredWidget() = default;
  virtual PictureLayers& Layers() = 0;
};

// The layers of a widget, or null when it keeps none.
inline PictureLayers* LayersOf(QWidget* widget) {
  auto* layered = dynamic_cast<LayeredWidget*>(widget);
  return layered ? &layered->Layers() : nullptr;
}
