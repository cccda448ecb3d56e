/*
 * Shows the loaded pattern in a modal, frameless window fitted to the desktop work area. The
 * constructor computes the geometry once, then either paints a picture into the box or leaves an
 * empty background for a chart. The chart is drawn over that background by Activate, which event()
 * runs once per activation, guarded by active_. The shared DialogClosed flag makes one such
 * activation pass without drawing. The close button and reject() both end in ClickClose, and
 * OpenFullScreenView wraps the modal run with the busy cursor and the hand-back of the focus.
 */
#include "mainwindow/forms/full_screen_form.h"

#include <QEvent>
#include <QImage>
#include <QPainter>

#include "base/folder_lookup.h"
#include "drawing/chart_drawing.h"
#include "drawing/control_drawing.h"
#include "drawing/drawing_primitives.h"
#include "drawing/grid_lines.h"
#include "drawing/sewing_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "platform/render/qt_color.h"
#include "platform/render/qt_text.h"
#include "printing/print_run.h"
#include "services/busy_cursor.h"
#include "services/desktop_port.h"
#include "services/dialog_state.h"
#include "services/event_sounds.h"
#include "services/forms/control_helpers.h"
#include "services/forms/form_skin.h"
#include "services/forms/twips_geometry.h"
#include "services/help_file.h"
#include "services/settings.h"

namespace {

// Left and top offset of the chart inside the box. The pattern and its grid lines have to be drawn
// with the same offset, or the lines would no longer meet the stitches.
constexpr float kChartOrigin = 144;

QLabel* CentredLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

void DrawSunkenBorder(DrawingSurface& surface, float width, float height) {
  const MainWindowState& main = MainState();
  Draw3DBorder(surface, SunkenBorderRect(width, height, main.TwipsPerPixelX, main.TwipsPerPixelY), kBorderSunken);
}

}  // namespace

// The order of the steps matters: the geometry needs the content size, and FillBox may cut its
// background out of the form's skin, so it runs after ApplySkin and after the box has its final
// place.
FullScreenForm::FullScreenForm(const std::string& pattern_caption, const std::string& copyright_line,
                               QWidget* parent)
    : Form(parent) {
  setObjectName(QStringLiteral("FullScreen"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool);
  setFont(InterfaceFont());

  cBtn = new QPushButton(QStringLiteral("X"), this);
  cBtn->setObjectName(QStringLiteral("cBtn"));
  QFont bold = InterfaceFont(8.25);
  bold.setBold(true);
  cBtn->setFont(bold);
  // QDialog makes a focused auto-default button the default one; with that off, Return does not
  // close the view by way of this button.
  cBtn->setAutoDefault(false);
  connect(cBtn, &QPushButton::clicked, this, [this] { ClickClose(); });
  cPrv = new PictureBox(this);
  cPrv->setObjectName(QStringLiteral("cPrv"));
  cPrv->setEnabled(false);
  // Slots 3 and 4 are the ones filled; the others stay null, so code that walks eLgd has to test
  // each entry.
  eLgd[3] = CentredLabel(this, "eLgd(3)");
  eLgd[4] = CentredLabel(this, "eLgd(4)");

  // Form_Load. A dialog that closed where the platform activated no window
  // after it leaves its mark behind: it must not keep the chart undrawn.
  ApplicationHelpFile().clear();
  Dialog().DialogClosed = false;
  const MainWindowState& main = MainState();
  const PatternModel& pattern = Pattern();
  const LongRect area = Desktop().WorkAreaTwips();
  QImage picture;
  // For a chart the size is the pattern's own width and height; for a picture both values are
  // replaced below by the picture's size in twips.
  float content_width = pattern.PatternWidth;
  float content_height = pattern.PatternHeight;
  const bool is_picture = pattern.PictureViewMode != 0;
  if (is_picture) {
    if (!picture.load(ToQString(pattern.TempPictureFilePath)) || picture.isNull()) {
      // An unreadable picture: a white page of the usable area.
      const int width = TwipsToPixelsX(static_cast<double>(area.Right - area.Left) - 315);
      // At 15 twips per pixel, a work area 16200 twips high gives (16200 - 540) / 15 = 1044
      // pixels.
      const int height = TwipsToPixelsY(static_cast<double>(area.Bottom - area.Top) - 540);
      // A QImage with a zero side is a null image, so a very small area still yields one pixel
      // each way.
      picture = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
      picture.fill(Qt::white);
    }
    content_width = static_cast<float>(picture.width()) * main.TwipsPerPixelX;
    content_height = static_cast<float>(picture.height()) * main.TwipsPerPixelY;
  }
  geometry_ = FullScreenGeometryOf(area, content_width, content_height, main.TwipsPerPixelX, main.TwipsPerPixelY);
  const FullScreenGeometry& g = geometry_;
  SetTwipsGeometry(*this, g.Left, g.Top, g.Width, g.Height);
  ApplySkin(*this);

  SetTwipsGeometry(*cBtn, g.ButtonLeft, g.ButtonTop, 240, 240);
  SetTwipsGeometry(*eLgd[3], g.CaptionLeft, g.CaptionTop, g.UsableWidth, 240);
  SetTwipsGeometry(*eLgd[4], g.CaptionLeft, g.CopyrightTop, g.UsableWidth, 240);
  cPrv->hide();
  SetTwipsGeometry(*cPrv, g.BoxLeft, g.BoxTop, g.BoxWidth, g.BoxHeight);

  eLgd[3]->setText(ToQString(
      FullScreenCaption(main.OutputTarget, pattern.PatternTitle, main.CurrentPatternPath, pattern_caption)));
  eLgd[4]->setText(ToQString(copyright_line));

  PictureLayers& layers = cPrv->Layers();
  if (is_picture) {
    // The whole picture stretched smoothly onto the whole box.
    QImage box(cPrv->width(), cPrv->height(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and transparent parts of the picture let this white
    // show through.
    box.fill(Qt::white);
    {
      // The inner block ends the painter before the image is handed on; a QImage should not be
      // passed around while a painter is still active on it.
      QPainter painter(&box);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(box.rect(), picture);
    }
    layers.SetPicture(box);
    DrawSunkenBorder(layers.Surface(), static_cast<float>(g.BoxWidth), static_cast<float>(g.BoxHeight));
  } else {
    FillBox();
  }
  cPrv->show();
}

// Prepares the background for a chart in three cases. In each the drawing is cleared after the
// background is chosen and before any border, since clearing later would wipe the border away.
void FullScreenForm::FillBox() {
  const MainWindowState& main = MainState();
  const PatternModel& pattern = Pattern();
  const Settings& settings = Setting();
  PictureLayers& layers = cPrv->Layers();
  const float width = static_cast<float>(geometry_.BoxWidth);
  const float height = static_cast<float>(geometry_.BoxHeight);
  if (main.OutputTarget == 1) {
    // With OutputTarget 1 a transparent background means plain white, and entry 1 of the setting
    // decides; the other targets look at entry 0 and show the skin instead.
    layers.SetBackColor(settings.TransparentBackground[1] ? 0xFFFFFF : pattern.Palette[0].FillColor);
    layers.ClearDrawing();
    DrawSunkenBorder(layers.Surface(), width, height);
  } else if (settings.TransparentBackground[0]) {
    // The form's own skin behind the box becomes its picture; no frame.
    const QImage& skin = Layers().Picture();
    // The box's geometry is in the form's pixels, so the copied piece continues the skin around it
    // without a visible edge.
    if (!skin.isNull()) layers.SetPicture(skin.copy(cPrv->geometry()));
    else layers.SetBackColor(main.ButtonFaceColor);
    layers.ClearDrawing();
  } else {
    layers.SetBackColor(pattern.Palette[0].FillColor);
    layers.ClearDrawing();
    if (pattern.IsEmbroideryPattern || pattern.IsQuiltPattern)
      TileFabricPicture(layers.Surface(), FindFileInFolder(main.MachineTexturesFolder, settings.EmbBckTx));
    DrawSunkenBorder(layers.Surface(), width, height);
  }
}

// Nothing is cleared before drawing, so a later activation draws the same chart over itself.
void FullScreenForm::Activate() {
  if (Dialog().DialogClosed) {
    Dialog().DialogClosed = false;
    return;
  }
  // Paints the window at once; a chart may take a while, and a scheduled update would wait until
  // it is finished.
  repaint();
  MoveMouseToControl(*cBtn);
  const PatternModel& pattern = Pattern();
  if (pattern.PictureViewMode != 0) return;
  PrintPageState& page = PrintPage();
  // Both drawing calls run with progress reports suppressed; the flag is shared state and must be
  // reset afterwards for other drawing.
  page.SuppressDrawProgress = true;
  DrawingSurface& surface = cPrv->Layers().Surface();
  DrawPattern(pattern, surface, geometry_.CellSize, kChartOrigin, kChartOrigin);
  DrawGridLines(surface, pattern, geometry_.CellSize, kChartOrigin, kChartOrigin);
  page.SuppressDrawProgress = false;
  ++chart_drawings_;
  // Drawing goes into the layer's surface and reaches the screen with this update.
  cPrv->update();
}

void FullScreenForm::ClickClose() {
  PlayEventSound(event_sound::kButtonClick, false);
  // The constructor emptied this path, so it is looked up again before the dialog ends.
  ApplicationHelpFile() = GetHelpFilePath();
  done(QDialog::Accepted);
}

// Escape and closing the window arrive here; the inherited reject would skip the sound and leave
// the help path empty.
void FullScreenForm::reject() { ClickClose(); }

// Show counts as an activation because some platforms send no WindowActivate. Show followed by
// WindowActivate runs Activate once; after a WindowDeactivate the next WindowActivate runs it
// again.
bool FullScreenForm::event(QEvent* event) {
  const bool handled = Form::event(event);
  if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && !active_) {
    // Set before the call, so that events raised by the repaint or the focus change inside
    // Activate cannot start a second drawing.
    active_ = true;
    Activate();
  }
  if (event->type() == QEvent::WindowDeactivate) active_ = false;
  return handled;
}

void OpenFullScreenView(const std::string& pattern_caption, const std::string& copyright_line, QWidget* parent,
                        QWidget* file_list) {
  if (!FullScreenMayOpen(Sewing().SewingRunning, PrintRunning())) return;
  PlayEventSound(event_sound::kButtonClick, false);
  SetBusyCursor(true);
  {
    // The block destroys the view before DialogClosed is set below. The busy cursor covers the
    // construction and goes off before exec starts taking input.
    FullScreenForm view(pattern_caption, copyright_line, parent);
    SetBusyCursor(false);
    view.exec();
  }
  SetBusyCursor(false);
  // The main window's activation as the view goes leaves the focus and the
  // pointer here, as after any dialog.
  Dialog().DialogClosed = true;
  if (file_list) MoveMouseToControl(*file_list);
}
