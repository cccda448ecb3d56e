#include "formats/reader_table.h"

#include "formats/embroidery/dst_reader.h"
#include "formats/embroidery/dxf_reader.h"
#include "formats/embroidery/emd_reader.h"
#include "formats/embroidery/plt_reader.h"
#include "formats/embroidery/psf_reader.h"
#include "formats/embroidery/shv_reader.h"
#include "formats/embroidery/stx_reader.h"
#include "formats/embroidery/xxx_reader.h"
#include "formats/uxs/uxs_reader.h"

namespace {

constexpr ExtensionReader kReaders[] = {
    {"UXS", ReadUxsFile},
    {"DST", ReadDSTFile},
    {"STX", ReadSTXFile},
    {"XXX", ReadXXXFile},
    {"EMD", ReadEMDFile},
    {"PSF", ReadPSFFile},
    {"SHV", ReadSHVFile},
    {"DXF", ReadDXFFile},
    {"PLT", ReadPLTFile},
};

}  // namespace

std::span<const ExtensionReader> ReaderTable() { return kReaders; }

const ExtensionReader* FindReader(std::string_view extension) {
  for (const ExtensionReader& reader : kReaders) {
    if (reader.Extension == extension) return &reader;
  }
  return nullptr;
}
