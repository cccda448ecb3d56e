/*
 * Draws the run's page images into up to four child pictures and a magnified cut of one of them
 * into the glass. LayoutPreviewPages reads each shown page into holder_ and paints a scaled copy
 * from it, so the last page read is the one that stays there. A pointer move over another picture
 * reads that page again before the glass is cut from it. The view and glass choices are kept in
 * the shared settings, while the answer stays in the window until done() publishes it in the
 * dialog state.
 */
#include "platform/widgets/print_preview_window.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "model/main_state.h"
#include "model/print_state.h"
#include "platform/render/page_picture_writers.h"
#include "platform/widgets/control_properties.h"
#include "printing/preview/page_export.h"
#include "printing/preview/preview_glass.h"
#include "printing/print_target.h"
#include "services/busy_cursor.h"
#include "services/dialog_state.h"
#include "services/event_sounds.h"
#include "services/forms/control_helpers.h"
#include "services/forms/form_skin.h"
#include "services/settings.h"

namespace {

// Falls back to 15 twips a pixel while the factor is not positive, so PxX and PxY never divide by
// zero.
float Tx() { return MainState().TwipsPerPixelX > 0 ? MainState().TwipsPerPixelX : 15; }
float Ty() { return MainState().TwipsPerPixelY > 0 ? MainState().TwipsPerPixelY : 15; }
// Rounds down, also below zero where a plain cast would round towards it: at 15 twips a pixel,
// 1000 twips give 66 pixels and -20 give -2, not -1.
int PxX(float twips) { return static_cast<int>(std::floor(twips / Tx())); }
int PxY(float twips) { return static_cast<int>(std::floor(twips / Ty())); }

const QColor kTagBack(255, 0, 0);
const QColor kFrame(64, 64, 64);

// The framed border of the page pictures and the glass.
void DrawFrame(QPainter& painter, const QSize& size) {
  painter.setPen(kFrame);
  painter.setBrush(Qt::NoBrush);
  // An outline drawn with a one-pixel pen reaches one pixel past the width and height given, so
  // one less keeps its right and bottom edges inside the image.
  painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
}
const QColor kTagFore(255, 255, 255);

// The index is the number ClickButton acts on and the top is in twips. The enabled flag is only
// the state at creation: the page count and each layout change some of them afterwards.
struct ButtonDesign {
  int index;
  int top;
  const char* tag;
  bool enabled;
};
constexpr ButtonDesign kButtons[] = {
    {0, 135, "5401", true},    {96, 555, "540E", true},   {1, 1110, "5402", false}, {2, 1530, "5403", false},
    {4, 1950, "5404", false},  {97, 5715, "5410", false}, {98, 6135, "5411", false}, {99, 6690, "5412", true},
};

}  // namespace

PreviewPagePicture::PreviewPagePicture(PrintPreviewWindow& window, int index, QWidget* parent)
    : PictureBox(parent), window_(window), index_(index) {
  // Without tracking, moves would arrive only while a mouse button is held, and the glass could
  // not follow a free pointer.
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
}

void PreviewPagePicture::mouseMoveEvent(QMouseEvent* event) {
  window_.PointerMoved(index_, event->position().toPoint());
}

void PreviewPagePicture::mousePressEvent(QMouseEvent* event) {
  window_.PointerPressed(index_, event->button(), event->modifiers());
}

PrintPreviewWindow::PrintPreviewWindow(const QRect& work_area, PageLoader loader, QWidget* parent)
    : Form(parent), loader_(std::move(loader)) {
  if (!loader_) loader_ = [](int page) { return ReadPageImage(PageImagePath(page)); };
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);
  setMouseTracking(true);
  setObjectName("Preview");
  SetHelpContextId(*this, 11);
  setGeometry(work_area);
  // Comes before the buttons and the legend, which take their column from it; each layout and the
  // glass use it again later.
  frame_ = MakePreviewFrame(static_cast<float>(work_area.width()) * Tx(),
                            static_cast<float>(work_area.height()) * Ty());
  const int column = PxX(frame_.ButtonColumnLeft);
  for (const ButtonDesign& design : kButtons) {
    auto* button = new QPushButton(this);
    SetControlTag(*button, design.tag);
    button->setGeometry(column, PxY(static_cast<float>(design.top)), PxX(1500), PxY(330));
    button->setEnabled(design.enabled);
    const int index = design.index;
    connect(button, &QPushButton::clicked, this, [this, index] { ClickButton(index); });
    buttons_[index] = button;
  }
  legend_ = new QLabel(this);
  SetControlTag(*legend_, "540F");
  legend_->setWordWrap(true);
  legend_->setGeometry(column, PxY(2460), PxX(1560), PxY(195) * 2);
  // Pictures count from 1 for callers and from 0 in the array. They start hidden, and
  // LayoutPreviewPages shows those that have a page.
  for (int i = 1; i <= 4; ++i) {
    pictures_[static_cast<std::size_t>(i - 1)] = new PreviewPagePicture(*this, i, this);
    pictures_[static_cast<std::size_t>(i - 1)]->hide();
  }
  glass_ = new PictureBox(this);
  glass_->setAttribute(Qt::WA_TransparentForMouseEvents);  // moves reach the page below
  glass_->setEnabled(false);
  glass_->hide();
  ApplySkin(*this);

  const std::int16_t count = PrintPage().PageCounter;
  // A view is offered only when the pages can fill it: with 3 pages the buttons for 1 and 2 are on
  // and the one for 4 stays off.
  buttons_[1]->setEnabled(count > 1);
  buttons_[2]->setEnabled(count > 1);
  buttons_[4]->setEnabled(count >= 4);
  Settings& settings = Setting();
  // The settings are shared with the rest of the program, so their values are adjusted here before
  // the first layout or glass uses them, and the adjusted values are stored back.
  settings.PPVisPag = ReducePagesPerView(settings.PPVisPag, count);
  settings.PPGlsMgn = ClampGlassMagnification(settings.PPGlsMgn);
  settings.PPGlsSiz = ClampGlassSize(settings.PPGlsSiz);
}

QPushButton* PrintPreviewWindow::Button(int index) const {
  const auto found = buttons_.find(index);
  return found == buttons_.end() ? nullptr : found->second;
}

bool PrintPreviewWindow::event(QEvent* e) {
  if (e->type() == QEvent::Show && !shown_once_) {
    // The first showing draws the pages, also where the platform never
    // activates the window; the activation that follows it does nothing.
    shown_once_ = true;
    // Both flags are set before the base class handles the showing, so an activation that arrives
    // during it, or during the repaints of the layout, already counts as the first and does not
    // lay out a second time.
    first_activation_pending_ = true;
    const bool result = Form::event(e);
    // A flag left by an earlier dialog would make the next real activation return without laying
    // out.
    Dialog().DialogClosed = false;
    LayoutPreviewPages(true);
    MoveMouseToControl(*buttons_[99]);
    return result;
  }
  if (e->type() == QEvent::WindowActivate && shown_once_) {
    if (first_activation_pending_)
      first_activation_pending_ = false;
    else
      Activate();
  }
  return Form::event(e);
}

void PrintPreviewWindow::Activate() {
  // The flag is used up here: the activation that follows a closed dialog leaves the pages as they
  // are, and the one after it lays them out again.
  if (Dialog().DialogClosed) {
    Dialog().DialogClosed = false;
    return;
  }
  LayoutPreviewPages(true);
  MoveMouseToControl(*buttons_[99]);
}

// The page number is remembered whatever the loader returns, so a missing page is not asked for
// again at every pointer move. A layout passes false and thus reads its pages afresh.
void PrintPreviewWindow::LoadPreviewPage(std::int16_t page, bool skip_if_loaded) {
  if (skip_if_loaded && loaded_page_ == page) return;
  SetBusyCursor(true);
  loaded_page_ = page;
  holder_ = loader_(page);
  ++page_loads_;
  SetBusyCursor(false);
}

// Paints whatever holder_ contains, so LoadPreviewPage must have run for the same page just
// before; the page number given here only becomes the text of the label. With a null holder_ the
// sheet stays white but still gets its frame and label.
QPixmap PrintPreviewWindow::PageWithLabel(int picture, std::int16_t page) const {
  const QSize size(std::max(1, PxX(layout_.PictureWidth)), std::max(1, PxY(layout_.PictureHeight)));
  QImage shown(size, QImage::Format_RGB32);
  shown.fill(Qt::white);
  QPainter painter(&shown);
  if (!holder_.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), holder_);
  }
  DrawFrame(painter, size);
  if (PagesHaveLabels(PrintPage().PageCounter)) {
    const QString text = QString(" %1 ").arg(page);
    const QFontMetrics metrics(font());
    // The text is measured in pixels but PageLabelCorner works in twips, so its size is converted
    // for the call and the corner it returns is converted back.
    const float tw = static_cast<float>(metrics.horizontalAdvance(text)) * Tx();
    const float th = static_cast<float>(metrics.height()) * Ty();
    const bool landscape = PrintPage().PageHeightTwips < PrintPage().PageWidthTwips;
    const TwipsPoint corner = PageLabelCorner(picture, Setting().PPVisPag, landscape, layout_.PictureWidth,
                                              layout_.PictureHeight, tw, th);
    const QRect tag(PxX(corner.X), PxY(corner.Y), metrics.horizontalAdvance(text), metrics.height());
    painter.fillRect(tag, kTagBack);
    painter.setPen(kTagFore);
    painter.setFont(font());
    painter.drawText(tag, Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  painter.end();
  return QPixmap::fromImage(shown);
}

void PrintPreviewWindow::LayoutPreviewPages(bool refresh) {
  SetBusyCursor(true);
  const std::int16_t count = PrintPage().PageCounter;
  const std::int16_t per_view = Setting().PPVisPag;
  const PagingButtons paging = PagingButtonStates(count, first_shown_page_, per_view);
  buttons_[97]->setEnabled(paging.Previous);
  buttons_[98]->setEnabled(paging.Next);
  for (PreviewPagePicture* picture : pictures_) picture->hide();
  glass_->hide();
  // Reading the pages below does not return to the event loop, so only a direct repaint shows the
  // emptied window now and, in the loop, each page as soon as it is ready. Without refresh the
  // pages appear together after the return.
  if (refresh) repaint();
  layout_ = LayoutPreview(frame_.PageAreaWidth, frame_.PageAreaHeight, PrintPage().PageWidthTwips,
                          PrintPage().PageHeightTwips, per_view);
  for (int i = 1; i <= per_view; ++i) {
    const std::int16_t page = ShownPage(i, first_shown_page_, per_view, count);
    // A place without a page, as may be left at the end of the run, keeps its picture hidden from
    // the step above.
    if (page == 0) continue;
    LoadPreviewPage(page, false);
    PreviewPagePicture* picture = pictures_[static_cast<std::size_t>(i - 1)];
    const TwipsRect& place = layout_.Places[static_cast<std::size_t>(i - 1)];
    // The size is set before SetPicture, which builds the drawn image at the widget's present
    // size.
    picture->setGeometry(PxX(place.Left), PxY(place.Top), std::max(1, PxX(place.Width)),
                         std::max(1, PxY(place.Height)));
    picture->Layers().SetPicture(PageWithLabel(i, page).toImage());
    picture->show();
    if (refresh) repaint();
  }
  // No position inside a picture is negative, so the next move over one differs from the last and
  // draws the glass again, even at the same spot.
  last_x_ = -1;
  SetBusyCursor(false);
}

void PrintPreviewWindow::ClickButton(int index) {
  PlayEventSound(1, false);
  Settings& settings = Setting();
  switch (index) {
    case 1:
    case 2:
    case 4:
      // The view is already the chosen one, so neither the shown pages nor the first page change.
      if (index == settings.PPVisPag) return;
      first_shown_page_ = 1;
      settings.PPVisPag = static_cast<std::int16_t>(index);
      LayoutPreviewPages(true);
      return;
    case 97:
      first_shown_page_ = PreviousFirstPage(first_shown_page_, settings.PPVisPag);
      LayoutPreviewPages(false);
      return;
    case 98:
      first_shown_page_ = NextFirstPage(first_shown_page_, settings.PPVisPag, PrintPage().PageCounter);
      LayoutPreviewPages(false);
      return;
    case 96:
      glass_->hide();
      RunPageExport(buttons_[96]);
      MoveMouseToControl(*buttons_[96]);
      return;
    case 0:
    case 99:
      // Set before done(), which publishes answer_ and not its own argument.
      answer_ = static_cast<std::int16_t>(index == 0 ? -1 : 0);
      done(0);
      return;
    default: return;
  }
}

// Escape arrives with answer_ still 0, because only the Print button sets it to -1. Writing the
// result here replaces what a dialog opened over this window left there.
void PrintPreviewWindow::done(int result) {
  Dialog().DialogResult = answer_;
  Dialog().DialogClosed = true;
  Form::done(result);
}

void PrintPreviewWindow::PointerMoved(int picture, QPoint at) {
  const Settings& settings = Setting();
  const float x = static_cast<float>(at.x()) * Tx();
  const float y = static_cast<float>(at.y()) * Ty();
  // The glass settings are compared too, so after a click that changed one, a further move report
  // at the same spot still redraws the glass.
  if (x == last_x_ && y == last_y_ && settings.PPGlsMgn == last_magnification_ && settings.PPGlsSiz == last_size_ &&
      settings.PPGlsBar == last_caption_)
    return;
  const std::int16_t page = ShownPage(picture, first_shown_page_, settings.PPVisPag, PrintPage().PageCounter);
  if (page == 0) return;
  // Reads only when the pointer is over another page than the one held: after a layout of pages 1
  // and 2, holder_ has page 2, so the first move over page 1 reads it and the following ones reuse
  // it.
  LoadPreviewPage(page, true);
  last_x_ = x;
  last_y_ = y;
  last_magnification_ = settings.PPGlsMgn;
  last_size_ = settings.PPGlsSiz;
  last_caption_ = settings.PPGlsBar;

  GlassInput in;
  in.PointerX = x;
  in.PointerY = y;
  in.PictureWidth = layout_.PictureWidth;
  in.PictureHeight = layout_.PictureHeight;
  // The glass is a child of the window, not of the picture, so the picture's own place is needed
  // to turn the pointer's position into one for the glass.
  const QWidget* shown = PagePicture(picture);
  in.PictureLeft = static_cast<float>(shown->x()) * Tx();
  in.PictureTop = static_cast<float>(shown->y()) * Ty();
  in.PreviewScale = layout_.Scale;
  in.GlassBaseSize = frame_.GlassBaseSize;
  in.Magnification = settings.PPGlsMgn;
  in.Size = settings.PPGlsSiz;
  in.Caption = settings.PPGlsBar;
  in.TwipsPerPixelX = Tx();
  in.TwipsPerPixelY = Ty();
  const GlassGeometry g = ComputeGlass(in);

  // At 15 twips a pixel the caption adds 15 rows below the magnified part. Its text takes 14 of
  // them (210 twips), which leaves the last row to the frame.
  const int band = settings.PPGlsBar ? PxY(225) : 0;
  QImage image(std::max(1, g.PixelWidth), std::max(1, g.PixelHeight + band), QImage::Format_RGB32);
  image.fill(kTagBack);
  QPainter painter(&image);
  if (!holder_.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(0, 0, g.PixelWidth, g.PixelHeight, Qt::white);
    painter.drawImage(QRect(0, 0, g.PixelWidth, g.PixelHeight), holder_,
                      QRect(g.SourceLeft, g.SourceTop, g.SourceWidth, g.SourceHeight));
  }
  if (settings.PPGlsBar) {
    painter.fillRect(0, g.PixelHeight, g.PixelWidth, PxY(210), kTagBack);
    painter.setPen(kTagFore);
    painter.setFont(font());
    painter.drawText(QRect(0, g.PixelHeight, g.PixelWidth, PxY(210)), Qt::AlignHCenter | Qt::AlignTop,
                     QString::fromStdString(g.CaptionText));
  }
  DrawFrame(painter, image.size());
  painter.end();
  // Placed and sized first, as SetPicture builds the glass's drawn image at the size the widget
  // has then.
  glass_->setGeometry(PxX(g.Left), PxY(g.Top), image.width(), image.height());
  glass_->Layers().SetPicture(image);
  glass_->raise();
  glass_->show();
  glass_->update();
}

// Only changes the settings; the glass takes them up at the next pointer move. Held modifier keys
// are combined as bits, and a button other than left or right is passed on as 4.
void PrintPreviewWindow::PointerPressed(int, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= kShiftBit;
  if (modifiers & Qt::ControlModifier) shift |= kCtrlBit;
  if (modifiers & Qt::AltModifier) shift |= kAltBit;
  const int number = button == Qt::LeftButton ? kLeftButton : button == Qt::RightButton ? kRightButton : 4;
  Settings& settings = Setting();
  const GlassSettings next =
      ApplyGlassClick(GlassSettings{settings.PPGlsMgn, settings.PPGlsSiz, settings.PPGlsBar}, number, shift);
  settings.PPGlsMgn = next.Magnification;
  settings.PPGlsSiz = next.Size;
  settings.PPGlsBar = next.Caption;
}

void PrintPreviewWindow::mouseMoveEvent(QMouseEvent* event) {
  // Moves reach the window itself only outside the page pictures. Forgetting the position lets the
  // hidden glass come back when the pointer returns to the very spot it left.
  last_x_ = -1;
  glass_->hide();
  Form::mouseMoveEvent(event);
}

int ShowPrintPreview(QWidget* owner) {
  QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // The empty loader makes the constructor choose the one that reads the page image files.
  PrintPreviewWindow window(area, {}, owner);
  window.exec();
  return window.Answer();
}
