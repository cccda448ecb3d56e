#include "formats/reader_table.h"

#include "formats/embroidery/dst_reader.h"
#include "formats/pcstitch/pcstitch_border_reader.h"
#include "formats/pcstitch/pcstitch_reader.h"
#include "formats/patternmaker/pattern_maker_reader.h"
#include "formats/uxs/uxs_reader.h"

namespace {

constexpr ExtensionReader kReaders[] = {
    {"UXS", ReadUxsFile},
    {"DST", ReadDSTFile},
    {"PAT", ReadPCStitchPattern},
    {"PAT", ReadPatternMakerFile},
    {"BPT", ReadPCStitchPattern},
    {"BDR", ReadPCStitchBorderFile},
    {"XSD", ReadPatternMakerFile},
};

}  // namespace

std::span<const ExtensionReader> ReaderTable() { return kReaders; }

const ExtensionReader* FindReader(std::string_view extension) {
  for (const ExtensionReader& reader : kReaders) {
    if (reader.Extension == extension) return &reader;
  }
  return nullptr;
}
