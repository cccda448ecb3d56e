/*
 * Decides which export codes a pattern may be written to and builds the list that offers them. A
 * code is looked up in the rule table, and one matching term of its rule is enough to refuse. The
 * list walks the catalogue's export codes, keeps the compatible ones and adds their catalogue
 * limits.
 */
#include "commands/export_codes.h"

#include <iterator>

#include "base/ascii_case.h"
#include "base/path_helpers.h"
#include "model/format_catalog.h"
#include "model/main_state.h"

namespace {

// Sizes are compared first so that the loop cannot index past the rules. A row added or moved in
// just one table stops the build.
constexpr bool RulesFollowCatalogue() {
  if (std::size(kExportRefusalRules) != ExportCodes.size()) return false;
  for (std::size_t i = 0; i < ExportCodes.size(); ++i)
    if (kExportRefusalRules[i].ExportCode != ExportCodes[i].ExportCode) return false;
  return true;
}
static_assert(RulesFollowCatalogue(), "one refusal rule beside each export row, in catalogue order");

// Version and constants are both float, so 4.07 meets a bound of 4.07f; a double might not.
bool VersionMatches(const ExportRefusalRule& rule, float version) {
  switch (rule.Version) {
    case VersionTest::kAny: return true;
    case VersionTest::kExactly: return version == rule.VersionA;
    case VersionTest::kAtMost: return version <= rule.VersionA;
    case VersionTest::kAtLeast: return version >= rule.VersionA;
    // The upper bound is excluded: with 8 and 9, version 8.5 matches and 9.0 does not.
    case VersionTest::kFromBelow: return version >= rule.VersionA && version < rule.VersionB;
  }
  return false;
}

// A zero, false or empty term is switched off, so a rule with only a code refuses nothing.
bool Refuses(const ExportRefusalRule& rule, const PatternModel& p, std::string_view source_path) {
  if (rule.RefuseQuilt && p.IsQuiltPattern) return true;
  if (rule.RefuseDesign && (p.IsEmbroideryPattern || p.IsQuiltPattern)) return true;
  if (rule.Family != 0 && p.LoadedFormatFamily == rule.Family && VersionMatches(rule, p.FileVersionReal)) return true;
  if (rule.OwnSubFormat != 0 && p.IsEmbroideryPattern && p.LoadedFormatVariant == rule.OwnSubFormat) return true;
  if (!rule.SourceExtension.empty()) {
    const std::string name = SplitPath(kSplitFileName, source_path);
    // A name without a dot has no extension.
    if (name.find('.') != std::string::npos &&
        ToUpperAscii(SplitPath(kSplitExtension, name)) == rule.SourceExtension)
      return true;
  }
  return false;
}

}  // namespace

const ExportRefusalRule* FindExportRefusalRule(int export_code) {
  for (const ExportRefusalRule& rule : kExportRefusalRules)
    if (rule.ExportCode == export_code) return &rule;
  return nullptr;
}

bool IsExportCompatible(const PatternModel& pattern, int export_code, std::string_view source_path) {
  const ExportRefusalRule* rule = FindExportRefusalRule(export_code);
  return rule != nullptr && !Refuses(*rule, pattern, source_path);
}

bool IsExportCompatible(const PatternModel& pattern, int export_code) {
  return IsExportCompatible(pattern, export_code, MainState().CurrentPatternPath);
}

ExportListItem ExportListItemOf(int export_code, int position) {
  ExportListItem item;
  item.Position = position;
  // The range test must precede the cast, which could wrap 65537 to 1 and find the wrong row.
  const FormatCatalogRow* row =
      export_code >= INT16_MIN && export_code <= INT16_MAX ? FindExportRow(static_cast<std::int16_t>(export_code))
                                                           : nullptr;
  if (row == nullptr) return item;
  item.ExportCode = row->ExportCode;
  item.MaxSize = row->MaxSize;
  item.MinColors = row->MinColors;
  item.MaxColors = row->MaxColors;
  return item;
}

std::vector<ExportListItem> CompatibleExportItems(const PatternModel& pattern, std::string_view source_path) {
  std::vector<ExportListItem> items;
  for (const ExportCodeEntry& entry : ExportCodes) {
    if (!IsExportCompatible(pattern, entry.ExportCode, source_path)) continue;
    // The size before the push is the next position, so refused codes leave no gaps in the
    // numbering.
    items.push_back(ExportListItemOf(entry.ExportCode, static_cast<int>(items.size())));
  }
  return items;
}
