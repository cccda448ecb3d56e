#include "formats/reader_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "model/extension_classes.h"
#include "model/format_catalog.h"

namespace {

// Extensions the loader opens without a reader of their own.
const std::set<std::string_view> kArchives = {"ZIP", "7Z", "RAR", "BZ2"};

// Extensions of the catalogue whose readers are not written yet. A reader
// that lands takes its extension off this list.
const std::set<std::string_view> kReadersToCome = {
    "10O", "ACX", "BDR",  "BORDER", "BPT", "CHART", "CMD", "CQP",   "CRX", "CXS", "DXF", "EMD", "EXP",
    "HQF", "IQP", "JEF",  "JEF+",   "JGG", "KRZ",   "KSM", "MCX",   "MLX", "MOTIF", "MQR", "PAT", "PCD",
    "PCM", "PCQ", "PCS",  "PES",    "PHD", "PLB",   "PLT", "PSF",   "PT5", "PT6",   "PT7", "PTN", "PVF",
    "QLI", "RXT", "SEW",    "SHV", "SMM",   "SPF", "SSD",   "STF", "STX",   "THR", "TXT", "VP3",
    "XSD", "XSM", "XSP",  "XSU",    "XXX"};

std::set<std::string_view> CatalogImportExtensions() {
  std::set<std::string_view> extensions;
  for (const FormatCatalogRow& row : FormatCatalog) {
    if (!row.IsExportRow() && !row.Extension.empty()) extensions.insert(row.Extension);
  }
  return extensions;
}

TEST(ReaderTable, EveryReaderHasACatalogueRowAndAnOpenableExtension) {
  const std::set<std::string_view> catalogue = CatalogImportExtensions();
  for (const ExtensionReader& reader : ReaderTable()) {
    // XSU shares the Cross Stitch Pro rows of XSP.
    EXPECT_TRUE(catalogue.contains(reader.Extension) || reader.Extension == "XSU") << reader.Extension;
    EXPECT_NE(std::find(SupportedExtensions.begin(), SupportedExtensions.end(), reader.Extension),
              SupportedExtensions.end())
        << reader.Extension;
    EXPECT_FALSE(kReadersToCome.contains(reader.Extension)) << reader.Extension << " has landed";
    EXPECT_EQ(FindReader(reader.Extension)->Extension, reader.Extension);
  }
}

TEST(ReaderTable, EveryOpenableExtensionHasAReaderOrIsStillToCome) {
  for (std::string_view extension : SupportedExtensions) {
    if (kArchives.contains(extension) || kReadersToCome.contains(extension)) continue;
    EXPECT_NE(FindReader(extension), nullptr) << extension;
  }
  EXPECT_EQ(FindReader("DOC"), nullptr);
}

}  // namespace
