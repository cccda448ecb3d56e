/*
 * Lets the two layers paint a widget whose size is also told in twips.
 */
#include "platform/widgets/picture_box.h"

#include <QPaintEvent>
#include <QPainter>

#include "model/main_state.h"

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), layers_(*this) {
  // Qt skips erasing the background, since the layers' Paint fills the whole exposed rectangle
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

float PictureBox::WidthTwips() const { return static_cast<float>(width()) * MainState().TwipsPerPixelX; }
float PictureBox::HeightTwips() const { return static_cast<float>(height()) * MainState().TwipsPerPixelY; }

void PictureBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  layers_.Paint(painter, event->rect());
}
