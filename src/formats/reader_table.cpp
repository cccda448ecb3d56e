#include "formats/reader_table.h"

#include "formats/embroidery/dst_reader.h"
#include "formats/stitchcraft/stitchcraft_reader.h"
#include "formats/uxs/uxs_reader.h"

namespace {

constexpr ExtensionReader kReaders[] = {
    {"UXS", ReadUxsFile},
    {"DST", ReadDSTFile},
    {"SCC", ReadStitchCraftFile},  // family 8
};

}  // namespace

std::span<const ExtensionReader> ReaderTable() { return kReaders; }

const ExtensionReader* FindReader(std::string_view extension) {
  for (const ExtensionReader& reader : kReaders) {
    if (reader.Extension == extension) return &reader;
  }
  return nullptr;
}
