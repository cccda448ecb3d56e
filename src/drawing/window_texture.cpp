/*
 * Turns the texture setting into a picture, its companion values and the numbers needed to paint
 * it. LoadWindowTexture finds the file, has the loader take it and then passes the companion's
 * bytes to ReadTextureCompanion, which cuts them into items for ApplyItem. The results stay in the
 * one state that WindowTexture returns. The tile and stretch functions work from their arguments
 * alone.
 */
#include "drawing/window_texture.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "base/ascii_case.h"
#include "base/file_bytes.h"
#include "base/folder_lookup.h"
#include "base/numbers.h"
#include "base/value_helpers.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

// The result is a view into the caller's text, which must outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A colour value; false (setting unchanged) when it does not fit 32 bits.
bool HexColor(std::string_view value, Color& color) {
  const double number = NumberAtStart("&H" + std::string(value));
  if (number > 4294967295.0) return false;
  // Going through the unsigned type keeps the bits of values above 7FFFFFFF.
  color = static_cast<Color>(static_cast<std::uint32_t>(number));
  return true;
}

std::int16_t LimitedWhole(std::string_view value, double highest) {
  // Limiting before rounding keeps the number within 16 bits: with a highest of 2, "7" gives 2 and
  // "1.5" rounds to 2, while "0.5" rounds to 0.
  return static_cast<std::int16_t>(RoundHalfEven(ClampValue(NumberAtStart(value), 0.0, highest)));
}

void ApplyItem(const std::string& raw, WindowTextureState& state) {
  const std::string_view item = Trimmed(raw);
  if (item.empty() || item.front() == ';') return;
  const std::size_t equals = item.find('=');
  if (equals == std::string_view::npos) return;
  // Upper-casing ASCII letters keeps the length, so the position of "=" found in the item also
  // holds here.
  const std::string upper = ToUpperAscii(item);
  const std::string_view key = Trimmed(std::string_view(upper).substr(0, equals));
  const std::string_view value = Trimmed(std::string_view(upper).substr(equals + 1));
  if (key == "BACKCOLOR") {
    HexColor(value, state.TextureBackColor);
  } else if (key == "FORECOLOR") {
    HexColor(value, state.TextureForeColor);
  } else if (key == "GREYCOLOR") {
    HexColor(value, state.TextureGreyColor);
  } else if (key == "METHOD") {
    state.TextureMethod = LimitedWhole(value, 2);
  } else if (key == "HIGHLIGHT") {
    state.TextureHighlight = LimitedWhole(value, 1);
  }
}

}  // namespace

bool TextureFileTooLarge(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // The limit is 4096 x 4096 x 4 + 1,048,576 = 68,157,440 bytes. The error is tested first because
  // a failed size query returns the largest possible number.
  return !error && size > static_cast<std::uintmax_t>(kMaxTextureFileBytes);
}

WindowTextureState& WindowTexture() {
  static WindowTextureState state;
  return state;
}

void ReadTextureCompanion(std::string_view bytes, WindowTextureState& state) {
  std::string item;
  bool quoted = false;
  for (const char c : bytes) {
    if (c == '\r' || c == '\n' || (c == ',' && !quoted)) {
      ApplyItem(item, state);
      item.clear();
      // A quote left open ends with its line and cannot swallow the items of the next one.
      quoted = false;
    } else if (c == '"') {
      quoted = !quoted;
    } else {
      item += c;
    }
  }
  // The last item may have no line end or comma after it. An empty one, as between CR and LF, is
  // skipped by ApplyItem.
  ApplyItem(item, state);
}

void LoadWindowTexture(const TexturePictureLoader& load_picture) {
  Settings& settings = Setting();
  const std::string& folder = MainState().TexturesFolder;
  const std::string path = settings.BckImage.empty() ? "" : FindFileInFolder(folder, settings.BckImage);
  const bool file_too_large = !path.empty() && TextureFileTooLarge(path);
  // The loader is called even without a usable path, since "" is what makes it drop the picture it
  // held before.
  const TexturePicture picture = load_picture(file_too_large ? "" : path);
  // A picture refused for its size is still the user's choice.
  if (picture == TexturePicture::kNone && !file_too_large) settings.BckImage.clear();
  WindowTextureState& state = WindowTexture();
  // The reset comes before the return below, so the colours of an earlier texture do not outlive
  // it.
  state = WindowTextureState{};
  // Without a picture there is no companion to read.
  if (picture != TexturePicture::kLoaded) return;
  const std::string companion = FindFileInFolder(folder, settings.BckImage + ".txt");
  std::string bytes;
  if (companion.empty() || !ReadSmallFile(companion, bytes)) return;
  ReadTextureCompanion(bytes, state);
}

std::int32_t TwipsToWholePixels(double twips, float twips_per_pixel) {
  const std::int64_t divisor = RoundHalfEven(twips_per_pixel);
  // A scale of 0.5 or less rounds to 0 and would divide by zero.
  if (divisor == 0) return 0;
  return static_cast<std::int32_t>(RoundHalfEven(twips) / divisor);
}

TextureTiles CountTextureTiles(float form_width, float form_height, float picture_width, float picture_height) {
  // Written as a negation, the test also turns away sizes that are not numbers.
  if (!(picture_width > 0) || !(picture_height > 0)) return {};
  // A form 9000 wide with a picture 3000 wide gives a last column of 4, thus five columns, one
  // more than an exact fit needs.
  return {static_cast<int>(std::floor(form_width / picture_width)) + 1,
          static_cast<int>(std::floor(form_height / picture_height)) + 1};
}

TextureStretch TextureStretchSource(std::int16_t method, std::int32_t client_width_value,
                                    std::int32_t client_height_value, float picture_width, float picture_height,
                                    float twips_per_pixel_x, float twips_per_pixel_y) {
  TextureStretch stretch;
  stretch.TargetWidth = client_width_value - 1;
  stretch.TargetHeight = client_height_value;
  float source_width = picture_width;
  float source_height = picture_height;
  if (method == kTextureStretchedCut && stretch.TargetHeight > 0) {
    // A client width value of 801 and a height of 400 give a ratio of 2, so a picture of 3000 x
    // 3000 twips is cut to 3000 x 1500. At 15 twips per pixel that is 200 x 100 pixels.
    const float ratio = static_cast<float>(stretch.TargetWidth) / static_cast<float>(stretch.TargetHeight);
    if (ratio >= 1)
      source_height = picture_height / ratio;
    else
      source_width = picture_width * ratio;
  }
  stretch.SourceWidth = TwipsToWholePixels(source_width, twips_per_pixel_x);
  stretch.SourceHeight = TwipsToWholePixels(source_height, twips_per_pixel_y);
  return stretch;
}
