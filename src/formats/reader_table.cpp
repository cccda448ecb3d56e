#include "formats/reader_table.h"

#include "formats/embroidery/dst_reader.h"
#include "formats/embroidery/exp_reader.h"
#include "formats/embroidery/janome_reader.h"
#include "formats/embroidery/ksm_reader.h"
#include "formats/embroidery/pes_reader.h"
#include "formats/uxs/uxs_reader.h"

namespace {

constexpr ExtensionReader kReaders[] = {
    {"UXS", ReadUxsFile},
    {"DST", ReadDSTFile},
    {"PES", ReadPESFile},
    {"EXP", ReadEXPFile},
    {"KSM", ReadKSMFile},
    {"JEF", ReadJEFFile},
    {"SEW", ReadSEWFile},
    {"JEF+", ReadJEFPlusFile},
};

}  // namespace

std::span<const ExtensionReader> ReaderTable() { return kReaders; }

const ExtensionReader* FindReader(std::string_view extension) {
  for (const ExtensionReader& reader : kReaders) {
    if (reader.Extension == extension) return &reader;
  }
  return nullptr;
}
