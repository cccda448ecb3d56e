/*
 * Converts colours between packed RGB, YCbCr and light/dark measures, and builds tints, view modes
 * and mixtures from them. Most routines call SplitColor to put a colour into the shared scratch
 * and then compute channels from it through ChannelOfScratch, so the split must come first and a
 * second split loses the first colour. ContrastRatio works from the packed values alone.
 */
#include "model/color_arithmetic.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "services/render_settings.h"

ColorScratchChannels& ColorScratch() {
  static ColorScratchChannels scratch;
  return scratch;
}

namespace {
// Clamps while the value is still 64 bits wide, so one beyond the 16-bit range cannot wrap in the
// cast.
std::int16_t Clamp255(std::int64_t value) { return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, 0, 255)); }

std::int16_t RoundToChannel(double value) { return Clamp255(RoundHalfEven(value)); }

std::int16_t FloorToChannel(double value) { return Clamp255(static_cast<std::int64_t>(std::floor(value))); }

std::int16_t ChannelOfScratch(std::int16_t channel) {
  const ColorScratchChannels& s = ColorScratch();
  return ColorChannel(channel, s.ColorRed, s.ColorGreen, s.ColorBlue);
}
}  // namespace

void SplitColor(Color color) {
  ColorScratchChannels& s = ColorScratch();
  s.ColorRed = static_cast<std::int16_t>(RedOf(color));
  s.ColorGreen = static_cast<std::int16_t>(GreenOf(color));
  s.ColorBlue = static_cast<std::int16_t>(BlueOf(color));
}

std::int16_t ColorChannel(std::int16_t channel, std::int16_t red, std::int16_t green, std::int16_t blue) {
  const double r = red, g = green, b = blue;
  switch (channel) {
    case kChannelY:
      return RoundToChannel(0.299 * r + 0.587 * g + 0.114 * b);
    case kChannelCb:
      // The chroma weights add up to 0, so a grey gives 128. Full blue gives 0.5 * 255 + 128 =
      // 255.5, which rounds to 256 and needs the clamp.
      return RoundToChannel(-0.168736 * r - 0.331264 * g + 0.5 * b + 128);
    case kChannelCr:
      return RoundToChannel(0.5 * r - 0.418688 * g - 0.081312 * b + 128);
    case kChannelLuminance:
      return RoundToChannel(0.222 * r + 0.707 * g + 0.071 * b);
    case kChannelContrast:
      // Luminance 127 still counts as dark, 128 as light.
      return ColorChannel(kChannelLuminance, red, green, blue) <= 127 ? 255 : 0;
    default:
      return 0;
  }
}

// Rounded channels can land outside the RGB range, hence the clamp: pure red becomes 76, 85, 255
// and returns as 254, 0, 0, because its blue of -0.196 floors to -1.
Color YCbCrToRGB(std::int16_t y, std::int16_t cb, std::int16_t cr) {
  const double yy = y, cbb = cb - 128.0, crr = cr - 128.0;
  return MakeColor(FloorToChannel(yy + 1.402 * crr), FloorToChannel(yy - 0.344136 * cbb - 0.714136 * crr),
                   FloorToChannel(yy + 1.772 * cbb));
}

Color ContrastBlackOrWhite(Color color) {
  SplitColor(color);
  // The factor copies the byte into all three channels: 255 becomes kWhite, 0 stays kBlack.
  return ChannelOfScratch(kChannelContrast) * 0x010101;
}

Color InvertColor(Color color) { return kWhite - (color & kWhite); }

namespace {

double SrgbRelativeLuminance(Color color) {
  const auto linear = [color](int shift) {
    const double c = static_cast<double>((color >> shift) & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(0) + 0.7152 * linear(8) + 0.0722 * linear(16);
}

}  // namespace

double ContrastRatio(Color first, Color second) {
  const double a = SrgbRelativeLuminance(first);
  const double b = SrgbRelativeLuminance(second);
  // The 0.05 keeps the divisor above zero; black and white give 1.05 / 0.05 = 21 in either order.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Color TintColor(Color color, std::int16_t mode) {
  ColorScratchChannels& s = ColorScratch();
  SplitColor(color);
  s.ColorY = ChannelOfScratch(kChannelY);
  s.ColorCb = ChannelOfScratch(kChannelCb);
  s.ColorCr = ChannelOfScratch(kChannelCr);
  if (mode & kTintGrey) {
    s.ColorCb = 128;
    s.ColorCr = 128;
  }
  auto shifted = [&](double factor, double offset) {
    // The factors and offsets keep the luma within 0..255: for kTintLighter, 255 * 0.623 + 96 =
    // 254.865 rounds to 255.
    return YCbCrToRGB(static_cast<std::int16_t>(RoundHalfEven(s.ColorY * factor + offset)), s.ColorCb, s.ColorCr);
  };
  switch (mode & 15) {
    case kTintLightEdge:
      return shifted(0.71, 48);
    case kTintLighter:
      return shifted(0.623, 96);
    case kTintDarker:
      return shifted(0.8, 0);
    case kTintMuchLighter:
      return TintColor(TintColor(color, kTintLighter), kTintLighter);
    case kTintMuchDarker:
      return TintColor(TintColor(color, kTintDarker), kTintDarker);
    default:
      return kBlack;
  }
}

Color ApplyColorMode(Color color, std::int16_t mode) {
  int a = 0;
  if (mode != 0) {
    SplitColor(color);
    a = ChannelOfScratch(kChannelLuminance);
  }
  switch (mode) {
    case 0:
    case 1:
      return color;
    case 2:
      return kWhite;
    case 3:
      return MakeColor(a, a, a);
    case 4:
      return MakeColor(Clamp255(a + 32), a, Clamp255(a - 25));
    case 5:
      return MakeColor(a, RoundToChannel(0.94 * a), RoundToChannel(0.5 * a));
    default:
      return kBlack;
  }
}

Color ApplyViewColorMode(Color color) { return ApplyColorMode(color, RenderMode()); }

Color AverageBlockColor(const std::function<Color(int x, int y)>& pixel_at) {
  std::int64_t red = 0, green = 0, blue = 0;
  const ColorScratchChannels& s = ColorScratch();
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      SplitColor(pixel_at(x, y));
      // s refers to the shared scratch, so it shows each new split. Every step halves what came
      // before: the last pixel counts about one half, the one before it a quarter.
      red = RoundHalfEven((red + s.ColorRed) / 2.0);
      green = RoundHalfEven((green + s.ColorGreen) / 2.0);
      blue = RoundHalfEven((blue + s.ColorBlue) / 2.0);
    }
  }
  return MakeColor(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
}

Color BlendColors(Color color1, Color color2, std::int16_t weight) {
  if (weight == 0) return color1;
  if (weight == 16) return color2;
  std::int16_t mixed[3];
  SplitColor(color1);
  // Taken before color2 is split, which overwrites the RGB scratch.
  const std::int16_t y1 = ChannelOfScratch(kChannelY), cb1 = ChannelOfScratch(kChannelCb),
                     cr1 = ChannelOfScratch(kChannelCr);
  SplitColor(color2);
  const std::int16_t first[3] = {y1, cb1, cr1};
  for (int i = 0; i < 3; ++i) {
    // i doubles as the channel number, Y, Cb, Cr. With weight 14, first 100 and second 200 give
    // (2800 + 200) / 16 = 187.
    const int second = ChannelOfScratch(static_cast<std::int16_t>(i));
    // Both parts are 0..255 and the weight 1..15, so the quotient is 0..255
    // and dropping the remainder is a floor.
    mixed[i] = static_cast<std::int16_t>((second * weight + first[i] * (16 - weight)) / 16);
  }
  return YCbCrToRGB(mixed[0], mixed[1], mixed[2]);
}

std::uint32_t PackPCStitchColor(Color color) {
  // The mask clears the top byte before the shift: 0x030201 becomes 0x030201FF. kNoColor packs as
  // white and does not come back as -1.
  return (static_cast<std::uint32_t>(color & kWhite) << 8) | 0xFFu;
}

Color UnpackPCStitchColor(std::uint32_t value) { return static_cast<Color>(value >> 8); }
