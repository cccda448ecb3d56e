#pragma once
// Floss codes of the Velmorin files: every colour is a 16-bit code that
// stands for a DMC thread, a special thread, the default colour or (in the
// headers) one of 16 fabric colours. Decoding gives the texts, colour and
// brand of a palette entry; encoding gives back the code of a DMC number,
// the DMC thread nearest to a colour and the fabric byte of a colour. The
// only state read is the DMC table of FlossTables().
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/color.h"
#include "model/floss_tables.h"
#include "model/stitch_records.h"

// Special floss codes.
inline constexpr std::int16_t kVelmorinErased = -1;
inline constexpr std::int16_t kVelmorinDefault = 1;
// Codes above this stand for DMC Light Effects threads ("E" numbers).
inline constexpr std::int16_t kVelmorinLightEffectsBase = 8192;

// One of the 16 fabrics of the headers; fabric byte f is entry f.
struct VelmorinFabric {
  std::string_view Name;
  Color Rgb;
};
inline constexpr int kVelmorinFabricCount = 16;
inline constexpr std::array<VelmorinFabric, kVelmorinFabricCount> kVelmorinFabrics{{
    {"White", MakeColor(230, 230, 230)},      {"Yellow", MakeColor(248, 228, 135)},
    {"Jean Blue", MakeColor(39, 83, 139)},     {"Night Blue", MakeColor(44, 77, 103)},
    {"Sky Blue", MakeColor(164, 196, 226)},    {"Green", MakeColor(206, 220, 156)},
    {"Red", MakeColor(169, 31, 61)},           {"Black", MakeColor(90, 90, 90)},
    {"Almond", MakeColor(65, 95, 55)},         {"Ecru", MakeColor(230, 210, 170)},
    {"Greyish-Brown", MakeColor(191, 179, 89)}, {"Pink", MakeColor(245, 227, 227)},
    {"Ivory", MakeColor(252, 243, 219)},       {"Beige", MakeColor(249, 244, 227)},
    {"Grey", MakeColor(177, 170, 186)},        {"Bright blue", MakeColor(201, 227, 240)},
}};

// Further fabric colours and the fabric byte each stands for, looked up
// exactly when a fabric colour is not one of the 16.
struct VelmorinFabricMatch {
  Color Rgb;
  std::uint8_t FabricByte;
};
inline constexpr std::array<VelmorinFabricMatch, 8> kFabricMatchTableA{{
    {MakeColor(255, 255, 255), 0}, {MakeColor(255, 255, 240), 12}, {MakeColor(223, 255, 255), 15},
    {MakeColor(255, 240, 240), 11}, {MakeColor(219, 212, 194), 9}, {MakeColor(56, 126, 60), 8},
    {MakeColor(53, 40, 164), 2},    {MakeColor(92, 92, 92), 10},
}};
inline constexpr std::array<VelmorinFabricMatch, 7> kFabricMatchTableB{{
    {MakeColor(255, 255, 255), 0}, {MakeColor(255, 244, 220), 12}, {MakeColor(158, 137, 115), 14},
    {MakeColor(0, 0, 0), 7},       {MakeColor(170, 155, 135), 14}, {MakeColor(170, 122, 95), 14},
    {MakeColor(238, 222, 204), 12},
}};
inline constexpr std::array<VelmorinFabricMatch, 27> kFabricMatchTableC{{
    {MakeColor(255, 255, 255), 0},  {MakeColor(255, 255, 249), 0},  {MakeColor(241, 227, 209), 13},
    {MakeColor(224, 214, 205), 12}, {MakeColor(232, 215, 195), 13}, {MakeColor(234, 213, 198), 9},
    {MakeColor(211, 193, 179), 9},  {MakeColor(218, 201, 182), 9},  {MakeColor(0, 0, 101), 3},
    {MakeColor(0, 0, 0), 7},        {MakeColor(0, 141, 64), 8},     {MakeColor(255, 30, 104), 6},
    {MakeColor(253, 203, 174), 9},  {MakeColor(229, 176, 147), 9},  {MakeColor(215, 202, 193), 14},
    {MakeColor(208, 191, 183), 14}, {MakeColor(191, 178, 156), 10}, {MakeColor(255, 161, 114), 9},
    {MakeColor(255, 128, 77), 9},   {MakeColor(168, 101, 114), 14}, {MakeColor(144, 101, 134), 14},
    {MakeColor(218, 216, 211), 0},  {MakeColor(155, 195, 174), 5},  {MakeColor(101, 157, 144), 5},
    {MakeColor(111, 131, 142), 3},  {MakeColor(180, 180, 185), 14}, {MakeColor(131, 151, 174), 4},
}};

// The fabric of a header's fabric byte; throws std::out_of_range above 15.
const VelmorinFabric& VelmorinFabricOfByte(int fabric_byte);

// --- Code to palette entry (readers) ---

// "Erased", "Default", the fabric name of codes -2..-17, else the DMC number
// text ("Blanc", "310", "E3821" for 12013). Codes -18 and below name no
// fabric and throw std::out_of_range.
std::string VelmorinFlossNumber(std::int16_t code);
// The colour of a code: a fabric's colour, 0 for "Erased", 40 % of the
// fabric colour for "Default", else colour `column` (1..5) of the DMC
// record, 0 when the table lacks it. A column outside 1..5 throws.
Color VelmorinFlossColor(std::int16_t code, int column, Color fabric_rgb);
// The colour name: fixed for the default and the three named threads, else
// the DMC table's name of the number text, "Unknown Floss Number" when the
// table lacks it.
std::string VelmorinFlossName(std::int16_t code);
// Sets the brand fields, the symbol font and the symbol code's character
// range of an entry whose floss number, colour, name, strands and symbol
// number a reader has set.
void CompleteVelmorinEntry(PaletteEntry& entry);

// --- Palette entry to code (writer) ---

// The code of a DMC number text: "Erased" and "Unused" -1, "Blanc" 2,
// "B5200" 3, "Ecru" 4, "E" + digits those digits + 8192, any other text its
// leading number. A value beyond 16 bits throws std::out_of_range.
std::int16_t VelmorinFlossCode(std::string_view number_text);
// False for a number written with a sign ("-5", "+310", "E-5"): no DMC thread
// is numbered so, and its code would name a fabric or nothing.
bool IsUnsignedDmcNumber(std::string_view number_text);
// The code of a DMC record from its number text (as above, without the
// "Erased" and "Unused" names).
std::int16_t DmcRecordVelmorinCode(const DmcFlossRecord& record);
// Squared distance in Y, Cb, Cr between a colour's channels and a record's.
std::int32_t DmcColorDistance(const DmcFlossRecord& record, int y, int cb, int cr);
// The first DMC record 1..DmcSearchCount nearest to the channels; 0 when the
// search covers no record.
int NearestDmcRecord(int y, int cb, int cr);

// The fabric lookups of the writer: mode 0 the colour of fabric index value
// (1..16); modes 3, 5, 6 the exact lookup of colour value in tables A, B,
// C, giving the fabric byte + 1, or 0 when absent; mode 4 the fabric byte of
// the fabric colour nearest to colour value. Any other mode gives 0.
std::int32_t MatchVelmorinFabric(int mode, std::int32_t value);
// The fabric byte for a fabric colour: one of the 16 exactly, else tables
// A, B, C exactly, else the nearest of the 16.
std::uint8_t VelmorinFabricByte(Color fabric_rgb);
