/*
 * Fills a single shared table with the thread chart of one machine brand, so that a thread number
 * can be looked up by index to get its code, name and colour. The constant tables hold the data,
 * and each fill function first resets the shared table and then copies its brand's rows into it.
 * For Brother and Janome a palette number chooses which variant of names and colours is copied.
 * The last fill decides what every holder of the table sees, so the matching fill has to run
 * before a lookup and again after another brand was loaded.
 */
#include "formats/embroidery/machine_thread_charts.h"

#include "services/settings.h"

namespace {


// One row serves four colour variants. The thread number is not stored: it is the row's position
// plus one, so inserting, removing or reordering rows renumbers the threads after them. The code
// is shared by all variants, while the name can differ only for variant 1-2. The index into the
// colours is the variant's column, which is not the palette number: palette 3 uses column 2 and
// palette 4 uses column 3.
struct BrotherThread {
  std::int16_t code;
  const char* name;
  const char* name_1_2;
  std::array<Color, 4> colors;  // variants 0, 1-2, 3, 4
};

// Code and name are kept together because a Janome position can hold a different thread in another
// variant: position 6 is 226 Green in variant 0 and 206 Bright Green in variant 1.
struct CodeAndName {
  std::int16_t code;
  const char* name;
};

// Both arrays are indexed by the same variant and have to stay in the same order. They are
// separate because the colour can change while the thread does not: position 11 is 214 Brown in
// all three variants, but its colour is (156, 100, 69) in the first two and (177, 112, 78) in the
// third. As with Brother, the row's position plus one is the thread number, so the order of the
// rows is part of the data.
struct JanomeThread {
  std::array<CodeAndName, 3> threads;  // variants 0, 1, 2
  std::array<Color, 3> colors;
};

// Unlike the other two brands, each row carries its own chart index, because the numbers have
// gaps: 12 is followed by 19, and 22 by 25. The order of the rows therefore does not matter, but
// two rows with the same index would overwrite each other. The index is not the thread's code
// either; index 19, for example, holds code 17.
struct HusqvarnaThread {
  int index;
  std::int16_t code;
  const char* name;
  Color color;
};

// Brother threads 1..61: code, name, name of variant 1-2 (nullptr: the same),
// colours of variants 0, 1-2, 3 and 4.
constexpr std::array<BrotherThread, 61> kBrotherThreads{{
    {7, "Prussian Blue", nullptr, {MakeColor(17, 31, 119), MakeColor(14, 31, 124), MakeColor(24, 8, 148), MakeColor(17, 31, 119)}},
    {405, "Blue", nullptr, {MakeColor(10, 83, 168), MakeColor(10, 85, 163), MakeColor(8, 117, 255), MakeColor(10, 83, 168)}},
    {534, "Teal Green", nullptr, {MakeColor(0, 138, 116), MakeColor(0, 135, 119), MakeColor(0, 146, 74), MakeColor(0, 138, 116)}},
    {70, "Cornflower Blue", "Corn Flower", {MakeColor(80, 104, 183), MakeColor(75, 107, 175), MakeColor(189, 190, 255), MakeColor(80, 104, 183)}},
    {800, "Red", nullptr, {MakeColor(233, 26, 27), MakeColor(237, 23, 31), MakeColor(239, 0, 0), MakeColor(236, 0, 0)}},
    {337, "Reddish Brown", nullptr, {MakeColor(204, 93, 3), MakeColor(209, 92, 0), MakeColor(231, 154, 90), MakeColor(228, 153, 90)}},
    {620, "Magenta", nullptr, {MakeColor(143, 56, 144), MakeColor(145, 54, 151), MakeColor(206, 73, 173), MakeColor(204, 72, 171)}},
    {810, "Lilac lt", nullptr, {MakeColor(228, 154, 204), MakeColor(228, 154, 203), MakeColor(255, 199, 255), MakeColor(253, 196, 250)}},
    {612, "Lilac", nullptr, {MakeColor(146, 94, 175), MakeColor(145, 95, 172), MakeColor(222, 134, 206), MakeColor(221, 132, 205)}},
    {502, "Mint Green", nullptr, {MakeColor(161, 214, 125), MakeColor(158, 214, 125), MakeColor(107, 211, 140), MakeColor(107, 211, 138)}},
    {214, "Gold dp", "Deep Gold", {MakeColor(230, 174, 0), MakeColor(232, 169, 0), MakeColor(231, 170, 66), MakeColor(228, 169, 69)}},
    {208, "Orange", nullptr, {MakeColor(252, 187, 52), MakeColor(254, 186, 53), MakeColor(255, 190, 66), MakeColor(255, 189, 66)}},
    {205, "Yellow", nullptr, {MakeColor(255, 255, 2), MakeColor(255, 255, 0), MakeColor(255, 231, 0), MakeColor(255, 230, 0)}},
    {513, "Lime Green", nullptr, {MakeColor(112, 187, 41), MakeColor(112, 188, 31), MakeColor(107, 219, 0), MakeColor(108, 217, 0)}},
    {328, "Brass", nullptr, {MakeColor(192, 149, 9), MakeColor(186, 152, 0), MakeColor(198, 170, 66), MakeColor(193, 169, 65)}},
    {5, "Silver", nullptr, {MakeColor(169, 168, 167), MakeColor(168, 168, 168), MakeColor(181, 174, 148), MakeColor(181, 173, 151)}},
    {330, "Russet Brown", nullptr, {MakeColor(125, 110, 10), MakeColor(125, 111, 0), MakeColor(189, 158, 90), MakeColor(186, 156, 95)}},
    {10, "Cream Brown", nullptr, {MakeColor(255, 253, 178), MakeColor(255, 255, 179), MakeColor(255, 247, 156), MakeColor(250, 245, 158)}},
    {704, "Pewter", nullptr, {MakeColor(81, 84, 86), MakeColor(79, 85, 86), MakeColor(132, 130, 132), MakeColor(128, 128, 128)}},
    {900, "Black", nullptr, {MakeColor(0, 0, 0), MakeColor(0, 0, 0), MakeColor(0, 0, 0), MakeColor(0, 0, 0)}},
    {406, "Ultramarine", nullptr, {MakeColor(10, 62, 145), MakeColor(11, 61, 145), MakeColor(0, 28, 222), MakeColor(0, 28, 223)}},
    {869, "Royal Purple", nullptr, {MakeColor(115, 5, 121), MakeColor(119, 1, 118), MakeColor(222, 0, 189), MakeColor(223, 0, 184)}},
    {707, "Grey dk", nullptr, {MakeColor(42, 49, 51), MakeColor(41, 49, 51), MakeColor(99, 97, 99), MakeColor(98, 98, 98)}},
    {58, "Brown dk", nullptr, {MakeColor(43, 19, 0), MakeColor(42, 19, 1), MakeColor(107, 36, 8), MakeColor(105, 38, 13)}},
    {86, "Rose dp", nullptr, {MakeColor(240, 77, 141), MakeColor(246, 74, 138), MakeColor(255, 0, 99), MakeColor(255, 0, 96)}},
    {323, "Brown lt", nullptr, {MakeColor(180, 118, 38), MakeColor(178, 118, 36), MakeColor(189, 130, 0), MakeColor(191, 130, 0)}},
    {79, "Salmon Pink", nullptr, {MakeColor(254, 184, 201), MakeColor(252, 187, 196), MakeColor(247, 146, 123), MakeColor(243, 145, 120)}},
    {30, "Vermilion", nullptr, {MakeColor(255, 56, 11), MakeColor(254, 55, 15), MakeColor(255, 105, 0), MakeColor(255, 104, 5)}},
    {1, "White", nullptr, {MakeColor(240, 240, 240), MakeColor(240, 240, 240), MakeColor(247, 243, 247), MakeColor(240, 240, 240)}},
    {613, "Violet", nullptr, {MakeColor(107, 28, 136), MakeColor(106, 28, 138), MakeColor(206, 48, 206), MakeColor(200, 50, 205)}},
    {542, "Seacrest", nullptr, {MakeColor(172, 219, 192), MakeColor(168, 221, 196), MakeColor(181, 190, 56), MakeColor(176, 191, 155)}},
    {19, "Sky Blue", nullptr, {MakeColor(33, 135, 190), MakeColor(37, 132, 187), MakeColor(99, 190, 239), MakeColor(101, 191, 235)}},
    {126, "Pumpkin", nullptr, {MakeColor(253, 178, 68), MakeColor(254, 179, 67), MakeColor(255, 186, 0), MakeColor(255, 186, 4)}},
    {812, "Cream Yellow", nullptr, {MakeColor(255, 238, 145), MakeColor(255, 240, 141), MakeColor(255, 243, 107), MakeColor(255, 240, 108)}},
    {348, "Khaki", nullptr, {MakeColor(212, 165, 94), MakeColor(208, 166, 96), MakeColor(255, 203, 16), MakeColor(254, 202, 21)}},
    {339, "Clay Brown", nullptr, {MakeColor(217, 84, 0), MakeColor(209, 84, 0), MakeColor(247, 130, 0), MakeColor(243, 129, 1)}},
    {509, "Leaf Green", nullptr, {MakeColor(105, 185, 69), MakeColor(102, 186, 73), MakeColor(49, 170, 33), MakeColor(55, 169, 35)}},
    {415, "Peacock Blue", nullptr, {MakeColor(18, 73, 74), MakeColor(19, 74, 70), MakeColor(33, 69, 90), MakeColor(35, 70, 95)}},
    {817, "Grey", nullptr, {MakeColor(137, 136, 135), MakeColor(135, 135, 135), MakeColor(165, 166, 148), MakeColor(166, 166, 149)}},
    {399, "Warm Grey", nullptr, {MakeColor(216, 204, 201), MakeColor(216, 204, 198), MakeColor(206, 190, 165), MakeColor(206, 191, 166)}},
    {517, "Olive Green dk", "Olive dk", {MakeColor(67, 82, 10), MakeColor(67, 86, 7), MakeColor(148, 170, 0), MakeColor(150, 170, 2)}},
    {307, "Linen", nullptr, {MakeColor(255, 227, 196), MakeColor(254, 227, 197), MakeColor(255, 227, 198), MakeColor(255, 227, 198)}},
    {85, "Pink", nullptr, {MakeColor(249, 148, 185), MakeColor(249, 147, 188), MakeColor(255, 154, 214), MakeColor(255, 153, 215)}},
    {808, "Green dp", nullptr, {MakeColor(4, 55, 39), MakeColor(0, 56, 34), MakeColor(0, 113, 0), MakeColor(0, 112, 4)}},
    {804, "Lavender", nullptr, {MakeColor(182, 174, 216), MakeColor(178, 175, 212), MakeColor(239, 207, 255), MakeColor(237, 204, 251)}},
    {607, "Wisteria Violet", nullptr, {MakeColor(104, 104, 181), MakeColor(104, 106, 176), MakeColor(198, 138, 222), MakeColor(192, 137, 216)}},
    {843, "Beige", nullptr, {MakeColor(239, 227, 188), MakeColor(239, 227, 185), MakeColor(231, 219, 181), MakeColor(231, 217, 180)}},
    {807, "Carmine", nullptr, {MakeColor(250, 55, 96), MakeColor(247, 56, 102), MakeColor(239, 12, 132), MakeColor(233, 14, 134)}},
    {333, "Amber Red", nullptr, {MakeColor(180, 78, 101), MakeColor(181, 76, 100), MakeColor(206, 105, 41), MakeColor(207, 104, 41)}},
    {519, "Olive Green", nullptr, {MakeColor(19, 43, 24), MakeColor(19, 43, 26), MakeColor(66, 134, 16), MakeColor(64, 134, 21)}},
    {107, "Fuchsia dk", nullptr, {MakeColor(199, 3, 86), MakeColor(199, 1, 85), MakeColor(222, 20, 148), MakeColor(219, 23, 151)}},
    {209, "Tangerine", nullptr, {MakeColor(251, 157, 50), MakeColor(254, 158, 50), MakeColor(255, 166, 0), MakeColor(255, 167, 4)}},
    {17, "Blue lt", nullptr, {MakeColor(174, 219, 229), MakeColor(168, 222, 235), MakeColor(198, 255, 255), MakeColor(185, 255, 255)}},
    {507, "Emerald Green", nullptr, {MakeColor(5, 103, 63), MakeColor(0, 103, 62), MakeColor(33, 138, 33), MakeColor(34, 137, 39)}},
    {614, "Purple", nullptr, {MakeColor(79, 41, 141), MakeColor(78, 41, 144), MakeColor(181, 16, 206), MakeColor(182, 18, 205)}},
    {515, "Moss Green", nullptr, {MakeColor(48, 125, 38), MakeColor(47, 126, 32), MakeColor(0, 170, 0), MakeColor(0, 170, 0)}},
    {124, "Flesh Pink", nullptr, {MakeColor(250, 218, 222), MakeColor(253, 217, 222), MakeColor(255, 170, 222), MakeColor(254, 169, 220)}},
    {206, "Harvest Gold", nullptr, {MakeColor(253, 219, 17), MakeColor(255, 217, 17), MakeColor(255, 215, 16), MakeColor(254, 213, 16)}},
    {420, "Electric Blue", nullptr, {MakeColor(12, 91, 165), MakeColor(9, 91, 166), MakeColor(0, 150, 222), MakeColor(0, 151, 223)}},
    {202, "Lemon Yellow", nullptr, {MakeColor(237, 250, 115), MakeColor(240, 249, 112), MakeColor(255, 255, 132), MakeColor(255, 255, 132)}},
    {27, "Fresh Green", nullptr, {MakeColor(227, 242, 96), MakeColor(227, 243, 91), MakeColor(206, 231, 115), MakeColor(207, 231, 116)}},
}};

// Janome threads 1..78: code and name of variants 0, 1 and 2, colours of
// variants 0, 1 and 2.
constexpr std::array<JanomeThread, 78> kJanomeThreads{{
    {{{{2, "Black"}, {2, "Black"}, {2, "Black"}}}, {MakeColor(0, 0, 0), MakeColor(0, 0, 0), MakeColor(0, 0, 0)}},
    {{{{1, "White"}, {1, "White"}, {1, "White"}}}, {MakeColor(240, 240, 240), MakeColor(240, 240, 240), MakeColor(254, 254, 254)}},
    {{{{204, "Yellow"}, {204, "Yellow"}, {204, "Yellow"}}}, {MakeColor(255, 255, 23), MakeColor(255, 255, 23), MakeColor(255, 255, 23)}},
    {{{{203, "Orange"}, {203, "Orange"}, {203, "Orange"}}}, {MakeColor(255, 102, 0), MakeColor(255, 102, 0), MakeColor(255, 102, 0)}},
    {{{{219, "Olive Green"}, {219, "Olive Green"}, {219, "Olive Green"}}}, {MakeColor(47, 89, 51), MakeColor(47, 89, 51), MakeColor(49, 89, 51)}},
    {{{{226, "Green"}, {206, "Bright Green"}, {206, "Bright Green"}}}, {MakeColor(35, 115, 54), MakeColor(0, 181, 82), MakeColor(35, 115, 54)}},
    {{{{217, "Sky"}, {217, "Sky"}, {217, "Sky"}}}, {MakeColor(101, 194, 200), MakeColor(101, 194, 200), MakeColor(101, 194, 200)}},
    {{{{208, "Purple"}, {208, "Purple"}, {208, "Purple"}}}, {MakeColor(171, 90, 150), MakeColor(171, 90, 150), MakeColor(171, 90, 150)}},
    {{{{201, "Pink"}, {201, "Pink"}, {201, "Pink"}}}, {MakeColor(246, 105, 160), MakeColor(246, 105, 160), MakeColor(246, 105, 160)}},
    {{{{225, "Red"}, {202, "Vermilion"}, {202, "Vermilion"}}}, {MakeColor(255, 0, 0), MakeColor(255, 71, 32), MakeColor(255, 0, 0)}},
    {{{{214, "Brown"}, {214, "Brown"}, {214, "Brown"}}}, {MakeColor(156, 100, 69), MakeColor(156, 100, 69), MakeColor(177, 112, 78)}},
    {{{{207, "Blue"}, {207, "Blue"}, {207, "Blue"}}}, {MakeColor(11, 47, 132), MakeColor(11, 47, 132), MakeColor(11, 47, 132)}},
    {{{{3, "Gold"}, {3, "Gold"}, {3, "Gold"}}}, {MakeColor(228, 195, 93), MakeColor(228, 195, 93), MakeColor(228, 195, 93)}},
    {{{{205, "Brown dk"}, {205, "Brown dk"}, {205, "Brown dk"}}}, {MakeColor(72, 26, 5), MakeColor(72, 26, 5), MakeColor(72, 26, 5)}},
    {{{{209, "Violet pl"}, {209, "Violet pl"}, {209, "Violet pl"}}}, {MakeColor(172, 156, 199), MakeColor(172, 156, 199), MakeColor(172, 156, 199)}},
    {{{{210, "Yellow pl"}, {210, "Yellow pl"}, {210, "Yellow pl"}}}, {MakeColor(253, 245, 181), MakeColor(253, 245, 181), MakeColor(252, 242, 148)}},
    {{{{211, "Pink pl"}, {211, "Pink pl"}, {211, "Pink pl"}}}, {MakeColor(249, 153, 183), MakeColor(249, 153, 183), MakeColor(249, 153, 183)}},
    {{{{212, "Peach"}, {212, "Peach"}, {212, "Peach"}}}, {MakeColor(250, 179, 129), MakeColor(250, 179, 129), MakeColor(250, 179, 129)}},
    {{{{213, "Beige"}, {213, "Beige"}, {213, "Beige"}}}, {MakeColor(215, 189, 164), MakeColor(215, 189, 164), MakeColor(201, 164, 128)}},
    {{{{215, "Wine Red"}, {215, "Wine Red"}, {215, "Wine Red"}}}, {MakeColor(151, 5, 51), MakeColor(151, 5, 51), MakeColor(151, 5, 51)}},
    {{{{216, "Sky pl"}, {216, "Sky pl"}, {216, "Sky pl"}}}, {MakeColor(160, 184, 204), MakeColor(160, 184, 204), MakeColor(160, 184, 204)}},
    {{{{218, "Yellow Green"}, {218, "Yellow Green"}, {218, "Yellow Green"}}}, {MakeColor(127, 194, 28), MakeColor(127, 194, 28), MakeColor(127, 194, 28)}},
    {{{{220, "Silver Grey"}, {220, "Silver Grey"}, {220, "Silver Grey"}}}, {MakeColor(229, 229, 229), MakeColor(229, 229, 229), MakeColor(229, 229, 229)}},
    {{{{221, "Grey"}, {221, "Grey"}, {221, "Grey"}}}, {MakeColor(136, 155, 155), MakeColor(136, 155, 155), MakeColor(136, 155, 155)}},
    {{{{227, "Aqua pl"}, {227, "Aqua pl"}, {227, "Aqua pl"}}}, {MakeColor(152, 214, 189), MakeColor(152, 214, 189), MakeColor(152, 214, 189)}},
    {{{{228, "Baby Blue"}, {228, "Baby Blue"}, {228, "Baby Blue"}}}, {MakeColor(178, 225, 227), MakeColor(178, 225, 227), MakeColor(178, 225, 227)}},
    {{{{229, "Powder Blue"}, {229, "Powder Blue"}, {229, "Powder Blue"}}}, {MakeColor(152, 243, 254), MakeColor(152, 243, 254), MakeColor(54, 139, 160)}},
    {{{{230, "Blue br"}, {230, "Blue br"}, {13, "Blue br"}}}, {MakeColor(112, 169, 226), MakeColor(112, 169, 226), MakeColor(79, 131, 171)}},
    {{{{231, "Slate Blue"}, {231, "Slate Blue"}, {231, "Slate Blue"}}}, {MakeColor(29, 84, 120), MakeColor(29, 84, 120), MakeColor(56, 106, 145)}},
    {{{{232, "Navy Blue"}, {232, "Navy Blue"}, {232, "Navy Blue"}}}, {MakeColor(7, 22, 80), MakeColor(7, 22, 80), MakeColor(7, 22, 80)}},
    {{{{233, "Salmon Pink"}, {233, "Salmon Pink"}, {233, "Salmon Pink"}}}, {MakeColor(255, 187, 187), MakeColor(255, 187, 187), MakeColor(249, 153, 162)}},
    {{{{234, "Coral"}, {234, "Coral"}, {234, "Coral"}}}, {MakeColor(255, 96, 72), MakeColor(255, 96, 72), MakeColor(249, 103, 107)}},
    {{{{235, "Burnt Orange"}, {235, "Burnt Orange"}, {235, "Burnt Orange"}}}, {MakeColor(255, 90, 39), MakeColor(255, 90, 39), MakeColor(227, 49, 31)}},
    {{{{236, "Cinnamon"}, {236, "Cinnamon"}, {236, "Cinnamon"}}}, {MakeColor(226, 161, 136), MakeColor(226, 161, 136), MakeColor(226, 161, 136)}},
    {{{{237, "Umber"}, {237, "Umber"}, {237, "Umber"}}}, {MakeColor(181, 148, 116), MakeColor(181, 148, 116), MakeColor(181, 148, 116)}},
    {{{{238, "Blond"}, {238, "Blond"}, {238, "Blond"}}}, {MakeColor(245, 219, 139), MakeColor(245, 219, 139), MakeColor(228, 207, 153)}},
    {{{{239, "Sunflower"}, {239, "Sunflower"}, {239, "Sunflower"}}}, {MakeColor(255, 204, 0), MakeColor(255, 204, 0), MakeColor(255, 204, 0)}},
    {{{{240, "Orchid Pink"}, {240, "Orchid Pink"}, {240, "Orchid Pink"}}}, {MakeColor(255, 189, 227), MakeColor(255, 189, 227), MakeColor(225, 173, 212)}},
    {{{{241, "Peony Purple"}, {241, "Peony Purple"}, {241, "Peony Purple"}}}, {MakeColor(195, 0, 126), MakeColor(195, 0, 126), MakeColor(195, 0, 126)}},
    {{{{242, "Burgundy"}, {242, "Burgundy"}, {242, "Burgundy"}}}, {MakeColor(168, 0, 67), MakeColor(168, 0, 67), MakeColor(128, 0, 75)}},
    {{{{243, "Royal Purple"}, {243, "Royal Purple"}, {243, "Royal Purple"}}}, {MakeColor(84, 5, 113), MakeColor(84, 5, 113), MakeColor(84, 5, 113)}},
    {{{{244, "Cardinal Red"}, {244, "Cardinal Red"}, {244, "Cardinal Red"}}}, {MakeColor(255, 9, 39), MakeColor(255, 9, 39), MakeColor(177, 5, 37)}},
    {{{{245, "Opal Green"}, {245, "Opal Green"}, {245, "Opal Green"}}}, {MakeColor(198, 238, 203), MakeColor(198, 238, 203), MakeColor(202, 224, 192)}},
    {{{{246, "Moss Green"}, {246, "Moss Green"}, {246, "Moss Green"}}}, {MakeColor(96, 133, 65), MakeColor(96, 133, 65), MakeColor(137, 152, 86)}},
    {{{{247, "Meadow Green"}, {247, "Meadow Green"}, {247, "Meadow Green"}}}, {MakeColor(96, 148, 24), MakeColor(96, 148, 24), MakeColor(92, 148, 26)}},
    {{{{248, "Green dk"}, {248, "Green dk"}, {248, "Green dk"}}}, {MakeColor(6, 72, 13), MakeColor(6, 72, 13), MakeColor(0, 49, 20)}},
    {{{{249, "Aquamarine"}, {249, "Aquamarine"}, {249, "Aquamarine"}}}, {MakeColor(91, 210, 181), MakeColor(91, 210, 181), MakeColor(93, 174, 148)}},
    {{{{250, "Emerald Green"}, {250, "Emerald Green"}, {250, "Emerald Green"}}}, {MakeColor(76, 181, 143), MakeColor(76, 181, 143), MakeColor(76, 181, 143)}},
    {{{{251, "Peacock Green"}, {251, "Peacock Green"}, {251, "Peacock Green"}}}, {MakeColor(4, 145, 123), MakeColor(4, 145, 123), MakeColor(0, 119, 114)}},
    {{{{252, "Grey dk"}, {252, "Grey dk"}, {252, "Grey dk"}}}, {MakeColor(89, 91, 97), MakeColor(89, 91, 97), MakeColor(89, 91, 97)}},
    {{{{253, "Ivory White"}, {253, "Ivory White"}, {253, "Ivory White"}}}, {MakeColor(255, 255, 220), MakeColor(255, 255, 220), MakeColor(255, 255, 242)}},
    {{{{254, "Hazel"}, {254, "Hazel"}, {254, "Hazel"}}}, {MakeColor(230, 101, 30), MakeColor(230, 101, 30), MakeColor(177, 88, 24)}},
    {{{{255, "Toast"}, {255, "Toast"}, {255, "Toast"}}}, {MakeColor(230, 150, 90), MakeColor(230, 150, 90), MakeColor(203, 138, 7)}},
    {{{{256, "Salmon"}, {256, "Salmon"}, {256, "Salmon"}}}, {MakeColor(240, 156, 150), MakeColor(240, 156, 150), MakeColor(152, 108, 128)}},
    {{{{257, "Cocoa Brown"}, {257, "Cocoa Brown"}, {257, "Cocoa Brown"}}}, {MakeColor(167, 108, 61), MakeColor(167, 108, 61), MakeColor(152, 105, 45)}},
    {{{{258, "Sienna"}, {258, "Sienna"}, {258, "Sienna"}}}, {MakeColor(180, 90, 48), MakeColor(180, 90, 48), MakeColor(77, 52, 25)}},
    {{{{259, "Sepia"}, {259, "Sepia"}, {259, "Sepia"}}}, {MakeColor(110, 57, 55), MakeColor(110, 57, 55), MakeColor(76, 51, 11)}},
    {{{{260, "Sepia dk"}, {260, "Sepia dk"}, {260, "Sepia dk"}}}, {MakeColor(92, 38, 37), MakeColor(92, 38, 37), MakeColor(51, 53, 10)}},
    {{{{261, "Violet Blue"}, {261, "Violet Blue"}, {261, "Violet Blue"}}}, {MakeColor(98, 49, 189), MakeColor(98, 49, 189), MakeColor(82, 58, 151)}},
    {{{{262, "Blue Ink"}, {262, "Blue Ink"}, {262, "Blue Ink"}}}, {MakeColor(20, 50, 156), MakeColor(20, 50, 156), MakeColor(13, 33, 126)}},
    {{{{263, "Solar Blue"}, {263, "Solar Blue"}, {263, "Solar Blue"}}}, {MakeColor(22, 95, 167), MakeColor(22, 95, 167), MakeColor(30, 119, 172)}},
    {{{{264, "Green Dust"}, {264, "Green Dust"}, {264, "Green Dust"}}}, {MakeColor(196, 227, 157), MakeColor(196, 227, 157), MakeColor(178, 221, 83)}},
    {{{{265, "Crimson"}, {265, "Crimson"}, {265, "Crimson"}}}, {MakeColor(253, 51, 163), MakeColor(253, 51, 163), MakeColor(243, 54, 137)}},
    {{{{266, "Floral Pink"}, {266, "Floral Pink"}, {266, "Floral Pink"}}}, {MakeColor(238, 113, 175), MakeColor(238, 113, 175), MakeColor(222, 100, 158)}},
    {{{{267, "Wine"}, {267, "Wine"}, {267, "Wine"}}}, {MakeColor(132, 49, 84), MakeColor(132, 49, 84), MakeColor(152, 65, 97)}},
    {{{{268, "Olive Drab"}, {268, "Olive Drab"}, {268, "Olive Drab"}}}, {MakeColor(163, 145, 102), MakeColor(163, 145, 102), MakeColor(76, 86, 18)}},
    {{{{269, "Meadow"}, {269, "Meadow"}, {269, "Meadow"}}}, {MakeColor(12, 137, 24), MakeColor(12, 137, 24), MakeColor(76, 136, 31)}},
    {{{{270, "Mustard"}, {270, "Mustard"}, {270, "Mustard"}}}, {MakeColor(247, 242, 151), MakeColor(247, 242, 151), MakeColor(228, 222, 121)}},
    {{{{271, "Yellow Ocher"}, {271, "Yellow Ocher"}, {271, "Yellow Ocher"}}}, {MakeColor(204, 153, 0), MakeColor(204, 153, 0), MakeColor(204, 138, 26)}},
    {{{{272, "Old Gold"}, {272, "Old Gold"}, {272, "Old Gold"}}}, {MakeColor(199, 151, 50), MakeColor(199, 151, 50), MakeColor(203, 162, 28)}},
    {{{{273, "Honey Dew"}, {273, "Honey Dew"}, {273, "Honey Dew"}}}, {MakeColor(255, 157, 0), MakeColor(255, 157, 0), MakeColor(255, 152, 5)}},
    {{{{274, "Tangerine"}, {274, "Tangerine"}, {274, "Tangerine"}}}, {MakeColor(255, 186, 94), MakeColor(255, 186, 94), MakeColor(252, 178, 87)}},
    {{{{246, "Canary Yellow"}, {275, "Canary Yellow"}, {275, "Canary Yellow"}}}, {MakeColor(252, 241, 33), MakeColor(252, 241, 33), MakeColor(255, 229, 5)}},
    {{{{202, "Vermilion"}, {225, "Red"}, {225, "Red"}}}, {MakeColor(255, 71, 32), MakeColor(255, 0, 0), MakeColor(240, 51, 31)}},
    {{{{206, "Green br"}, {226, "Green"}, {226, "Green"}}}, {MakeColor(0, 181, 82), MakeColor(35, 115, 54), MakeColor(26, 132, 45)}},
    {{{{222, "Ocean Blue"}, {222, "Ocean Blue"}, {222, "Ocean Blue"}}}, {MakeColor(2, 87, 181), MakeColor(2, 87, 181), MakeColor(56, 108, 174)}},
    {{{{223, "Beige Grey"}, {223, "Beige Grey"}, {223, "Beige Grey"}}}, {MakeColor(208, 186, 176), MakeColor(208, 186, 176), MakeColor(227, 196, 180)}},
    {{{{224, "Bamboo"}, {224, "Bamboo"}, {224, "Bamboo"}}}, {MakeColor(227, 190, 129), MakeColor(227, 190, 129), MakeColor(227, 172, 129)}},
}};

// Husqvarna threads by SHV colour number (the copies 29 and 44 excluded).
constexpr std::array<HusqvarnaThread, 29> kHusqvarnaThreads{{
    {0, 1, "Black", MakeColor(0, 0, 0)},
    {1, 2, "Blue", MakeColor(0, 0, 255)},
    {2, 3, "Green", MakeColor(0, 255, 0)},
    {3, 4, "Red", MakeColor(255, 0, 0)},
    {4, 5, "Purple", MakeColor(255, 0, 255)},
    {5, 6, "Yellow", MakeColor(255, 255, 0)},
    {6, 7, "Grey", MakeColor(128, 128, 128)},
    {7, 8, "Blue lt", MakeColor(0, 128, 255)},
    {8, 9, "Green lt", MakeColor(0, 255, 128)},
    {9, 10, "Orange", MakeColor(255, 128, 0)},
    {10, 11, "Pink", MakeColor(255, 160, 180)},
    {11, 12, "Brown", MakeColor(192, 64, 0)},
    {12, 13, "White", MakeColor(255, 255, 255)},
    {19, 17, "Red lt", MakeColor(255, 120, 120)},
    {20, 19, "Purple lt", MakeColor(255, 128, 255)},
    {21, 21, "Yellow lt", MakeColor(255, 255, 160)},
    {22, 23, "Grey lt", MakeColor(192, 192, 192)},
    {25, 25, "Orange lt", MakeColor(255, 174, 64)},
    {26, 27, "Pink lt", MakeColor(255, 208, 208)},
    {27, 29, "Brown lt", MakeColor(230, 96, 36)},
    {33, 14, "Blue dk", MakeColor(0, 0, 128)},
    {34, 15, "Green dk", MakeColor(0, 128, 0)},
    {35, 16, "Red dk", MakeColor(0, 0, 160)},
    {36, 18, "Purple dk", MakeColor(128, 0, 128)},
    {37, 20, "Yellow dk", MakeColor(192, 192, 0)},
    {38, 22, "Grey dk", MakeColor(64, 64, 64)},
    {41, 24, "Orange dk", MakeColor(228, 64, 0)},
    {42, 26, "Pink dk", MakeColor(255, 90, 120)},
    {43, 28, "Brown dk", MakeColor(128, 32, 0)},
}};

// Gives every entry a defined value, so a number without a thread resolves to code 0, the name
// "Not Defined" and a light grey instead of a leftover. This matters because the brands fill
// different ranges: a Brother fill after a Janome one writes only 1..61, and without the reset
// entries 62..78 would keep their Janome threads.
void ResetChart() {
  for (MachineThreadEntry& entry : MachineThreadChart()) entry = {0, "Not Defined", MakeColor(220, 220, 220)};
}

}  // namespace

// Gives access to the one table that all fill functions write and all lookups share. It is
// returned by reference, so a later fill also changes the entries seen through a reference
// obtained earlier; a caller that needs a thread beyond the next fill has to copy it.
MachineThreadTable& MachineThreadChart() {
  // Created on the first call and kept until the program ends. Nothing is filled here, so the
  // threads appear only after one of the fill functions has run.
  static MachineThreadTable chart;
  return chart;
}

// Loads the 61 Brother threads in the variant that belongs to the palette number. The chosen
// variant affects the colours and a few names, but not the codes or the positions, so a thread
// number means the same thread code under every palette that has a chart.
void FillBrotherChart(int emb_pal_id) {
  ResetChart();
  // A palette number above 4 has no Brother chart. The reset has already happened, so the result
  // is a chart with every entry "Not Defined", not the chart of the previous fill.
  if (emb_pal_id > 4) return;
  // Maps the palette number to a colour column: 0 to 0, 3 to 2 and 4 to 3. What is left, 1 and 2,
  // shares column 1; a negative number would also end up there, since the test above only stops
  // numbers over 4.
  const int variant = emb_pal_id == 0 ? 0 : emb_pal_id == 3 ? 2 : emb_pal_id == 4 ? 3 : 1;
  MachineThreadTable& chart = MachineThreadChart();
  // Rows count from 0 and threads from 1, hence the shift: row 0, Prussian Blue, goes to entry 1
  // and row 60, Fresh Green, to entry 61. Entry 0 keeps its reset value, so a thread number of 0
  // finds "Not Defined".
  for (std::size_t i = 0; i < kBrotherThreads.size(); ++i) {
    const BrotherThread& thread = kBrotherThreads[i];
    // The second name applies only in variant 1, and only where the row has one. Entry 4 is "Corn
    // Flower" with palette 1 or 2 and "Cornflower Blue" with 0, 3 or 4, while entry 5 is "Red" in
    // all of them because its second name is null.
    const char* name = variant == 1 && thread.name_1_2 != nullptr ? thread.name_1_2 : thread.name;
    // For row 4 and palette 3 this stores code 800, "Red" and the colour (239, 0, 0) in entry 5;
    // palette 4 takes the next column and gives (236, 0, 0).
    chart[i + 1] = {thread.code, name, thread.colors[static_cast<std::size_t>(variant)]};
  }
}

// Loads the 78 Janome threads in one of three variants. The variant can change which thread a
// position holds, not just its shade: 225 Red is at 10 and 202 Vermilion at 74 in variant 0, and
// the two are exchanged in variant 1. A position is therefore meaningful only together with the
// palette number it was looked up with.
void FillJanomeChart(int emb_pal_id) {
  ResetChart();
  // Any number other than 1 or 2 falls back to variant 0. Unlike the Brother fill, no palette
  // number leaves this chart without threads: 5 gives an undefined Brother chart but the Janome
  // chart of variant 0.
  const std::size_t variant = emb_pal_id == 1 ? 1 : emb_pal_id == 2 ? 2 : 0;
  MachineThreadTable& chart = MachineThreadChart();
  // As for Brother, the rows are shifted by one and entry 0 stays undefined. The last row, Bamboo,
  // goes to entry 78, the highest index written by any of the fills, so the shared table has to be
  // large enough for it.
  for (std::size_t i = 0; i < kJanomeThreads.size(); ++i) {
    const JanomeThread& thread = kJanomeThreads[i];
    // Code, name and colour are taken from the same variant. For row 5, variant 0 stores 226 Green
    // with (35, 115, 54) in entry 6 and variant 1 stores 206 Bright Green with (0, 181, 82); that
    // variant has 226 Green at entry 75 instead.
    chart[i + 1] = {thread.threads[variant].code, thread.threads[variant].name, thread.colors[variant]};
  }
}

// Takes no palette number, because there is only one set of Husqvarna colours. Numbers in the gaps
// of the table, such as 13..18, 23, 24 and 30..32, are left as "Not Defined".
void FillHusqvarnaChart() {
  // The chart is shared: without the reset, a colour number outside the 29
  // threads would take a thread of the Brother or Janome file read before.
  ResetChart();
  MachineThreadTable& chart = MachineThreadChart();
  // Entries are placed by the row's own index without a shift, so here entry 0 is a real thread,
  // Black, where the Brother and Janome charts leave it undefined.
  for (const HusqvarnaThread& thread : kHusqvarnaThreads)
    chart[static_cast<std::size_t>(thread.index)] = {thread.code, thread.name, thread.color};
  // The two copies have to follow the loop, since before it entries 22 and 7 hold only the reset
  // value. Entry 29 becomes a second Grey lt with code 23, and entry 44 a second Blue lt with code
  // 8. A search by code or colour can thus match two entries.
  chart[29] = chart[22];
  chart[44] = chart[7];
}

// Reads the palette setting at the time of the call. Changing the setting afterwards does not
// touch a chart already filled; it takes effect with the next fill.
void FillBrotherChart() { FillBrotherChart(Setting().EmbPalID); }
// Uses the same setting as Brother but maps it in its own way: with 3, Brother has a column of its
// own while Janome uses variant 0.
void FillJanomeChart() { FillJanomeChart(Setting().EmbPalID); }
