/*
 * Paints a form's background from the loaded window texture and gives its controls the skin's
 * colours and translated captions. LoadWindowTexture puts the picture into SkinWidgets(), the
 * state the forms share, and has to run before ApplySkin for a texture to show. ApplySkin paints
 * first, which also renews MainState().TextureAverageColor, then asks for the colours, collects
 * the controls and hands them one by one to SkinControl. CopyPictureRegion reads the picture that
 * painting left in the form's layers, so it belongs after that.
 */
#include "services/forms/form_skin.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include "drawing/skin_colors.h"
#include "drawing/window_texture.h"
#include "model/color_arithmetic.h"
#include "model/main_state.h"
#include "platform/render/qt_color.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/picture_box.h"
#include "services/control_tags.h"
#include "services/forms/control_helpers.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace {

QString WithoutHotKeys(const QString& text);

float SkinTwipsX() { return MainState().TwipsPerPixelX; }
float SkinTwipsY() { return MainState().TwipsPerPixelY; }

// The tiles cover more than the form, so the whole drawn image is tiled.
void PaintTiled(PictureLayers& layers, const QImage& texture, QWidget& form) {
  const QRect outer = form.frameGeometry();
  const TextureTiles tiles =
      CountTextureTiles(static_cast<float>(outer.width()) * SkinTwipsX(), static_cast<float>(outer.height()) * SkinTwipsY(),
                        static_cast<float>(texture.width()) * SkinTwipsX(), static_cast<float>(texture.height()) * SkinTwipsY());
  // A negative last column means there is no tile to draw, and the surface stays as it was.
  if (tiles.LastColumn < 0) return;
  QImageSurface& surface = layers.Surface();
  // LastColumn and LastRow are indexes counted from 0, hence the + 1: LastColumn 3 with a texture
  // 256 pixels wide covers 1024 pixels. The image is cut to the surface where that is smaller.
  const QSize covered((tiles.LastColumn + 1) * texture.width(), (tiles.LastRow + 1) * texture.height());
  QImage tiled(surface.Image().size().boundedTo(covered), QImage::Format_RGB32);
  QPainter painter(&tiled);
  painter.fillRect(tiled.rect(), QBrush(texture));
  // The painter has to let go of the image before DrawImage reads it.
  painter.end();
  surface.DrawImage(tiled, tiled.rect(), tiled.rect());
}

// Sizes go in as twips, with the twips per pixel beside them, and the rectangles that come back
// are used as pixels. Both start at 0,0, so a source smaller than the texture is its top-left
// part.
void PaintStretched(PictureLayers& layers, const QImage& texture, QWidget& form, std::int16_t method) {
  const TextureStretch stretch = TextureStretchSource(
      method, GetClientWidth(form, false), GetClientHeight(form, false), static_cast<float>(texture.width()) * SkinTwipsX(),
      static_cast<float>(texture.height()) * SkinTwipsY(), SkinTwipsX(), SkinTwipsY());
  layers.Surface().DrawImage(texture, QRect(0, 0, stretch.TargetWidth, stretch.TargetHeight),
                             QRect(0, 0, stretch.SourceWidth, stretch.SourceHeight), true);
}

void PaintBackground(QWidget& form, PictureLayers& layers) {
  const QImage& texture = SkinWidgets().WindowTexturePicture;
  if (Setting().BckImage.empty() || texture.isNull()) {
    layers.SetPicture(QImage());
  } else {
    const std::int16_t method = WindowTexture().TextureMethod;
    if (method == kTextureTiled)
      PaintTiled(layers, texture, form);
    else
      PaintStretched(layers, texture, form, method);
  }
  layers.KeepDrawingAsPicture();
  const QImageSurface& surface = layers.Surface();
  // The average is read from the surface, so it must come after the drawing above; it then
  // describes the form painted last.
  MainState().TextureAverageColor = AverageBlockColor([&surface](int x, int y) { return surface.PixelAt(x, y); });
  form.update();
}

void SetForeground(QWidget& widget, Color color, Color dim) {
  SetTextColor(widget, color, dim);
  if (PictureLayers* layers = LayersOf(&widget)) layers->Surface().SetForeColor(color);
}

void SetBackground(QWidget& widget, Color color) {
  QPalette palette = widget.palette();
  // Qt draws different kinds of widgets from different roles: plain areas from Window, entry
  // fields and lists from Base, buttons from Button.
  for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
    palette.setColor(role, ToQColor(color));
  widget.setPalette(palette);
  if (PictureLayers* layers = LayersOf(&widget)) layers->SetBackColor(color);
}

// Entries count from 1, so the vector is one longer than the count: the third control makes it
// four long and sits at index 3. If the count was put back from 5 to 2, the next registration
// resizes to 4 and so drops the stale entries 4 and 5.
void RegisterAutofocus(QWidget* widget) {
  SkinWidgetState& skin = SkinWidgets();
  ++skin.AutofocusWindowCount;
  skin.AutofocusWindows.resize(static_cast<std::size_t>(skin.AutofocusWindowCount) + 1);
  skin.AutofocusWindows.back() = widget;
}

// An action has no widget and gets just its caption; the preview picture keeps its colours but its
// Tag is still read.
void SkinControl(QObject& control, Color back, Color text, Color dim) {
  auto* widget = qobject_cast<QWidget*>(&control);
  std::string tag = ControlTag(control);
  if (widget != nullptr && widget != SkinWidgets().PreviewPicture) {
    SetBackground(*widget, back);
    SetForeground(*widget, text, dim);
    // This overrides the text colour set just before, so a marked label is dim whether enabled or
    // not.
    if (qobject_cast<QLabel*>(widget) != nullptr && TagHasDimMark(tag)) SetForeground(*widget, dim, dim);
  }
  if (TakeAutofocusMark(tag)) {
    if (widget != nullptr) RegisterAutofocus(widget);
    // The Tag is stored without its mark, so a form skinned again does not register the control
    // twice.
    SetControlTag(control, tag);
  }
  if (const auto key = TagCaptionKey(tag)) {
    auto* label = qobject_cast<QLabel*>(&control);
    if (label != nullptr && label->buddy() == nullptr) {
      // A label of its own shows no hot key. Asked for with its ampersands
      // doubled, the text tells its own ("&&") from a hot key's: the first
      // pass undoes the doubling, the second drops the hot keys.
      label->setText(WithoutHotKeys(WithoutHotKeys(ToQString(GetText(*key, "", "", "", "", true)))));
    } else {
      SetControlCaption(control, ToQString(GetText(*key)));
    }
  }
  if (auto* files = dynamic_cast<FileListBox*>(&control)) files->setFrameShape(QFrame::NoFrame);
}

// The controls of a form in the order of its object tree: widgets and
// actions, but nothing inside another window (a dialog owned by the form),
// while the form's popup menus count as its own.
void CollectControls(QObject& parent, std::vector<QObject*>& controls) {
  for (QObject* child : parent.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // A menu is a window to Qt as well, so it needs the exception; for other windows the whole
    // subtree is left out.
    if (widget != nullptr && widget->isWindow() && qobject_cast<QMenu*>(widget) == nullptr) continue;
    if (widget != nullptr || qobject_cast<QAction*>(child) != nullptr) controls.push_back(child);
    // Objects that are neither widget nor action are not listed, but their children are still
    // searched.
    CollectControls(*child, controls);
  }
}

// An ampersand is dropped and the character after it kept as it is, even another ampersand: "&Save
// && Exit" becomes "Save & Exit". One at the very end has nothing to mark and is dropped.
QString WithoutHotKeys(const QString& text) {
  QString plain;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    else if (text[i] == u'&') continue;
    plain += text[i];
  }
  return plain;
}

}  // namespace

SkinWidgetState& SkinWidgets() {
  static SkinWidgetState state;
  return state;
}

void LoadWindowTexture() {
  LoadWindowTexture([](const std::string& path) {
    QImage& picture = SkinWidgets().WindowTexturePicture;
    // Cleared first, so that a path that is empty, refused or unreadable leaves no earlier texture
    // behind.
    picture = QImage();
    if (path.empty()) return TexturePicture::kNone;
    QImageReader reader(ToQString(path));
    // A picture larger than any tile needs is refused before it is decoded
    // where its header gives its size, and after otherwise.
    const auto too_large = [](const QSize& size) {
      return size.width() > kMaxTexturePictureSide || size.height() > kMaxTexturePictureSide;
    };
    // Without a size in the header reader.size() is -1 by -1, which passes here and leaves the
    // decision to the check after decoding.
    if (too_large(reader.size())) return TexturePicture::kTooLarge;
    picture = reader.read();
    if (picture.isNull()) return TexturePicture::kNone;
    if (too_large(picture.size())) {
      picture = QImage();
      return TexturePicture::kTooLarge;
    }
    picture = picture.convertToFormat(QImage::Format_RGB32);
    return TexturePicture::kLoaded;
  });
}

void RepaintSkinBackground(QWidget& form) {
  if (PictureLayers* layers = LayersOf(&form)) PaintBackground(form, *layers);
}

void ApplySkin(QWidget& form) {
  RepaintSkinBackground(form);
  const Color back = GetSkinBackColor();
  const Color text = GetSkinTextColor();
  const Color dim = GetSkinDimTextColor();
  std::vector<QObject*> controls;
  CollectControls(form, controls);
  for (QObject* control : controls) SkinControl(*control, back, text, dim);
}

void CopyPictureRegion(QWidget& form, std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom,
                       PictureBox& box) {
  PictureLayers* layers = LayersOf(&form);
  if (layers == nullptr) return;
  // Both edges belong to the rectangle, hence the + 1: at 15 twips per pixel, 150 to 300 gives 10
  // + 1 = 11 pixels. Subtracting as double keeps far apart edges from overflowing.
  const std::int32_t width = TwipsToWholePixels(static_cast<double>(right) - left, SkinTwipsX()) + 1;
  const std::int32_t height = TwipsToWholePixels(static_cast<double>(bottom) - top, SkinTwipsY()) + 1;
  const QRect wanted(TwipsToWholePixels(left, SkinTwipsX()), TwipsToWholePixels(top, SkinTwipsY()), width, height);
  const QImage& picture = layers->Picture();
  // Parts outside the picture are cut off, and the target shifts to match: a rectangle starting at
  // x = -3 reads from 0 and draws at 3 in the box.
  const QRect source = wanted & picture.rect();
  if (!source.isEmpty())
    box.Layers().Surface().DrawImage(picture, source.translated(-wanted.topLeft()), source);
  box.Layers().KeepDrawingAsPicture();
  box.update();
}

void SetControlCaption(QObject& control, const QString& caption) {
  if (auto* label = qobject_cast<QLabel*>(&control)) {
    // With a buddy, QLabel turns the ampersand into a shortcut itself, so the caption goes in
    // unchanged.
    label->setText(label->buddy() != nullptr ? caption : WithoutHotKeys(caption));
  } else if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
    button->setText(caption);
  } else if (auto* group = qobject_cast<QGroupBox*>(&control)) {
    group->setTitle(caption);
  } else if (auto* menu = qobject_cast<QMenu*>(&control)) {
    menu->setTitle(caption);
  } else if (auto* action = qobject_cast<QAction*>(&control)) {
    action->setText(caption);
  }
}
