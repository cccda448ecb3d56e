/*
 * Compares the thread charts that the three fill functions write with the text tables below, entry
 * by entry. Rows cuts a table into trimmed cells, and ColourCell and VariantName turn cells into
 * the colour, code and name expected for one palette choice. The fill functions share one table,
 * which MachineThreadChart returns, so each test must fill it before looking and finish its checks
 * before the next fill. Entries without a thread must hold a fixed placeholder, which
 * ExpectNotDefined describes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/embroidery/machine_thread_charts.h"

namespace {

// The charts as the makers publish them, one row per thread: number, code,
// name (with the names and codes of other variants in parentheses) and the
// colours of each variant.
constexpr std::string_view kBrotherRows = R"(
| 1 | 7 | Prussian Blue | 17, 31, 119 | 14, 31, 124 | 24, 8, 148 | 17, 31, 119 |
| 2 | 405 | Blue | 10, 83, 168 | 10, 85, 163 | 8, 117, 255 | 10, 83, 168 |
| 3 | 534 | Teal Green | 0, 138, 116 | 0, 135, 119 | 0, 146, 74 | 0, 138, 116 |
| 4 | 70 | Cornflower Blue (variant 1-2: Corn Flower) | 80, 104, 183 | 75, 107, 175 | 189, 190, 255 | 80, 104, 183 |
| 5 | 800 | Red | 233, 26, 27 | 237, 23, 31 | 239, 0, 0 | 236, 0, 0 |
| 6 | 337 | Reddish Brown | 204, 93, 3 | 209, 92, 0 | 231, 154, 90 | 228, 153, 90 |
| 7 | 620 | Magenta | 143, 56, 144 | 145, 54, 151 | 206, 73, 173 | 204, 72, 171 |
| 8 | 810 | Lilac lt | 228, 154, 204 | 228, 154, 203 | 255, 199, 255 | 253, 196, 250 |
| 9 | 612 | Lilac | 146, 94, 175 | 145, 95, 172 | 222, 134, 206 | 221, 132, 205 |
| 10 | 502 | Mint Green | 161, 214, 125 | 158, 214, 125 | 107, 211, 140 | 107, 211, 138 |
| 11 | 214 | Gold dp (variant 1-2: Deep Gold) | 230, 174, 0 | 232, 169, 0 | 231, 170, 66 | 228, 169, 69 |
| 12 | 208 | Orange | 252, 187, 52 | 254, 186, 53 | 255, 190, 66 | 255, 189, 66 |
| 13 | 205 | Yellow | 255, 255, 2 | 255, 255, 0 | 255, 231, 0 | 255, 230, 0 |
| 14 | 513 | Lime Green | 112, 187, 41 | 112, 188, 31 | 107, 219, 0 | 108, 217, 0 |
| 15 | 328 | Brass | 192, 149, 9 | 186, 152, 0 | 198, 170, 66 | 193, 169, 65 |
| 16 | 5 | Silver | 169, 168, 167 | 168, 168, 168 | 181, 174, 148 | 181, 173, 151 |
| 17 | 330 | Russet Brown | 125, 110, 10 | 125, 111, 0 | 189, 158, 90 | 186, 156, 95 |
| 18 | 10 | Cream Brown | 255, 253, 178 | 255, 255, 179 | 255, 247, 156 | 250, 245, 158 |
| 19 | 704 | Pewter | 81, 84, 86 | 79, 85, 86 | 132, 130, 132 | 128, 128, 128 |
| 20 | 900 | Black | 0, 0, 0 | 0, 0, 0 | 0, 0, 0 | 0, 0, 0 |
| 21 | 406 | Ultramarine | 10, 62, 145 | 11, 61, 145 | 0, 28, 222 | 0, 28, 223 |
| 22 | 869 | Royal Purple | 115, 5, 121 | 119, 1, 118 | 222, 0, 189 | 223, 0, 184 |
| 23 | 707 | Grey dk | 42, 49, 51 | 41, 49, 51 | 99, 97, 99 | 98, 98, 98 |
| 24 | 58 | Brown dk | 43, 19, 0 | 42, 19, 1 | 107, 36, 8 | 105, 38, 13 |
| 25 | 86 | Rose dp | 240, 77, 141 | 246, 74, 138 | 255, 0, 99 | 255, 0, 96 |
| 26 | 323 | Brown lt | 180, 118, 38 | 178, 118, 36 | 189, 130, 0 | 191, 130, 0 |
| 27 | 79 | Salmon Pink | 254, 184, 201 | 252, 187, 196 | 247, 146, 123 | 243, 145, 120 |
| 28 | 30 | Vermilion | 255, 56, 11 | 254, 55, 15 | 255, 105, 0 | 255, 104, 5 |
| 29 | 1 | White | 240, 240, 240 | 240, 240, 240 | 247, 243, 247 | 240, 240, 240 |
| 30 | 613 | Violet | 107, 28, 136 | 106, 28, 138 | 206, 48, 206 | 200, 50, 205 |
| 31 | 542 | Seacrest | 172, 219, 192 | 168, 221, 196 | 181, 190, 56 | 176, 191, 155 |
| 32 | 19 | Sky Blue | 33, 135, 190 | 37, 132, 187 | 99, 190, 239 | 101, 191, 235 |
| 33 | 126 | Pumpkin | 253, 178, 68 | 254, 179, 67 | 255, 186, 0 | 255, 186, 4 |
| 34 | 812 | Cream Yellow | 255, 238, 145 | 255, 240, 141 | 255, 243, 107 | 255, 240, 108 |
| 35 | 348 | Khaki | 212, 165, 94 | 208, 166, 96 | 255, 203, 16 | 254, 202, 21 |
| 36 | 339 | Clay Brown | 217, 84, 0 | 209, 84, 0 | 247, 130, 0 | 243, 129, 1 |
| 37 | 509 | Leaf Green | 105, 185, 69 | 102, 186, 73 | 49, 170, 33 | 55, 169, 35 |
| 38 | 415 | Peacock Blue | 18, 73, 74 | 19, 74, 70 | 33, 69, 90 | 35, 70, 95 |
| 39 | 817 | Grey | 137, 136, 135 | 135, 135, 135 | 165, 166, 148 | 166, 166, 149 |
| 40 | 399 | Warm Grey | 216, 204, 201 | 216, 204, 198 | 206, 190, 165 | 206, 191, 166 |
| 41 | 517 | Olive Green dk (variant 1-2: Olive dk) | 67, 82, 10 | 67, 86, 7 | 148, 170, 0 | 150, 170, 2 |
| 42 | 307 | Linen | 255, 227, 196 | 254, 227, 197 | 255, 227, 198 | 255, 227, 198 |
| 43 | 85 | Pink | 249, 148, 185 | 249, 147, 188 | 255, 154, 214 | 255, 153, 215 |
| 44 | 808 | Green dp | 4, 55, 39 | 0, 56, 34 | 0, 113, 0 | 0, 112, 4 |
| 45 | 804 | Lavender | 182, 174, 216 | 178, 175, 212 | 239, 207, 255 | 237, 204, 251 |
| 46 | 607 | Wisteria Violet | 104, 104, 181 | 104, 106, 176 | 198, 138, 222 | 192, 137, 216 |
| 47 | 843 | Beige | 239, 227, 188 | 239, 227, 185 | 231, 219, 181 | 231, 217, 180 |
| 48 | 807 | Carmine | 250, 55, 96 | 247, 56, 102 | 239, 12, 132 | 233, 14, 134 |
| 49 | 333 | Amber Red | 180, 78, 101 | 181, 76, 100 | 206, 105, 41 | 207, 104, 41 |
| 50 | 519 | Olive Green | 19, 43, 24 | 19, 43, 26 | 66, 134, 16 | 64, 134, 21 |
| 51 | 107 | Fuchsia dk | 199, 3, 86 | 199, 1, 85 | 222, 20, 148 | 219, 23, 151 |
| 52 | 209 | Tangerine | 251, 157, 50 | 254, 158, 50 | 255, 166, 0 | 255, 167, 4 |
| 53 | 17 | Blue lt | 174, 219, 229 | 168, 222, 235 | 198, 255, 255 | 185, 255, 255 |
| 54 | 507 | Emerald Green | 5, 103, 63 | 0, 103, 62 | 33, 138, 33 | 34, 137, 39 |
| 55 | 614 | Purple | 79, 41, 141 | 78, 41, 144 | 181, 16, 206 | 182, 18, 205 |
| 56 | 515 | Moss Green | 48, 125, 38 | 47, 126, 32 | 0, 170, 0 | 0, 170, 0 |
| 57 | 124 | Flesh Pink | 250, 218, 222 | 253, 217, 222 | 255, 170, 222 | 254, 169, 220 |
| 58 | 206 | Harvest Gold | 253, 219, 17 | 255, 217, 17 | 255, 215, 16 | 254, 213, 16 |
| 59 | 420 | Electric Blue | 12, 91, 165 | 9, 91, 166 | 0, 150, 222 | 0, 151, 223 |
| 60 | 202 | Lemon Yellow | 237, 250, 115 | 240, 249, 112 | 255, 255, 132 | 255, 255, 132 |
| 61 | 27 | Fresh Green | 227, 242, 96 | 227, 243, 91 | 206, 231, 115 | 207, 231, 116 |
)";

// Cells 3 to 5 are the colours of variants 0, 1 and 2; the code and plain name belong to variant
// 0. A bracket overrides them for the variants it names. Row 6 is 226 Green in variant 0 but 206
// Bright Green in the other two, while row 28 changes only in variant 2 and keeps 230 in variant
// 1. Code 246 stands in rows 44 and 73, so a code does not identify a row; the first cell does.
constexpr std::string_view kJanomeRows = R"(
| 1 | 2 | Black | 0, 0, 0 | 0, 0, 0 | 0, 0, 0 |
| 2 | 1 | White | 240, 240, 240 | 240, 240, 240 | 254, 254, 254 |
| 3 | 204 | Yellow | 255, 255, 23 | 255, 255, 23 | 255, 255, 23 |
| 4 | 203 | Orange | 255, 102, 0 | 255, 102, 0 | 255, 102, 0 |
| 5 | 219 | Olive Green | 47, 89, 51 | 47, 89, 51 | 49, 89, 51 |
| 6 | 226 | Green (variant 1: 206 Bright Green; variant 2: 206 Bright Green) | 35, 115, 54 | 0, 181, 82 | 35, 115, 54 |
| 7 | 217 | Sky | 101, 194, 200 | 101, 194, 200 | 101, 194, 200 |
| 8 | 208 | Purple | 171, 90, 150 | 171, 90, 150 | 171, 90, 150 |
| 9 | 201 | Pink | 246, 105, 160 | 246, 105, 160 | 246, 105, 160 |
| 10 | 225 | Red (variant 1: 202 Vermilion; variant 2: 202 Vermilion) | 255, 0, 0 | 255, 71, 32 | 255, 0, 0 |
| 11 | 214 | Brown | 156, 100, 69 | 156, 100, 69 | 177, 112, 78 |
| 12 | 207 | Blue | 11, 47, 132 | 11, 47, 132 | 11, 47, 132 |
| 13 | 3 | Gold | 228, 195, 93 | 228, 195, 93 | 228, 195, 93 |
| 14 | 205 | Brown dk | 72, 26, 5 | 72, 26, 5 | 72, 26, 5 |
| 15 | 209 | Violet pl | 172, 156, 199 | 172, 156, 199 | 172, 156, 199 |
| 16 | 210 | Yellow pl | 253, 245, 181 | 253, 245, 181 | 252, 242, 148 |
| 17 | 211 | Pink pl | 249, 153, 183 | 249, 153, 183 | 249, 153, 183 |
| 18 | 212 | Peach | 250, 179, 129 | 250, 179, 129 | 250, 179, 129 |
| 19 | 213 | Beige | 215, 189, 164 | 215, 189, 164 | 201, 164, 128 |
| 20 | 215 | Wine Red | 151, 5, 51 | 151, 5, 51 | 151, 5, 51 |
| 21 | 216 | Sky pl | 160, 184, 204 | 160, 184, 204 | 160, 184, 204 |
| 22 | 218 | Yellow Green | 127, 194, 28 | 127, 194, 28 | 127, 194, 28 |
| 23 | 220 | Silver Grey | 229, 229, 229 | 229, 229, 229 | 229, 229, 229 |
| 24 | 221 | Grey | 136, 155, 155 | 136, 155, 155 | 136, 155, 155 |
| 25 | 227 | Aqua pl | 152, 214, 189 | 152, 214, 189 | 152, 214, 189 |
| 26 | 228 | Baby Blue | 178, 225, 227 | 178, 225, 227 | 178, 225, 227 |
| 27 | 229 | Powder Blue | 152, 243, 254 | 152, 243, 254 | 54, 139, 160 |
| 28 | 230 | Blue br (variant 2: 13 Blue br) | 112, 169, 226 | 112, 169, 226 | 79, 131, 171 |
| 29 | 231 | Slate Blue | 29, 84, 120 | 29, 84, 120 | 56, 106, 145 |
| 30 | 232 | Navy Blue | 7, 22, 80 | 7, 22, 80 | 7, 22, 80 |
| 31 | 233 | Salmon Pink | 255, 187, 187 | 255, 187, 187 | 249, 153, 162 |
| 32 | 234 | Coral | 255, 96, 72 | 255, 96, 72 | 249, 103, 107 |
| 33 | 235 | Burnt Orange | 255, 90, 39 | 255, 90, 39 | 227, 49, 31 |
| 34 | 236 | Cinnamon | 226, 161, 136 | 226, 161, 136 | 226, 161, 136 |
| 35 | 237 | Umber | 181, 148, 116 | 181, 148, 116 | 181, 148, 116 |
| 36 | 238 | Blond | 245, 219, 139 | 245, 219, 139 | 228, 207, 153 |
| 37 | 239 | Sunflower | 255, 204, 0 | 255, 204, 0 | 255, 204, 0 |
| 38 | 240 | Orchid Pink | 255, 189, 227 | 255, 189, 227 | 225, 173, 212 |
| 39 | 241 | Peony Purple | 195, 0, 126 | 195, 0, 126 | 195, 0, 126 |
| 40 | 242 | Burgundy | 168, 0, 67 | 168, 0, 67 | 128, 0, 75 |
| 41 | 243 | Royal Purple | 84, 5, 113 | 84, 5, 113 | 84, 5, 113 |
| 42 | 244 | Cardinal Red | 255, 9, 39 | 255, 9, 39 | 177, 5, 37 |
| 43 | 245 | Opal Green | 198, 238, 203 | 198, 238, 203 | 202, 224, 192 |
| 44 | 246 | Moss Green | 96, 133, 65 | 96, 133, 65 | 137, 152, 86 |
| 45 | 247 | Meadow Green | 96, 148, 24 | 96, 148, 24 | 92, 148, 26 |
| 46 | 248 | Green dk | 6, 72, 13 | 6, 72, 13 | 0, 49, 20 |
| 47 | 249 | Aquamarine | 91, 210, 181 | 91, 210, 181 | 93, 174, 148 |
| 48 | 250 | Emerald Green | 76, 181, 143 | 76, 181, 143 | 76, 181, 143 |
| 49 | 251 | Peacock Green | 4, 145, 123 | 4, 145, 123 | 0, 119, 114 |
| 50 | 252 | Grey dk | 89, 91, 97 | 89, 91, 97 | 89, 91, 97 |
| 51 | 253 | Ivory White | 255, 255, 220 | 255, 255, 220 | 255, 255, 242 |
| 52 | 254 | Hazel | 230, 101, 30 | 230, 101, 30 | 177, 88, 24 |
| 53 | 255 | Toast | 230, 150, 90 | 230, 150, 90 | 203, 138, 7 |
| 54 | 256 | Salmon | 240, 156, 150 | 240, 156, 150 | 152, 108, 128 |
| 55 | 257 | Cocoa Brown | 167, 108, 61 | 167, 108, 61 | 152, 105, 45 |
| 56 | 258 | Sienna | 180, 90, 48 | 180, 90, 48 | 77, 52, 25 |
| 57 | 259 | Sepia | 110, 57, 55 | 110, 57, 55 | 76, 51, 11 |
| 58 | 260 | Sepia dk | 92, 38, 37 | 92, 38, 37 | 51, 53, 10 |
| 59 | 261 | Violet Blue | 98, 49, 189 | 98, 49, 189 | 82, 58, 151 |
| 60 | 262 | Blue Ink | 20, 50, 156 | 20, 50, 156 | 13, 33, 126 |
| 61 | 263 | Solar Blue | 22, 95, 167 | 22, 95, 167 | 30, 119, 172 |
| 62 | 264 | Green Dust | 196, 227, 157 | 196, 227, 157 | 178, 221, 83 |
| 63 | 265 | Crimson | 253, 51, 163 | 253, 51, 163 | 243, 54, 137 |
| 64 | 266 | Floral Pink | 238, 113, 175 | 238, 113, 175 | 222, 100, 158 |
| 65 | 267 | Wine | 132, 49, 84 | 132, 49, 84 | 152, 65, 97 |
| 66 | 268 | Olive Drab | 163, 145, 102 | 163, 145, 102 | 76, 86, 18 |
| 67 | 269 | Meadow | 12, 137, 24 | 12, 137, 24 | 76, 136, 31 |
| 68 | 270 | Mustard | 247, 242, 151 | 247, 242, 151 | 228, 222, 121 |
| 69 | 271 | Yellow Ocher | 204, 153, 0 | 204, 153, 0 | 204, 138, 26 |
| 70 | 272 | Old Gold | 199, 151, 50 | 199, 151, 50 | 203, 162, 28 |
| 71 | 273 | Honey Dew | 255, 157, 0 | 255, 157, 0 | 255, 152, 5 |
| 72 | 274 | Tangerine | 255, 186, 94 | 255, 186, 94 | 252, 178, 87 |
| 73 | 246 | Canary Yellow (variant 1: 275 Canary Yellow; variant 2: 275 Canary Yellow) | 252, 241, 33 | 252, 241, 33 | 255, 229, 5 |
| 74 | 202 | Vermilion (variant 1: 225 Red; variant 2: 225 Red) | 255, 71, 32 | 255, 0, 0 | 240, 51, 31 |
| 75 | 206 | Green br (variant 1: 226 Green; variant 2: 226 Green) | 0, 181, 82 | 35, 115, 54 | 26, 132, 45 |
| 76 | 222 | Ocean Blue | 2, 87, 181 | 2, 87, 181 | 56, 108, 174 |
| 77 | 223 | Beige Grey | 208, 186, 176 | 208, 186, 176 | 227, 196, 180 |
| 78 | 224 | Bamboo | 227, 190, 129 | 227, 190, 129 | 227, 172, 129 |
)";

// This chart has a single colour column and no variants. The first cell is the table index; it
// starts at 0 and has gaps, such as 13 to 18, so a row's place in the text says nothing about its
// index. Some threads stand twice: 22 and 29 are the same grey, and 7 and 44 the same light blue.
constexpr std::string_view kHusqvarnaRows = R"(
| 0 | 1 | Black | 0, 0, 0 |
| 1 | 2 | Blue | 0, 0, 255 |
| 2 | 3 | Green | 0, 255, 0 |
| 3 | 4 | Red | 255, 0, 0 |
| 4 | 5 | Purple | 255, 0, 255 |
| 5 | 6 | Yellow | 255, 255, 0 |
| 6 | 7 | Grey | 128, 128, 128 |
| 7 | 8 | Blue lt | 0, 128, 255 |
| 8 | 9 | Green lt | 0, 255, 128 |
| 9 | 10 | Orange | 255, 128, 0 |
| 10 | 11 | Pink | 255, 160, 180 |
| 11 | 12 | Brown | 192, 64, 0 |
| 12 | 13 | White | 255, 255, 255 |
| 19 | 17 | Red lt | 255, 120, 120 |
| 20 | 19 | Purple lt | 255, 128, 255 |
| 21 | 21 | Yellow lt | 255, 255, 160 |
| 22 | 23 | Grey lt | 192, 192, 192 |
| 25 | 25 | Orange lt | 255, 174, 64 |
| 26 | 27 | Pink lt | 255, 208, 208 |
| 27 | 29 | Brown lt | 230, 96, 36 |
| 29 | 23 | Grey lt | 192, 192, 192 |
| 33 | 14 | Blue dk | 0, 0, 128 |
| 34 | 15 | Green dk | 0, 128, 0 |
| 35 | 16 | Red dk | 0, 0, 160 |
| 36 | 18 | Purple dk | 128, 0, 128 |
| 37 | 20 | Yellow dk | 192, 192, 0 |
| 38 | 22 | Grey dk | 64, 64, 64 |
| 41 | 24 | Orange dk | 228, 64, 0 |
| 42 | 26 | Pink dk | 255, 90, 120 |
| 43 | 28 | Brown dk | 128, 32, 0 |
| 44 | 8 | Blue lt | 0, 128, 255 |
)";

// Returns the cells as text, in the order of the table. The row "| 0 | 1 | Black | 0, 0, 0 |"
// becomes the four cells "0", "1", "Black" and "0, 0, 0", so the tests can address colours by
// column, starting at 3.
std::vector<std::vector<std::string>> Rows(std::string_view table) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in{std::string(table)};
  for (std::string line; std::getline(in, line);) {
    // The raw strings begin with a line break, which makes their first line empty. Skipping it
    // also guarantees the one character that substr(1) removes.
    if (line.empty()) continue;
    std::vector<std::string> cells;
    // Drops the leading bar, which would otherwise produce an empty cell and shift each column by
    // one. The closing bar needs no such care: getline finds nothing after it and ends the loop.
    std::istringstream cells_in(line.substr(1));
    for (std::string cell; std::getline(cells_in, cell, '|');) {
      const auto first = cell.find_first_not_of(' ');
      const auto last = cell.find_last_not_of(' ');
      // Only the blanks around a cell go; those inside a name such as "Prussian Blue" stay. A cell
      // of blanks alone has no first character to find, and substr would throw on npos, so it
      // becomes an empty string explicitly.
      cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    rows.push_back(cells);
  }
  return rows;
}

Color ColourCell(const std::string& cell) {
  int r = 0, g = 0, b = 0;
  // sscanf returns how many numbers it read, so a damaged cell is reported with its text. The test
  // then goes on, and the parts that were not read count as 0.
  EXPECT_EQ(std::sscanf(cell.c_str(), "%d, %d, %d", &r, &g, &b), 3) << cell;
  return MakeColor(r, g, b);
}

// The code and name of a variant from a cell such as
// "Green (variant 1: 206 Bright Green; variant 2: 206 Bright Green)".
void VariantName(const std::string& cell, const std::string& variant, int& code, std::string& name) {
  // `code` is both input and output: the caller puts the row's own code in first, and it changes
  // only if the variant brings another. `name` is set in any case. Without a bracket `open` is
  // npos, and substr then takes the whole cell.
  const std::size_t open = cell.find(" (");
  name = cell.substr(0, open);
  if (open == std::string::npos) return;
  // The first group is an optional code, the second the name up to the next semicolon or closing
  // bracket. From "Green (variant 1: 206 Bright Green; ...)" variant 1 gives 206 and "Bright
  // Green". For variant 0 nothing matches, and the row's code and "Green" remain. The colon is
  // part of the pattern, so a search for variant 1 would not hit "variant 1-2:".
  const std::regex part("variant " + variant + ": (\\d+ )?([^;)]+)");
  std::smatch match;
  if (std::regex_search(cell, match, part)) {
    // The group includes the blank after the digits, as in "206 ", where stoi stops. "Deep Gold"
    // has no digits before it, so row 11 keeps its 214.
    if (match[1].matched) code = std::stoi(match[1].str());
    name = match[2].str();
  }
}

// The placeholder for an entry without a thread: code 0, this name and a light grey. All three are
// checked, since a fill that resets only some of them would leave parts of an earlier chart
// visible.
void ExpectNotDefined(const MachineThreadEntry& entry) {
  EXPECT_EQ(entry.Code, 0);
  EXPECT_EQ(entry.Name, "Not Defined");
  EXPECT_EQ(entry.Rgb, MakeColor(220, 220, 220));
}

// Choices 1 and 2 share one colour column and the names marked "1-2". The brackets in this table
// name no other variant, so choices 0, 3 and 4 expect the plain names and differ only in their
// colours.
TEST(MachineThreadCharts, BrotherRowByRow) {
  // Palette choice -> column of the colours and the variant of the names.
  const struct { int id; int column; const char* names; } choices[] = {
      {0, 3, "0"}, {1, 4, "1-2"}, {2, 4, "1-2"}, {3, 5, "3"}, {4, 6, "4"}};
  const auto rows = Rows(kBrotherRows);
  // The checks below run once per parsed row, so a parser that lost rows would let the test pass
  // with less checked. A wrong count therefore ends the test.
  ASSERT_EQ(rows.size(), 61u);
  for (const auto& choice : choices) {
    // Each choice overwrites the table filled for the one before, so its checks must be finished
    // within this pass.
    FillBrotherChart(choice.id);
    const MachineThreadTable& chart = MachineThreadChart();
    ExpectNotDefined(chart[0]);
    // Entry 0, the 61 rows and this range together cover the indices 0 to 255, so a thread written
    // outside its place is noticed.
    for (int i = 62; i < 256; ++i) ExpectNotDefined(chart[static_cast<std::size_t>(i)]);
    for (const auto& row : rows) {
      // at() throws if a row number lies outside the table, where [] would read foreign memory.
      const MachineThreadEntry& entry = chart.at(static_cast<std::size_t>(std::stoi(row[0])));
      int code = std::stoi(row[1]);
      std::string name;
      // Must follow the assignment of `code`, which this call leaves alone when the variant has no
      // code of its own.
      VariantName(row[2], choice.names, code, name);
      EXPECT_EQ(entry.Code, code) << row[0];
      EXPECT_EQ(entry.Name, name) << row[0] << " choice " << choice.id;
      EXPECT_EQ(entry.Rgb, ColourCell(row[static_cast<std::size_t>(choice.column)])) << row[0];
    }
  }
  // 5 lies past the choices above. Entry 20 held Black after the last pass, so finding the
  // placeholder there shows that such a choice clears the table and does not keep the old chart.
  FillBrotherChart(5);
  ExpectNotDefined(MachineThreadChart()[20]);
}

TEST(MachineThreadCharts, JanomeRowByRow) {
  // Choices 3 and 4 expect the same column and names as choice 0. "0" appears in no bracket, so
  // these three use the plain name and the row's own code.
  const struct { int id; int column; const char* variant; } choices[] = {
      {0, 3, "0"}, {1, 4, "1"}, {2, 5, "2"}, {3, 3, "0"}, {4, 3, "0"}};
  const auto rows = Rows(kJanomeRows);
  ASSERT_EQ(rows.size(), 78u);
  for (const auto& choice : choices) {
    FillJanomeChart(choice.id);
    const MachineThreadTable& chart = MachineThreadChart();
    ExpectNotDefined(chart[0]);
    // Entries 0 and 79 are the direct neighbours of the rows 1 to 78, so a chart shifted by one
    // place or running one too far fails here.
    ExpectNotDefined(chart[79]);
    for (const auto& row : rows) {
      const MachineThreadEntry& entry = chart.at(static_cast<std::size_t>(std::stoi(row[0])));
      int code = std::stoi(row[1]);
      std::string name;
      // In row 73 this turns code 246 into 275 for variants 1 and 2, while the name stays Canary
      // Yellow.
      VariantName(row[2], choice.variant, code, name);
      EXPECT_EQ(entry.Code, code) << row[0] << " choice " << choice.id;
      EXPECT_EQ(entry.Name, name) << row[0] << " choice " << choice.id;
      EXPECT_EQ(entry.Rgb, ColourCell(row[static_cast<std::size_t>(choice.column)])) << row[0];
    }
  }
  // The loop ended with choice 4, so the table is filled again to make sure that these two checks
  // look at choice 0.
  FillJanomeChart(0);
  EXPECT_EQ(MachineThreadChart()[44].Code, 246);  // twice in this variant
  EXPECT_EQ(MachineThreadChart()[73].Code, 246);
}

TEST(MachineThreadCharts, HusqvarnaResetsTheOtherEntries) {
  // Puts threads into entries that the next fill has no row for, such as 13 to 18. Starting from
  // an untouched table, the check for leftovers could pass without the fill resetting anything.
  // The order of the two calls is therefore the point of this test.
  FillBrotherChart(0);
  FillHusqvarnaChart();
  const MachineThreadTable& chart = MachineThreadChart();
  const auto rows = Rows(kHusqvarnaRows);
  ASSERT_EQ(rows.size(), 31u);
  // Marks the indices that have a row, so that the last loop can visit the rest. It needs a flag
  // for each table index, as that loop runs to chart.size() and reads the flags without a bounds
  // check.
  std::vector<bool> written(256, false);
  for (const auto& row : rows) {
    const std::size_t index = static_cast<std::size_t>(std::stoi(row[0]));
    written[index] = true;
    EXPECT_EQ(chart[index].Code, std::stoi(row[1])) << row[0];
    EXPECT_EQ(chart[index].Name, row[2]) << row[0];
    EXPECT_EQ(chart[index].Rgb, ColourCell(row[3])) << row[0];
  }
  EXPECT_EQ(chart[35].Rgb, MakeColor(0, 0, 160));
  // Entries it does not write no longer hold the Brother chart read before.
  for (std::size_t index = 0; index < chart.size(); ++index) {
    // Entry 13, for instance, has no row here but held code 205 and a yellow after the first fill.
    // It must now be the placeholder. The checks of ExpectNotDefined are written out so that a
    // failure shows the index.
    if (written[index]) continue;
    EXPECT_EQ(chart[index].Code, 0) << index;
    EXPECT_EQ(chart[index].Name, "Not Defined") << index;
    EXPECT_EQ(chart[index].Rgb, MakeColor(220, 220, 220)) << index;
  }
}

}  // namespace
