#pragma once
// The window texture: the picture of the Textures folder that the skins paint
// behind every form, and the colours, covering method and highlight that its
// companion file (the picture's name with ".txt" appended) may set. The
// picture itself is the window layer's; this holds what is decided about it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/color.h"

// How a texture covers a form.
inline constexpr std::int16_t kTextureTiled = 0;
inline constexpr std::int16_t kTextureStretchedCut = 1;  // stretched over a cut with the window's proportions
inline constexpr std::int16_t kTextureStretchedWhole = 2;

struct WindowTextureState {
  // Colours from the companion file; kNoColor where it gives none.
  Color TextureBackColor = kNoColor;
  Color TextureForeColor = kNoColor;
  Color TextureGreyColor = kNoColor;
  std::int16_t TextureMethod = kTextureTiled;  // 0..2
  std::int16_t TextureHighlight = 0;  // 0..1; read and kept, used nowhere
};

WindowTextureState& WindowTexture();

// Reads the items of a companion file (Windows-1252) into the state, leaving
// what the file does not set as it was. An item ends at a line end or at a
// comma outside double quotes (the quote marks group and are dropped);
// leading blanks are skipped; ";" starts a comment; an item without "=" is
// skipped. Keys and values are upper-cased and trimmed: BACKCOLOR, FORECOLOR
// and GREYCOLOR take hexadecimal 00BBGGRR (no digits: black; FFFFFFFF: not
// given; more than eight digits: ignored), METHOD and HIGHLIGHT a decimal
// number limited to 0..2 and 0..1 and rounded. The last of repeated keys
// counts; other keys are ignored.
void ReadTextureCompanion(std::string_view bytes, WindowTextureState& state);

// The largest texture: a tile needs far less than a picture of 4,096 pixels
// a side. Its file holds at most such a picture uncompressed at 32 bits a
// pixel, with room for a header, so a larger file is refused before it is
// read; the picture loader refuses a picture with a longer side.
inline constexpr int kMaxTexturePictureSide = 4096;
inline constexpr std::int64_t kMaxTextureFileBytes =
    std::int64_t{kMaxTexturePictureSide} * kMaxTexturePictureSide * 4 + 1024 * 1024;

// True when the file at `path` is larger than kMaxTextureFileBytes, looked
// at before anything is read: a picture loader may take seconds over a file
// of gigabytes before it gives up. A file whose size cannot be looked at is
// left to the loader, which fails on it.
bool TextureFileTooLarge(const std::string& path);

// What a texture loader made of a path: a picture, none (no path, or a file
// that is missing or no picture), or none because the picture is larger
// than any texture needs.
enum class TexturePicture { kLoaded, kNone, kTooLarge };

// Loads a texture picture from a path, or empties the picture when the path
// is ""; only kLoaded leaves a picture.
using TexturePictureLoader = std::function<TexturePicture(const std::string& path)>;

// Loads the picture named by the setting BckImage from the textures folder
// (found without regard to case) through the loader, then resets the
// companion values and reads the companion file of the picture loaded, when
// there is one. When the picture is missing or cannot be read BckImage
// becomes "". A picture refused for its size (a file larger than
// kMaxTextureFileBytes, the loader then asked to empty its picture, or a
// side past kMaxTexturePictureSide) keeps BckImage, the user's choice, and
// the window draws no texture.
void LoadWindowTexture(const TexturePictureLoader& load_picture);

// Twips to pixels by whole numbers: both rounded (halves to even), then
// divided with the remainder dropped.
std::int32_t TwipsToWholePixels(double twips, float twips_per_pixel);

// The tiles of method 0: columns 0..LastColumn and rows 0..LastRow, each tile
// at (column x picture width, row x picture height), so that they cover more
// than the form's outer size. Both -1 for a picture without size.
struct TextureTiles {
  int LastColumn = -1;
  int LastRow = -1;
};
TextureTiles CountTextureTiles(float form_width, float form_height, float picture_width, float picture_height);

// The stretch of methods 1 and 2, in pixels: the source rectangle starts at
// the picture's top-left corner; the target starts at the form's.
struct TextureStretch {
  std::int32_t SourceWidth = 0;
  std::int32_t SourceHeight = 0;
  std::int32_t TargetWidth = 0;
  std::int32_t TargetHeight = 0;
};
// From the form's client width and height as GetClientWidth and
// GetClientHeight give them in pixels (one more than the client size) and
// the picture's size in twips.
TextureStretch TextureStretchSource(std::int16_t method, std::int32_t client_width_value,
                                    std::int32_t client_height_value, float picture_width, float picture_height,
                                    float twips_per_pixel_x, float twips_per_pixel_y);
