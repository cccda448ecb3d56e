// The main window's side of the display: the preview, its caption and the
// line under it, the information pages, the controls of the side panels
// that the display sets, and the sewing-speed slider.
#include <QImage>
#include <QSignalBlocker>

#include "drawing/chart_drawing.h"
#include "commands/forms/options_panel_form.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/info_pages.h"
#include "mainwindow/pattern_display.h"
#include "mainwindow/pattern_info.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "platform/render/qt_text.h"
#include "services/forms/control_helpers.h"
#include "services/forms/form_skin.h"
#include "services/forms/twips_geometry.h"

namespace {

// The display's requests on the form's controls.
class FormDisplayWindow final : public PatternDisplayWindow {
 public:
  // Built anew for each display or information page, so work_ lasts for one such call at most.
  explicit FormDisplayWindow(MainForm& form) : form_(form) {}

  void ShowPatternCaption(const std::string& caption) override {
    form_.PutStatusLineText(caption);
    form_.eD0Lgd[3]->show();
  }
  // Goes back through the form, which builds a second window object for the page; the work picture
  // of this one stays untouched.
  void ShowInfoPage(int mode) override { form_.ShowInfoPage(mode, 0); }

  void PlacePreview(float left, float top, float width, float height) override {
    // Hidden first, so the old picture is not seen at the new place. Nothing in this method shows
    // the box again.
    form_.cD0Prv->hide();
    SetTwipsGeometry(*form_.cD0Prv, left, top, width, height);
  }
  void EnablePreview(bool enabled) override { form_.cD0Prv->setEnabled(enabled); }
  DrawingSurface& PreviewSurface() override { return form_.cD0Prv->Layers().Surface(); }
  PictureView PreviewView() override {
    PictureView view;
    view.Control = static_cast<QWidget*>(form_.cD0Prv);
    // The callback captures the box, not this object, so it stays usable after this window is
    // gone, as long as the box lives.
    PictureBox* preview = form_.cD0Prv;
    view.Refresh = [preview] { preview->repaint(); };
    return view;
  }
  void ClearPreview(Color back_color) override {
    PictureLayers& layers = form_.cD0Prv->Layers();
    layers.SetPicture(QImage());
    layers.SetBackColor(back_color);
    layers.ClearDrawing();
  }
  void CopyTextureBehindPreview(float left, float top, float right, float bottom) override {
    // The order changes here: this method takes left, top, right, bottom, while the copy takes
    // left, right, top, bottom.
    CopyPictureRegion(form_, static_cast<std::int32_t>(left), static_cast<std::int32_t>(right),
                      static_cast<std::int32_t>(top), static_cast<std::int32_t>(bottom), *form_.cD0Prv);
  }
  bool LoadWorkPicture(const std::string& path, float& width, float& height) override {
    work_ = QImage(ToQString(path));
    // On failure width and height keep their values and work_ stays null, which makes
    // StretchWorkPicture use a blank.
    if (work_.isNull()) return false;
    width = static_cast<float>(work_.width()) * MainState().TwipsPerPixelX;
    height = static_cast<float>(work_.height()) * MainState().TwipsPerPixelY;
    return true;
  }
  void StretchWorkPicture(float blank_width, float blank_height) override {
    const MainWindowState& main = MainState();
    // Without a loaded picture a white one stands in. The sizes come in twips: 1500 by 600 at 15
    // twips a pixel gives 100 by 40 pixels. At least 1 pixel is kept, as an image of size zero
    // would be null.
    if (work_.isNull()) {
      work_ = QImage(std::max(1, static_cast<int>(blank_width / main.TwipsPerPixelX)),
                     std::max(1, static_cast<int>(blank_height / main.TwipsPerPixelY)), QImage::Format_RGB32);
      work_.fill(Qt::white);
    }
    PictureLayers& layers = form_.cD0Prv->Layers();
    layers.SetPicture(QImage());
    layers.ClearDrawing();
    QImageSurface& surface = layers.Surface();
    // The surface measures in twips, the target rectangle in pixels. The picture fills it whole,
    // so its proportions are not kept.
    const QRect target(0, 0, static_cast<int>(surface.Width() / main.TwipsPerPixelX),
                       static_cast<int>(surface.Height() / main.TwipsPerPixelY));
    surface.DrawImage(work_, target, work_.rect(), true);
    // Dropped after use: another call without a load would start from a blank.
    work_ = QImage();
  }

  void SetLegendTop(float top) override { MoveTwips(*form_.eD0Lgd[4], LeftTwips(*form_.eD0Lgd[4]), top); }
  void SetLegendText(const std::string& text) override {
    SetControlCaption(*form_.eD0Lgd[4], ToQString(text));
    // Painted at once, so the text shows while a long drawing keeps the event loop waiting.
    form_.eD0Lgd[4]->repaint();
  }
  float SewingBarWidth() override { return WidthTwips(*form_.cD0Sew); }
  void MoveSewingBar(float left, float top) override { MoveTwips(*form_.cD0Sew, left, top); }
  void PlaceNeedleMarker() override { SetTwipsGeometry(*form_.cD0Shp, 0, 0, 240, 240); }
  void MoveOpenButton(float left, float top) override { MoveTwips(*form_.cBtn[25], left, top); }

  void FocusButton(int index) override { form_.FocusButton(index); }
  void ShowBrowsingControls(int mode) override { form_.ShowBrowsingControls(mode); }
  void SetSymbolFontList(const std::vector<std::string>& fonts) override {
    // The first font added to an empty combo becomes current by itself; unblocked, that would look
    // like the user's choice.
    const QSignalBlocker quiet(form_.cD2Fnt);
    form_.cD2Fnt->clear();
    for (const std::string& font : fonts) form_.cD2Fnt->addItem(ToQString(font));
  }
  void EnableOption(int index, bool enabled) override {
    // The options form may not be built yet, and a slot in either array may be empty, so box and
    // label are tested one by one.
    if (form_.OptionsForm == nullptr) return;
    auto& boxes = form_.OptionsForm->cD4Opt;
    auto& labels = form_.OptionsForm->eD4Opt;
    if (index < 0 || index >= static_cast<int>(boxes.size())) return;
    if (QCheckBox* box = boxes[static_cast<std::size_t>(index)]) box->setEnabled(enabled);
    if (QLabel* label = labels[static_cast<std::size_t>(index)]) SetLabelEnabled(*label, enabled);
  }
  void SetCommandEnabled(int index, bool enabled) override { form_.SetCommandEnabled(index, enabled); }

 private:
  MainForm& form_;
  QImage work_;
};

}  // namespace

void MainForm::CreateDisplayControls() {
  eD0Lgd[4]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  cD2Fnt = new QComboBox(Panels[2]);
  // SelectSymbolFont finds the combo by this name, and CreatePaletteControls dereferences cD2Fnt,
  // so this has to run before them.
  cD2Fnt->setObjectName(QStringLiteral("cD2Fnt"));
  SetTwipsGeometry(*cD2Fnt, 150, 1650, 2550, 315);

  // The option boxes cD4Opt(2) and (16) that the display enables belong to
  // the options panel's form.

  // Main.cD0Spd_Change.
  connect(cD0Spd, &QScrollBar::valueChanged, this, [](int value) { SewingSpeedChanged(value); });
}

void MainForm::ShowLoadedPattern() { ShowLoadedPattern(kNoOwner, 0); }

void MainForm::ShowLoadedPattern(int owner_button, std::int16_t highlight) {
  // The free function of the same name needs its leading colons below, as the member's name hides
  // it in here.
  FormDisplayWindow window(*this);
  ::ShowLoadedPattern(window, Pattern(), GlyphTest(), owner_button, highlight);
  cD0Prv->update();
}

void MainForm::BuildPatternInfo() {
  try {
    ::BuildPatternInfo(Pattern());
  } catch (const std::exception&) {
    Pattern().PatternInfoText.clear();  // the caption stays as it was; the display shows the page
  }
  // Runs also after a failed build, with whatever caption MainState holds.
  PutStatusLineText(MainState().PatternCaption);
  eD0Lgd[3]->show();
}

void MainForm::ShowInfoPage(int mode, int) {
  FormDisplayWindow window(*this);
  ::ShowInfoPage(static_cast<InfoPageWindow&>(window), mode);
  cD0Prv->update();
}
