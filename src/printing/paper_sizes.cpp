/*
 * Finds a paper size by using its code as an index: entry n of the table holds code n + 1, so code
 * 9 is at index 8. The rows must stay in code order without gaps, since the lookup never compares
 * the Code field.
 */
#include "printing/paper_sizes.h"

#include <array>

namespace {

// Codes 12 and 13 are the ISO B4 and B5 their texts name.
constexpr std::array<PaperSizeEntry, kLastPaperCode> kPaperSizes = {{
    {1, "Letter (8.5 x 11 in)", 215.9f, 279.4f},
    {2, "Small letter (8.5 x 11 in)", 215.9f, 279.4f},
    {3, "Tabloid (11 x 17 in)", 279.4f, 431.8f},
    {4, "Ledger (17 x 11 in)", 431.8f, 279.4f},
    {5, "Legal (8.5 x 14 in)", 215.9f, 355.6f},
    {6, "Statement (5.5 x 8.5 in)", 139.7f, 215.9f},
    {7, "Executive (7.5 x 10 in)", 190.5f, 254.0f},
    {8, "A3 (29.7 x 42 cm)", 297.0f, 420.0f},
    {9, "A4 (21 x 29.7 cm)", 210.0f, 297.0f},
    {10, "Small A4 (21 x 29.7 cm)", 210.0f, 297.0f},
    {11, "A5 (14.8 x 21 cm)", 148.0f, 210.0f},
    {12, "B4 (25 x 35.3 cm)", 250.0f, 353.0f},
    {13, "B5 (17.65 x 25 cm)", 176.0f, 250.0f},
}};

}  // namespace

const PaperSizeEntry* FindPaperSize(int code) {
  if (code < kFirstPaperCode || code > kLastPaperCode) return nullptr;
  // Points into the static table, so it stays valid for the whole run.
  return &kPaperSizes[static_cast<std::size_t>(code - kFirstPaperCode)];
}
