/*
 * Answers look-ups in the format table by catalogue code, by export code or by family, and turns
 * rows into descriptions and extensions. Rows are handed out as pointers into the constant table,
 * so callers never free them. GetFormatCatalogEntry also copies a found row's values into the one
 * shared CatalogState(), where the next row look-up overwrites them. FormatTypeLabel reads its
 * separator from that same state, so it must be set before a description is built.
 */
#include "model/format_catalog.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "services/language_texts.h"

namespace {

// Families the catalogue answers for; those without rows answer 0.
constexpr std::int16_t kLastNumberedFamily = 48;
constexpr std::int16_t kOwnDesignFamily = 99;

constexpr bool IsSortedByCode() {
  for (std::size_t i = 1; i < FormatCatalog.size(); ++i) {
    // Equal neighbours fail as well, so a duplicate code stops the build.
    if (FormatCatalog[i - 1].Code >= FormatCatalog[i].Code) return false;
  }
  return true;
}
static_assert(IsSortedByCode(), "the catalogue is searched by halving");

}  // namespace

FormatCatalogState& CatalogState() {
  static FormatCatalogState state;
  return state;
}

const FormatCatalogRow* FindCatalogRow(std::int16_t code) {
  const auto it = std::lower_bound(
      FormatCatalog.begin(), FormatCatalog.end(), code,
      [](const FormatCatalogRow& row, std::int16_t c) { return row.Code < c; });
  // The halving stops at the first code not below the one sought: 109 lands on row 201, which this
  // test rejects.
  if (it == FormatCatalog.end() || it->Code != code) return nullptr;
  return &*it;
}

const FormatCatalogRow* FindExportRow(std::int16_t export_code) {
  for (const auto& entry : ExportCodes) {
    if (entry.ExportCode == export_code) return entry.Row;
  }
  return nullptr;
}

std::int16_t CatalogRowCount(std::int16_t family) {
  if (family < 0 || (family > kLastNumberedFamily && family != kOwnDesignFamily)) return -1;
  return static_cast<std::int16_t>(
      std::count_if(FormatCatalog.begin(), FormatCatalog.end(),
                    [family](const FormatCatalogRow& row) { return row.Family() == family; }));
}

CatalogEntry GetFormatCatalogEntry(std::int16_t code) {
  CatalogEntry entry;
  if (code < 0) return entry;
  // Multiples of 100 ask for a count: 3300 gives 3, while 4900 names unknown family 49 and stays
  // kNone.
  if (code % 100 == 0) {
    const std::int16_t count = CatalogRowCount(static_cast<std::int16_t>(code / 100));
    if (count >= 0) {
      entry.EntryKind = CatalogEntry::Kind::kRowCount;
      entry.RowCount = count;
    }
    return entry;
  }
  const FormatCatalogRow* row = FindCatalogRow(code);
  if (row == nullptr) return entry;
  entry.EntryKind = CatalogEntry::Kind::kRow;
  entry.Row = row;
  FormatCatalogState& state = CatalogState();
  state.ExportVersionIndex = row->Variant;
  // After an import row the limits still belong to the last export row looked up.
  if (row->IsExportRow()) {
    state.ExportMaxSize = row->MaxSize;
    state.ExportMinColors = row->MinColors;
    state.ExportMaxColors = row->MaxColors;
  }
  return entry;
}

std::string FormatTypeLabel(std::string_view extension, std::uint16_t key, std::string_view p1,
                            std::string_view p2, std::string_view p3) {
  return "." + ToLowerAscii(extension) + CatalogState().TypeLabelSeparator + GetText(key, p1, p2, p3);
}

std::string CatalogDescription(const FormatCatalogRow& row) {
  if (row.TextKey == 0) return std::string(row.FixedText);
  return FormatTypeLabel(row.Extension, row.TextKey, row.Product, row.Versions, row.Extra);
}

std::string GetExportExtension(std::int16_t export_as) {
  // For example, 2052 finds row 4003 and gives "ksm".
  const FormatCatalogRow* row = FindExportRow(export_as);
  return row == nullptr ? std::string() : ToLowerAscii(row->Extension);
}
