/*
 * Shows the simulation's needle and thread label by moving and restyling two widgets the main form
 * already has; nothing is created or owned here. Positions and sizes are exchanged in twips and
 * converted to pixels at the widget, while colours reach it as style sheets.
 */
#include "mainwindow/forms/main_form_sewing.h"

#include "mainwindow/forms/main_form.h"
#include "platform/render/qt_color.h"
#include "platform/render/qt_text.h"
#include "services/forms/twips_geometry.h"

namespace {

constexpr float kNeedleSize = 240;  // twips, as the display places the marker

// Gives the "#rrggbb" form that style sheets accept.
QString Rgb(Color c) { return ToQColor(c).name(); }

}  // namespace

void MainFormSewing::ShowNeedle(bool visible) {
  form_.cD0Shp->setVisible(visible);
  if (visible) form_.cD0Shp->raise();
}

void MainFormSewing::MoveNeedle(float left, float top) {
  SetTwipsGeometry(*form_.cD0Shp, left, top, kNeedleSize, kNeedleSize);
  form_.cD0Prv->update();  // the stitch drawn up to here
}

void MainFormSewing::SetNeedleColors(Color fill, Color border) {
  // Half the side as corner radius turns the square into a circle: 240 twips are 16 pixels at 15
  // twips to the pixel, so the radius is 8.
  const int radius = TwipsToPixelsX(kNeedleSize) / 2;
  form_.cD0Shp->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid %2; border-radius: %3px;")
                                  .arg(Rgb(fill), Rgb(border))
                                  .arg(radius));
}

void MainFormSewing::ShowLabel(bool visible) {
  form_.cD0Shl->setVisible(visible);
  if (visible) form_.cD0Shl->raise();
}

void MainFormSewing::SetLabelCaption(const std::string& caption) {
  form_.cD0Shl->setText(ToQString(caption));
  form_.cD0Shl->adjustSize();
}

void MainFormSewing::SetLabelColors(Color back, Color fore) {
  form_.cD0Shl->setStyleSheet(
      QStringLiteral("background-color: %1; color: %2; border: 1px solid %2;").arg(Rgb(back), Rgb(fore)));
  form_.cD0Shl->setAlignment(Qt::AlignCenter);
  // The style sheet adds a border, so the label is fitted to its text again.
  form_.cD0Shl->adjustSize();
}

// Measures what the text and style need, not the label's present width.
float MainFormSewing::LabelWidth() const { return PixelsToTwipsX(form_.cD0Shl->sizeHint().width()); }

void MainFormSewing::MoveLabel(float left, float top) { MoveTwips(*form_.cD0Shl, left, top); }
