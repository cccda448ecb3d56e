#pragma once
// The print preview: a frameless modal window over the desktop work area
// that shows the run's page images one, two or four at a time, pages
// through them, magnifies the page under the pointer in a glass (a child
// the mouse passes through), exports the pages, and closes with Print
// (DialogResult -1) or Close (0). Layout, paging and glass arithmetic live
// in printing/preview/; this file only draws and routes events. Its answer
// is how it was closed: Escape and the window's close answer as Close does,
// whatever a dialog shown before it or over it answered.
#include <QImage>
#include <QPushButton>
#include <array>
#include <functional>
#include <map>

#include "platform/widgets/form.h"
#include "platform/widgets/picture_box.h"
#include "printing/preview/preview_view.h"

class QLabel;
class PrintPreviewWindow;

// A shown page picture: reports pointer moves and presses to the window.
class PreviewPagePicture : public PictureBox {
 public:
  PreviewPagePicture(PrintPreviewWindow& window, int index, QWidget* parent);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  PrintPreviewWindow& window_;
  int index_;
};

class PrintPreviewWindow : public Form {
 public:
  // Reads page n's image; a null image stands for a missing one.
  using PageLoader = std::function<QImage(int)>;
  // work_area: the desktop work area in screen pixels. Without a loader the
  // page images are read from the instance work folder.
  explicit PrintPreviewWindow(const QRect& work_area, PageLoader loader = {}, QWidget* parent = nullptr);

  // Buttons by their index: 0 Print, 1, 2, 4 pages per view, 96 Export,
  // 97 Previous, 98 Next, 99 Close.
  QPushButton* Button(int index) const;
  PictureBox* PagePicture(int i) const { return pictures_[static_cast<std::size_t>(i - 1)]; }
  PictureBox* Glass() const { return glass_; }
  std::int16_t FirstShownPage() const { return first_shown_page_; }
  const PreviewLayout& Layout() const { return layout_; }
  int PageLoads() const { return page_loads_; }
  // -1 once closed with Print, else 0.
  std::int16_t Answer() const { return answer_; }

  // What an activation does: after a dialog of this window only clears
  // DialogClosed; else lays the pages out and puts the pointer on Close.
  void Activate();
  void LayoutPreviewPages(bool refresh);
  void ClickButton(int index);

  // Pointer events of picture i (pixels inside it).
  void PointerMoved(int picture, QPoint at);
  void PointerPressed(int picture, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

  // Every way out (Print, Close, Escape, the window's close) leaves the
  // window's answer in DialogResult and sets DialogClosed.
  void done(int result) override;

 protected:
  bool event(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void LoadPreviewPage(std::int16_t page, bool skip_if_loaded);
  QPixmap PageWithLabel(int picture, std::int16_t page) const;

  PageLoader loader_;
  std::map<int, QPushButton*> buttons_;
  QLabel* legend_ = nullptr;
  std::array<PreviewPagePicture*, 4> pictures_{};
  PictureBox* glass_ = nullptr;
  PreviewFrame frame_;
  PreviewLayout layout_;
  std::int16_t first_shown_page_ = 1;
  QImage holder_;  // cPrv(0): the full-size page image
  std::int16_t loaded_page_ = 0;
  int page_loads_ = 0;
  float last_x_ = -1, last_y_ = -1;
  std::int16_t last_magnification_ = 0, last_size_ = 0;
  bool last_caption_ = false;
  bool shown_once_ = false;
  bool first_activation_pending_ = false;
  std::int16_t answer_ = 0;
};

// The print command's entry point: shows the preview of the page images of
// the run just made (PageCounter pages) modally over the owner's screen and
// returns its answer: -1 when Print was pressed, 0 after Close, Escape or the
// window's close.
int ShowPrintPreview(QWidget* owner);
