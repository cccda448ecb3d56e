#pragma once
// The full-screen view (the form FullScreen): a borderless modal window on
// the desktop work area showing the loaded pattern as large as the area
// allows in the picture box cPrv, the caption line eLgd(3) above it, the
// copyright line eLgd(4) below it and the close button "X". A chart is drawn
// when the form is activated, after it shows; a picture is stretched into
// the box when the form loads.
#include <QLabel>
#include <QPushButton>
#include <array>
#include <string>

#include "mainwindow/full_screen_view.h"
#include "platform/widgets/form.h"
#include "platform/widgets/picture_box.h"

class FullScreenForm : public Form {
 public:
  // The texts of the main window the view repeats: the pattern caption and
  // the copyright line eD0Lgd(4).
  FullScreenForm(const std::string& pattern_caption, const std::string& copyright_line, QWidget* parent = nullptr);

  // cBtn_Click.
  void ClickClose();
  // Form_Activate: draws a chart unless a dialog above has just closed.
  void Activate();

  const FullScreenGeometry& Geometry() const { return geometry_; }
  // How many times the chart was drawn.
  int ChartDrawings() const { return chart_drawings_; }

  QPushButton* cBtn = nullptr;
  PictureBox* cPrv = nullptr;
  std::array<QLabel*, 5> eLgd{};  // 3 and 4

 protected:
  bool event(QEvent* event) override;
  void reject() override;

 private:
  void FillBox();

  FullScreenGeometry geometry_;
  bool active_ = false;
  int chart_drawings_ = 0;
};

// Main.cD0Prv_Click: opens the view modally and puts the focus and the
// pointer back on the file list afterwards, where the main window's
// activation leaves them; nothing while the stitch-out runs.
void OpenFullScreenView(const std::string& pattern_caption, const std::string& copyright_line, QWidget* parent,
                        QWidget* file_list);
