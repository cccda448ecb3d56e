#pragma once
// The thumbnail sheet cD0Thmb: it covers the client area and paints only
// the rows in view of a sheet that may be far taller than the window, from
// the cells drawn so far, which it keeps until the next build (the cache a
// later entry with the same column count reuses). The size button cBtn(32)
// and the scroll bar cD0ThmbSc stay in its top-left corner.
#include <QImage>
#include <QScrollBar>
#include <QString>
#include <functional>
#include <unordered_map>
#include <vector>

#include "mainwindow/thumbnail_sheet.h"
#include "platform/widgets/picture_box.h"

class ThumbnailSheetBox : public PictureBox {
 public:
  explicit ThumbnailSheetBox(QWidget* parent = nullptr);

  // A fresh sheet of the names given; the drawn cells are dropped.
  void Build(const ThumbnailSheetBuild& build, std::vector<QString> names);
  // The sheet's top T in twips (0 or negative).
  void SetTop(long long top);
  long long Top() const { return top_; }
  const ThumbnailSheetBuild& Layout() const { return build_; }

  // A drawn cell: an image of S x S pixels.
  void SetCell(long long index, QImage cell);
  const QImage* Cell(long long index) const;
  std::size_t CellCount() const { return cells_.size(); }
  // The name as printed under cell i.
  QString PrintedName(long long index) const;

  // The icon strip of seven 48-pixel icons.
  const QImage& Icons() const { return icons_; }

  // A press on the sheet at (x, y) twips of the sheet.
  std::function<void(double x, double y)> Pressed;
  QScrollBar* ScrollBar() const { return scroll_; }
  void SetScrollBar(QScrollBar* scroll) { scroll_ = scroll; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  float TextWidthTwips(const std::string& text) const;

  ThumbnailSheetBuild build_;
  std::vector<QString> names_;
  std::unordered_map<long long, QImage> cells_;
  long long top_ = 0;
  QImage icons_;
  QScrollBar* scroll_ = nullptr;
};
