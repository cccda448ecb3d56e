#pragma once
// The skin of every form: the window texture painted as the form's
// background, the skin's colours given to its controls, captions translated
// from the keys in their Tags, the autofocus controls registered and the
// file list's frame taken away. Each form calls ApplySkin when it loads; the
// main window again after its size or the texture options change.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

class PictureBox;

struct SkinWidgetState {
  // The texture as loaded (the main window's hidden picture cD0Bkg); null
  // when there is none.
  QImage WindowTexturePicture;
  // Controls registered by a "+" in their Tag, entries 1..AutofocusWindowCount
  // (entry 0 unused); a destroyed control reads as null. The message dialog
  // puts the count back when it closes.
  std::vector<QPointer<QWidget>> AutofocusWindows{nullptr};
  std::int16_t AutofocusWindowCount = 0;
  // The main window's preview (cD0Prv), whose colours the skin leaves alone.
  QPointer<QWidget> PreviewPicture;
};

SkinWidgetState& SkinWidgets();

// Loads the texture named by BckImage from the textures folder (any picture
// format Qt reads) and its companion file (drawing/window_texture.h).
void LoadWindowTexture();

// Prepares the form: its background (when it keeps layers), the average
// colour of that background, then every control of the form (nested ones
// and actions included, other windows' excluded).
void ApplySkin(QWidget& form);

// Paints the form's background again (when it keeps layers), as after the
// form has grown: the area it gained would show no texture.
void RepaintSkinBackground(QWidget& form);

// Copies the rectangle (twips of the form) of the form's background into
// the box at its top-left corner and makes it the box's background.
void CopyPictureRegion(QWidget& form, std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom,
                       PictureBox& box);

// Sets a control's caption as the skin does; a label without a buddy shows
// its hot-key ampersands as plain text would ("&&" as "&", a lone "&" not).
void SetControlCaption(QObject& control, const QString& caption);
