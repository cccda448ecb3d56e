#pragma once
// Colour arithmetic shared by the drawing code, the skins, the palette panels
// and the readers and writers: channels, YCbCr, luminance and contrast,
// tints, colour modes, blending and the PCStitch palette packing.
//
// Several routines leave their intermediate channels in the program-wide
// scratch values of ColorScratch(); callers (notably the nearest-colour
// searches) read them right after the call, before any other colour routine.
#include <cstdint>
#include <functional>

#include "model/color.h"

struct ColorScratchChannels {
  std::int16_t ColorRed = 0;
  std::int16_t ColorGreen = 0;
  std::int16_t ColorBlue = 0;
  std::int16_t ColorY = 0;
  std::int16_t ColorCb = 0;
  std::int16_t ColorCr = 0;
};

ColorScratchChannels& ColorScratch();

inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kBlack = 0;

// Channels of ColorChannel.
enum ColorChannelKind : std::int16_t {
  kChannelY = 0,
  kChannelCb = 1,
  kChannelCr = 2,
  kChannelLuminance = 3,  // the measure of every light/dark decision
  kChannelContrast = 4,   // 255 for a dark colour, 0 for a light one
};

// Bits of the TintColor mode: the low four bits choose the tint.
enum TintMode : std::int16_t {
  kTintLightEdge = 0,
  kTintLighter = 1,
  kTintDarker = 2,
  kTintMuchLighter = 3,
  kTintMuchDarker = 4,
  kTintGrey = 16,  // drop the chroma (modes 0..2 only)
};

// Sets ColorRed, ColorGreen, ColorBlue to bytes 0..2 of the colour.
void SplitColor(Color color);

// One component 0..255 of the channels (see ColorChannelKind); 0 for an
// unknown channel.
std::int16_t ColorChannel(std::int16_t channel, std::int16_t red, std::int16_t green, std::int16_t blue);

// JPEG YCbCr back to a colour; each channel is floored, so a round trip may
// lose one step.
Color YCbCrToRGB(std::int16_t y, std::int16_t cb, std::int16_t cr);

// White for a dark colour, black for a light one. Overwrites the RGB scratch.
Color ContrastBlackOrWhite(Color color);

Color InvertColor(Color color);

// The contrast ratio of two colours as the web's accessibility guidelines
// measure it, from their relative luminance in sRGB: 1 for the same
// luminance up to 21 for black on white. Touches no scratch.
double ContrastRatio(Color first, Color second);

// The tinted colour (TintMode). Overwrites all six scratch values; modes 3
// and 4 leave those of the intermediate colour.
Color TintColor(Color color, std::int16_t mode);

// The colour as colour mode m shows it: 0 and 1 unchanged, 2 white, 3 grey,
// 4 and 5 warm tints, any other black. Overwrites the RGB scratch unless m
// is 0.
Color ApplyColorMode(Color color, std::int16_t mode);

// ApplyColorMode in the render mode of the current output target.
Color ApplyViewColorMode(Color color);

// The running half-and-half mix of the 8 x 8 pixels at the top-left corner
// of a picture, columns outer; pixel_at(x, y) reads one pixel (a pixel the
// picture cannot give reads as -1, which mixes as white). Overwrites the RGB
// scratch.
Color AverageBlockColor(const std::function<Color(int x, int y)>& pixel_at);

// The mixture of two colours in YCbCr, weight = sixteenths of the second
// colour. Weights 0 and 16 return the inputs unchanged; otherwise the RGB
// scratch is overwritten.
Color BlendColors(Color color1, Color color2, std::int16_t weight);

// The 32-bit form of a colour in a PCStitch palette record, and back.
std::uint32_t PackPCStitchColor(Color color);
Color UnpackPCStitchColor(std::uint32_t value);
