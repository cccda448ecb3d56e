#pragma once
// The base of every form: a window that keeps the two layers of a form
// (its background picture and what is drawn over it, see picture_layers.h),
// on which the skin paints the window texture and the focus cue is drawn.
// F1 opens the application's help page at the help context of the focused
// control (or of the nearest parent, or the form, that has one).
#include <QDialog>

#include "platform/widgets/picture_layers.h"

class Form : public QDialog, public LayeredWidget {
 public:
  explicit Form(QWidget* parent = nullptr);
  PictureLayers& Layers() override { return layers_; }

  // Opens the help page at the context of the focused control; nothing
  // while the application offers no help.
  void ShowHelp();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PictureLayers layers_;
};
