// Feeds arbitrary bytes to the Stitch text reader, with a code table of
// codes 0..20 in a folder of the target's own.
#include <string>

#include "base/byte_writer.h"
#include "formats/stitchtext/stitch_text_reader.h"
#include "fuzz_files.h"
#include "fuzz_reader.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

namespace {

constexpr int kHighestCode = 20;

void InstallCodeTable() {
  std::string table;
  ByteWriter out(table);
  out.I16(kHighestCode);
  for (int code = 0; code <= kHighestCode; ++code) {
    out.I32(code * 0x030201);
    std::string number = "c" + std::to_string(code);
    number.resize(5, ' ');
    std::string name = "Name " + std::to_string(code);
    name.resize(31, ' ');
    out.Bytes(number).Bytes(name);
  }
  MainState().DmcCodesPath = WriteFuzzFile("DmcFls3.tbl", table);
  MainState().DmcCodesFound = true;
  FlossTables().DmcCodeTableSize = kHighestCode;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (InstallCodeTable(), true);
  (void)ready;
  return FuzzReader(data, size, ReadStitchTextContent);
}
