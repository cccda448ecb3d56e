#pragma once
// The ten symbol fonts of the Floss folder: font files under .tbl names,
// made usable by their face names for the palette symbols while the program
// runs. The content decides, not the extension.
#include <array>
#include <string_view>
#include <vector>

inline constexpr std::array<std::string_view, 10> kSymbolFontFiles{
    "PcsSmb1.tbl", "PcsSmb2.tbl", "PcsSmb3.tbl", "PmkSmb1.tbl", "PmkSmb2.tbl",
    "XspSmb1.tbl", "XssSmb1.tbl", "PcsSmb4.tbl", "SysSmb1.tbl", "IlsSmb1.tbl"};

// True adds the fonts of MainState().FlossFolder that exist (skipping the
// missing ones and those Qt cannot read); false withdraws every font added
// before. Failures are ignored.
void RegisterSymbolFonts(bool add);

// The application font ids of the fonts added and not yet withdrawn.
const std::vector<int>& RegisteredSymbolFontIds();
