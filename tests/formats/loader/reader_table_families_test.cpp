// The reader table as the loader reads it: the family each row's success
// gives, in the order the rows are tried.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "formats/format_families.h"
#include "formats/reader_table.h"
#include "formats/velmorin/velmorin_motif_readers.h"
#include "formats/pcstitch/pcstitch_reader.h"

namespace {

// Walks the whole table and keeps its order, so the result also shows which reader is tried first;
// the tests below compare it as an ordered list. The match is exact, so the extension must be in
// capitals without a dot, and one that no row has gives an empty list.
std::vector<std::int16_t> FamiliesOf(std::string_view extension) {
  std::vector<std::int16_t> families;
  for (const ExtensionReader& row : ReaderTable())
    if (row.Extension == extension) families.push_back(row.Family);
  return families;
}

TEST(ReaderTableFamilies, EveryRowGivesAFamily) {
  for (const ExtensionReader& row : ReaderTable()) {
    // Family 0 is what a model holds when no reader took the file, so a row giving 0 would make a
    // successful read look like a failed one.
    EXPECT_NE(row.Family, 0) << row.Extension;
    EXPECT_NE(row.Read, nullptr) << row.Extension;
    // Holds both ways: a container row must have a member reader, and a plain row must have none.
    EXPECT_EQ(row.ReadMember != nullptr, IsContainerFamily(row.Family)) << row.Extension;
  }
}

TEST(ReaderTableFamilies, SharedExtensionsGiveTheirProductsFamilies) {
  namespace f = family;
  // Each list is in the order of the tries: for XSM the package test stands before the real read.
  const std::map<std::string_view, std::vector<std::int16_t>> expected = {
      {"PAT", {f::kPCStitch, f::kPatternMakerPat, f::kQuilting}},
      {"TXT", {f::kQuilting, f::kTextPage}},
      {"XSM", {f::kXSProXsmPackage, f::kXSProXsm}},
      {"XSP", {f::kXSProXspPackage, f::kXSProXsp}},
      {"XSU", {f::kXSProXspPackage, f::kXSProXsp}},
      {"UXS", {f::kStoredInFile}},
      {"BPT", {f::kPCStitch}},
      {"XSD", {f::kPatternMakerXsd}},
      {"CHART", {f::kWinStitchChart}},
      {"BORDER", {f::kWinStitchBorder}},
      {"MOTIF", {f::kWinStitchMotif}},
      {"PCM", {f::kEmbroidery}},
      {"CMD", {f::kQuilting}},
      {"SPF", {f::kStitchText}},
      {"RXT", {f::kILSoft}},
  };
  for (const auto& [extension, families] : expected) EXPECT_EQ(FamiliesOf(extension), families) << extension;
}

TEST(ReaderTableFamilies, ContainersNameTheirMembersReader) {
  for (const ExtensionReader& row : ReaderTable()) {
    if (row.Extension == "MLX") {
      EXPECT_EQ(row.Family, family::kVelmorinLibrary);
      // Compares function addresses, so another reader of the same signature fails here.
      EXPECT_EQ(row.ReadMember, &ReadVelmorinMotif);
    }
    if (row.Extension == "BDR") {
      EXPECT_EQ(row.Family, family::kPCStitchBorder);
      EXPECT_EQ(row.ReadMember, &ReadPCStitchPattern);
    }
  }
  EXPECT_EQ(MemberFamily(family::kVelmorinLibrary), family::kVelmorinMotif);
  EXPECT_EQ(MemberFamily(family::kPCStitchFont), family::kPCStitch);
  // A family that is no container has no member family, which is told by 0.
  EXPECT_EQ(MemberFamily(family::kPCStitch), 0);
}

}  // namespace
