#include "formats/reader_table.h"

#include "formats/embroidery/dst_reader.h"
#include "formats/uxs/uxs_reader.h"
#include "formats/velmorin/velmorin_chart_reader.h"
#include "formats/velmorin/velmorin_motif_readers.h"

namespace {

constexpr ExtensionReader kReaders[] = {
    {"UXS", ReadUxsFile},
    {"DST", ReadDSTFile},
    {"CRX", ReadVelmorinChart},
    {"MCX", ReadVelmorinMotif},
    {"ACX", ReadVelmorinAlphabet},
    {"MLX", ReadVelmorinLibrary, ReadVelmorinMotif},
};

}  // namespace

std::span<const ExtensionReader> ReaderTable() { return kReaders; }

const ExtensionReader* FindReader(std::string_view extension) {
  for (const ExtensionReader& reader : kReaders) {
    if (reader.Extension == extension) return &reader;
  }
  return nullptr;
}
