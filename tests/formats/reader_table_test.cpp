#include "formats/reader_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "formats/quilting/quilt_pat_reader.h"
#include "formats/quilting/quilt_txt_reader.h"
#include "model/extension_classes.h"
#include "model/format_catalog.h"

namespace {

// Extensions the loader opens without a reader of their own.
const std::set<std::string_view> kArchives = {"ZIP", "7Z", "RAR", "BZ2"};

// Extensions of the catalogue whose readers are not written yet. A reader
// that lands takes its extension off this list.
const std::set<std::string_view> kReadersToCome = {};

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

// Where products share an extension, the loader tries their readers in
// the table's order: the quilting reader is the first for TXT (a plain text
// is shown as a page when it refuses) and the last for PAT.
TEST(ReaderTable, SharedExtensionsKeepTheLoadersOrder) {
  const ExtensionReader* first_txt = nullptr;
  const ExtensionReader* last_pat = nullptr;
  for (const ExtensionReader& reader : ReaderTable()) {
    if (reader.Extension == "TXT" && first_txt == nullptr) first_txt = &reader;
    if (reader.Extension == "PAT") last_pat = &reader;
  }
  ASSERT_NE(first_txt, nullptr);
  ASSERT_NE(last_pat, nullptr);
  EXPECT_EQ(first_txt->Read, &ReadQuiltTXTFile);
  EXPECT_EQ(last_pat->Read, &ReadQuiltPATFile);
}

TEST(ReaderTable, EveryOpenableExtensionHasAReaderOrIsStillToCome) {
  for (std::string_view extension : SupportedExtensions) {
    if (kArchives.contains(extension) || kReadersToCome.contains(extension)) continue;
    EXPECT_NE(FindReader(extension), nullptr) << extension;
  }
  EXPECT_EQ(FindReader("DOC"), nullptr);
}

}  // namespace
