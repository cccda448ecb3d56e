#include "formats/reader_table.h"

#include "formats/embroidery/dst_reader.h"
#include "formats/pcstitch/pcstitch_border_reader.h"
#include "formats/pcstitch/pcstitch_reader.h"
#include "formats/patternmaker/pattern_maker_reader.h"
#include "formats/quilting/cqp_reader.h"
#include "formats/quilting/hqf_reader.h"
#include "formats/quilting/iqp_reader.h"
#include "formats/quilting/mqr_reader.h"
#include "formats/quilting/qli_reader.h"
#include "formats/quilting/quilt_pat_reader.h"
#include "formats/quilting/quilt_txt_reader.h"
#include "formats/quilting/ssd_reader.h"
#include "formats/uxs/uxs_reader.h"

namespace {

constexpr ExtensionReader kReaders[] = {
    {"UXS", ReadUxsFile},
    {"DST", ReadDSTFile},
    {"PAT", ReadPCStitchPattern},
    {"PAT", ReadPatternMakerFile},
    {"PAT", ReadQuiltPATFile},
    {"BPT", ReadPCStitchPattern},
    {"BDR", ReadPCStitchBorderFile},
    {"XSD", ReadPatternMakerFile},
    {"HQF", ReadHQFFile},
    {"CQP", [](PatternModel& pattern) { return ReadCQPFile(pattern, CqpVariant::kCqp); }},
    {"CMD", [](PatternModel& pattern) { return ReadCQPFile(pattern, CqpVariant::kCmd); }},
    {"TXT", ReadQuiltTXTFile},  // before the text page
    {"IQP", ReadIQPFile},
    {"QLI", ReadQLIFile},
    {"SSD", ReadSSDFile},
    {"MQR", ReadMQRFile},
};

}  // namespace

std::span<const ExtensionReader> ReaderTable() { return kReaders; }

const ExtensionReader* FindReader(std::string_view extension) {
  for (const ExtensionReader& reader : kReaders) {
    if (reader.Extension == extension) return &reader;
  }
  return nullptr;
}
