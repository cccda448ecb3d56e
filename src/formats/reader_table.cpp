#include "formats/reader_table.h"

#include "formats/embroidery/dst_reader.h"
#include "formats/uxs/uxs_reader.h"
#include "formats/winstitch/winstitch_chart_reader.h"
#include "formats/winstitch/winstitch_motif_reader.h"

namespace {

constexpr ExtensionReader kReaders[] = {
    {"UXS", ReadUxsFile},
    {"DST", ReadDSTFile},
    {"CHART", ReadUrsaChart},
    {"BORDER", ReadUrsaChart},
    {"MOTIF", ReadUrsaMotif},
};

}  // namespace

std::span<const ExtensionReader> ReaderTable() { return kReaders; }

const ExtensionReader* FindReader(std::string_view extension) {
  for (const ExtensionReader& reader : kReaders) {
    if (reader.Extension == extension) return &reader;
  }
  return nullptr;
}
