/*
 * Paints a scrolled grid of framed thumbnails with a name under each, keeping the layout in twips
 * and converting to pixels when drawing. Build replaces the layout and names and drops the old
 * images; SetCell then supplies images one at a time, in any order. top_ is added to each cell's
 * vertical position, so it goes negative as the sheet scrolls down. The wheel only changes the
 * value of scroll_; the sheet itself moves through SetTop.
 */
#include "mainwindow/forms/thumbnail_sheet_box.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "model/main_state.h"
#include "platform/render/qt_text.h"

namespace {

// The floor of 1 keeps the division in ToPixels defined; the horizontal ratio serves both axes.
float Tpp() { return std::max(1.0f, MainState().TwipsPerPixelX); }
// Rounds down for negative positions too: at 15 twips per pixel, -20 becomes -2, where a plain
// cast would give -1.
int ToPixels(double twips) { return static_cast<int>(std::floor(twips / Tpp())); }

constexpr float kNameGap = 30;  // twips from the square to its name

}  // namespace

ThumbnailSheetBox::ThumbnailSheetBox(QWidget* parent)
    : PictureBox(parent), icons_(QStringLiteral(":/pictures/ThumbnailIcons.bmp")) {
  setAutoFillBackground(false);
  setCursor(Qt::PointingHandCursor);
}

void ThumbnailSheetBox::Build(const ThumbnailSheetBuild& build, std::vector<QString> names) {
  build_ = build;
  names_ = std::move(names);
  cells_.clear();
  top_ = 0;
  update();
}

void ThumbnailSheetBox::SetTop(long long top) {
  if (top == top_) return;
  top_ = top;
  update();
}

void ThumbnailSheetBox::SetCell(long long index, QImage cell) {
  cells_[index] = std::move(cell);
  update();
}

// The pointer leads into cells_, so it must not be kept across a Build; null means no image has
// been set.
const QImage* ThumbnailSheetBox::Cell(long long index) const {
  const auto found = cells_.find(index);
  return found == cells_.end() ? nullptr : &found->second;
}

float ThumbnailSheetBox::TextWidthTwips(const std::string& text) const {
  return static_cast<float>(QFontMetricsF(font()).horizontalAdvance(ToQString(text)) * Tpp());
}

QString ThumbnailSheetBox::PrintedName(long long index) const {
  if (index < 0 || index >= static_cast<long long>(names_.size())) return {};
  const std::string name = FromQString(names_[static_cast<std::size_t>(index)]);
  return ToQString(CutThumbnailName(name, build_.Geometry, [this](const std::string& t) { return TextWidthTwips(t); }));
}

void ThumbnailSheetBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().color(QPalette::Window));
  const ThumbnailGeometry& g = build_.Geometry;
  if (build_.Columns <= 0 || build_.Files <= 0) return;
  const auto pitch_y = static_cast<long long>(g.CellPitchY);
  const double height = static_cast<double>(this->height()) * Tpp();
  // The rows in view: from the one under the top edge to the one under the bottom edge.
  const long long first_row = std::max<long long>(0, (-top_ - static_cast<long long>(g.MarginTop)) / pitch_y);
  // With top_ -3000, a pitch of 2000, a top margin of 100 and a height of 4500 twips, the rows run
  // from 2900 / 2000 = 1 to 7500 / 2000 = 3.
  const long long last_row = std::min<long long>(
      build_.Rows - 1, static_cast<long long>((-static_cast<double>(top_) + height) / static_cast<double>(pitch_y)));
  const int side = ToPixels(g.ThumbSize);
  const QFontMetricsF metrics(font());
  painter.setPen(palette().color(QPalette::WindowText));
  for (long long row = first_row; row <= last_row; ++row) {
    for (int column = 0; column < build_.Columns; ++column) {
      const long long i = row * build_.Columns + column;
      // The last row may be short: 10 files in 4 columns stop at index 9, the second cell of row
      // 2.
      if (i >= build_.Files) break;
      const CellOrigin origin = ThumbnailCellOrigin(i, build_.Columns, g);
      const int x = ToPixels(static_cast<double>(origin.X));
      const int y = ToPixels(static_cast<double>(origin.Y + top_));
      // A cell without an image still gets its frame and name.
      if (const QImage* cell = Cell(i)) painter.drawImage(QPoint(x, y), *cell);
      painter.drawRect(x, y, side, side);
      const QString name = PrintedName(i);
      const double name_width = metrics.horizontalAdvance(name);
      const double name_x = x + (side - name_width) / 2;
      const double name_y = ToPixels(static_cast<double>(origin.Y + top_) + g.ThumbSize + kNameGap);
      // drawText places the baseline, so the ascent is added to make name_y the top of the text.
      painter.drawText(QPointF(name_x, name_y + metrics.ascent()), name);
    }
  }
}

void ThumbnailSheetBox::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  // Taking top_ off turns a window position into a sheet position: pixel 10 at 15 twips with top_
  // -3000 gives 3150.
  if (Pressed) Pressed(at.x() * Tpp(), at.y() * Tpp() - static_cast<double>(top_));
  event->accept();
}

void ThumbnailSheetBox::wheelEvent(QWheelEvent* event) {
  if (scroll_ == nullptr) return;
  // Qt reports 120 for one wheel notch, positive when turned away from the user, hence the
  // subtraction below.
  const int steps = event->angleDelta().y() / 120;
  scroll_->setValue(scroll_->value() - steps * scroll_->singleStep());
  event->accept();
}
