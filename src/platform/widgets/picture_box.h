#pragma once
// The picture box of every form: a control that shows its two layers (see
// picture_layers.h) and is drawn on through the program's drawing surface.
// The preview, the side panels and the dialogs' pictures are picture boxes.
#include <QWidget>

#include "platform/widgets/picture_layers.h"

class PictureBox : public QWidget, public LayeredWidget {
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  PictureLayers& Layers() override { return layers_; }
  // Size in twips.
  float WidthTwips() const;
  float HeightTwips() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PictureLayers layers_;
};
