#include "formats/reader_table.h"

#include "formats/crossstitchpro/xspro_reader.h"
#include "formats/digistitch/digistitch_reader.h"
#include "formats/embroidery/dst_reader.h"
#include "formats/embroidery/dxf_reader.h"
#include "formats/embroidery/emd_reader.h"
#include "formats/embroidery/exp_reader.h"
#include "formats/embroidery/janome_reader.h"
#include "formats/embroidery/ksm_reader.h"
#include "formats/embroidery/pcs_reader.h"
#include "formats/embroidery/pes_reader.h"
#include "formats/embroidery/plt_reader.h"
#include "formats/embroidery/psf_reader.h"
#include "formats/embroidery/shv_reader.h"
#include "formats/embroidery/stx_reader.h"
#include "formats/embroidery/ten_o_reader.h"
#include "formats/embroidery/thr_reader.h"
#include "formats/embroidery/vp3_reader.h"
#include "formats/embroidery/xxx_reader.h"
#include "formats/ilsoft/ilsoft_reader.h"
#include "formats/knitting/knitting_motif_reader.h"
#include "formats/kreuz/kreuz_reader.h"
#include "formats/patternmaker/pattern_maker_reader.h"
#include "formats/pcstitch/pattern_viewer_reader.h"
#include "formats/pcstitch/pcstitch_border_reader.h"
#include "formats/pcstitch/pcstitch_containers.h"
#include "formats/pcstitch/pcstitch_reader.h"
#include "formats/pixelhobby/pixelhobby_reader.h"
#include "formats/quilting/cqp_reader.h"
#include "formats/quilting/hqf_reader.h"
#include "formats/quilting/iqp_reader.h"
#include "formats/quilting/mqr_reader.h"
#include "formats/quilting/qli_reader.h"
#include "formats/quilting/quilt_pat_reader.h"
#include "formats/quilting/quilt_txt_reader.h"
#include "formats/quilting/ssd_reader.h"
#include "formats/stitchcraft/stitchcraft_reader.h"
#include "formats/stitchtext/stitch_text_reader.h"
#include "formats/textpage/text_page_reader.h"
#include "formats/uxs/uxs_reader.h"
#include "formats/velmorin/velmorin_chart_reader.h"
#include "formats/velmorin/velmorin_motif_readers.h"
#include "formats/winstitch/winstitch_chart_reader.h"
#include "formats/winstitch/winstitch_motif_reader.h"

namespace {

constexpr ExtensionReader kReaders[] = {
    {"UXS", ReadUxsFile},
    {"DST", ReadDSTFile},
    {"PAT", ReadPCStitchPattern},
    {"PAT", ReadPatternMakerFile},
    {"PAT", ReadQuiltPATFile},
    {"BPT", ReadPCStitchPattern},
    {"BDR", ReadPCStitchBorderFile},
    {"PLB", ReadPCStitchLibraryFile, ReadPCStitchPattern},
    {"STF", ReadPCStitchFontFile, ReadPCStitchPattern},
    {"CXS", ReadPCStitchCustomStitchFile, ReadPCStitchPattern},
    {"PVF", ReadPatternViewerFile},
    {"XSD", ReadPatternMakerFile},
    {"HQF", ReadHQFFile},
    {"CQP", [](PatternModel& pattern) { return ReadCQPFile(pattern, CqpVariant::kCqp); }},
    {"CMD", [](PatternModel& pattern) { return ReadCQPFile(pattern, CqpVariant::kCmd); }},
    {"TXT", ReadQuiltTXTFile},  // before the text page
    {"TXT", RenderTextFileImage},  // family 98
    {"IQP", ReadIQPFile},
    {"QLI", ReadQLIFile},
    {"SSD", ReadSSDFile},
    {"MQR", ReadMQRFile},
    {"PES", ReadPESFile},
    {"EXP", ReadEXPFile},
    {"KSM", ReadKSMFile},
    {"JEF", ReadJEFFile},
    {"SEW", ReadSEWFile},
    {"JEF+", ReadJEFPlusFile},
    {"PCS", [](PatternModel& p) { return ReadPCSFile(p, PcsVariant::kPcs); }},
    {"PCD", [](PatternModel& p) { return ReadPCSFile(p, PcsVariant::kPcd); }},
    {"PCQ", [](PatternModel& p) { return ReadPCSFile(p, PcsVariant::kPcq); }},
    {"PCM", [](PatternModel& p) { return ReadPCSFile(p, PcsVariant::kPcm); }},
    {"10O", Read10OFile},
    {"VP3", ReadVP3File},
    {"THR", ReadTHRFile},
    {"STX", ReadSTXFile},
    {"XXX", ReadXXXFile},
    {"EMD", ReadEMDFile},
    {"PSF", ReadPSFFile},
    {"SHV", ReadSHVFile},
    {"DXF", ReadDXFFile},
    {"PLT", ReadPLTFile},
    {"CRX", ReadVelmorinChart},
    {"MCX", ReadVelmorinMotif},
    {"ACX", ReadVelmorinAlphabet},
    {"MLX", ReadVelmorinLibrary, ReadVelmorinMotif},
    {"KRZ", ReadKreuzFile},
    {"PTN", ReadDigiStitchFile},
    {"CHART", ReadUrsaChart},
    {"BORDER", ReadUrsaChart},
    {"MOTIF", ReadUrsaMotif},
    {"SCC", ReadStitchCraftFile},  // family 8
    {.Extension = "XSM", .Read = IsXSProPlatinumPackage, .IsProbe = true},  // family -13
    {"XSM", ReadXSProFile},                                                 // family 13
    {.Extension = "XSP", .Read = IsXSProPlatinumPackage, .IsProbe = true},  // family -19
    {"XSP", ReadXSProFile},                                                 // family 19
    {.Extension = "XSU", .Read = IsXSProPlatinumPackage, .IsProbe = true},  // family -19
    {"XSU", ReadXSProFile},                                                 // family 19
    {"PT7", ReadILSoftFile},
    {"JGG", ReadILSoftFile},
    {"PT6", ReadILSoftFile},
    {"PT5", ReadILSoftFile},
    {"RXT", ReadILSoftFile},
    {"SPF", ReadStitchTextPattern},  // family 14
    {"SMM", ReadKnittingMotif},      // family 22
    {"PHD", ReadPixelHobbyFile},     // family 26
};

}  // namespace

std::span<const ExtensionReader> ReaderTable() { return kReaders; }

const ExtensionReader* FindReader(std::string_view extension) {
  for (const ExtensionReader& reader : kReaders) {
    if (reader.Extension == extension) return &reader;
  }
  return nullptr;
}
