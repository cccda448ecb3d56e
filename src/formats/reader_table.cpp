/*
 * Maps file extensions to reader functions through one constant table built at compile time. Small
 * constexpr helpers make the rows, so that each kind of row (plain reader, container, package
 * test) gets a consistent set of flags. Callers either walk the whole table through ReaderTable,
 * which lets them try several rows of one extension in turn, or ask FindReader for the first match
 * alone. The order of rows that share an extension is therefore part of the behaviour, while
 * nothing here changes at run time.
 */
#include "formats/reader_table.h"

#include "formats/format_families.h"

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

// Readers that serve several extensions, with the variant of each.
template <int Variant>
bool ReadPfaff(PatternModel& pattern) {
  // A row stores a plain function pointer that takes only the model, so the variant has to be
  // fixed by the template argument: the PCD row holds ReadPfaff<2>, which calls ReadPCSFile with
  // variant 2. The cast checks nothing, so a new row must use a number that PcsVariant defines.
  return ReadPCSFile(pattern, static_cast<PcsVariant>(Variant));
}
template <int Variant>
bool ReadCqp(PatternModel& pattern) {
  // Same scheme as ReadPfaff: the CQP row passes 1 and the CMD row 2.
  return ReadCQPFile(pattern, static_cast<CqpVariant>(Variant));
}

using Reader = bool (*)(PatternModel&);

constexpr ExtensionReader Row(std::string_view extension, Reader read, std::int16_t family) {
  // Fields not named here keep the defaults of ExtensionReader: no member reader, not a probe, and
  // searched.
  return {.Extension = extension, .Read = read, .Family = family};
}
// A container: its reader lists the members that `member` reads.
constexpr ExtensionReader Container(std::string_view extension, Reader read, Reader member, std::int16_t family) {
  // Read and ReadMember share one signature, so the compiler won't notice if they are swapped; the
  // container's own reader comes first.
  return {.Extension = extension, .Read = read, .ReadMember = member, .Family = family};
}
// A package test: the file is recognised and not read.
constexpr ExtensionReader Probe(std::string_view extension, Reader test, std::int16_t family) {
  // Both flags go together: IsProbe tells the loader that a success has read nothing, and Searched
  // keeps the row out of the size-only probes. Designated initialisers must follow the order in
  // which the struct declares its fields.
  return {.Extension = extension, .Read = test, .IsProbe = true, .Family = family, .Searched = false};
}
// A row the search's probes leave out.
constexpr ExtensionReader NotSearched(ExtensionReader row) {
  // The row arrives by value, so only this copy changes, and the result can still be used in the
  // constexpr table.
  row.Searched = false;
  return row;
}

namespace f = family;

// Rows of one extension must stay in order of preference. A PAT file meets ReadPCStitchPattern,
// then ReadPatternMakerFile, then ReadQuiltPATFile. For XSM, XSP and XSU the package test has to
// precede ReadXSProFile, since a false result from it passes on to the next row. The family
// belongs to the row and not to the reader: ReadUrsaChart gives one family for CHART and another
// for BORDER, while XSU shares both of its families with XSP. Extensions are written in upper case
// because FindReader compares them exactly.
constexpr ExtensionReader kReaders[] = {
    Row("UXS", ReadUxsFile, f::kStoredInFile),
    Row("DST", ReadDSTFile, f::kEmbroidery),
    Row("PAT", ReadPCStitchPattern, f::kPCStitch),
    Row("PAT", ReadPatternMakerFile, f::kPatternMakerPat),
    Row("PAT", ReadQuiltPATFile, f::kQuilting),
    Row("BPT", ReadPCStitchPattern, f::kPCStitch),
    Container("BDR", ReadPCStitchBorderFile, ReadPCStitchPattern, f::kPCStitchBorder),
    Container("PLB", ReadPCStitchLibraryFile, ReadPCStitchPattern, f::kPCStitchLibrary),
    Container("STF", ReadPCStitchFontFile, ReadPCStitchPattern, f::kPCStitchFont),
    Container("CXS", ReadPCStitchCustomStitchFile, ReadPCStitchPattern, f::kPCStitchCustomStitch),
    Row("PVF", ReadPatternViewerFile, f::kPCStitch),
    Row("XSD", ReadPatternMakerFile, f::kPatternMakerXsd),
    Row("HQF", ReadHQFFile, f::kQuilting),
    Row("CQP", ReadCqp<1>, f::kQuilting),
    Row("CMD", ReadCqp<2>, f::kQuilting),
    Row("TXT", ReadQuiltTXTFile, f::kQuilting),  // before the text page
    NotSearched(Row("TXT", RenderTextFileImage, f::kTextPage)),
    Row("IQP", ReadIQPFile, f::kQuilting),
    Row("QLI", ReadQLIFile, f::kQuilting),
    Row("SSD", ReadSSDFile, f::kQuilting),
    Row("MQR", ReadMQRFile, f::kQuilting),
    Row("PES", ReadPESFile, f::kEmbroidery),
    Row("EXP", ReadEXPFile, f::kEmbroidery),
    Row("KSM", ReadKSMFile, f::kEmbroidery),
    Row("JEF", ReadJEFFile, f::kEmbroidery),
    Row("SEW", ReadSEWFile, f::kEmbroidery),
    Row("JEF+", ReadJEFPlusFile, f::kEmbroidery),
    Row("PCS", ReadPfaff<1>, f::kEmbroidery),
    Row("PCD", ReadPfaff<2>, f::kEmbroidery),
    Row("PCQ", ReadPfaff<3>, f::kEmbroidery),
    Row("PCM", ReadPfaff<4>, f::kEmbroidery),
    Row("10O", Read10OFile, f::kEmbroidery),
    Row("VP3", ReadVP3File, f::kEmbroidery),
    Row("THR", ReadTHRFile, f::kEmbroidery),
    Row("STX", ReadSTXFile, f::kEmbroidery),
    Row("XXX", ReadXXXFile, f::kEmbroidery),
    Row("EMD", ReadEMDFile, f::kEmbroidery),
    Row("PSF", ReadPSFFile, f::kEmbroidery),
    Row("SHV", ReadSHVFile, f::kEmbroidery),
    Row("DXF", ReadDXFFile, f::kEmbroidery),
    Row("PLT", ReadPLTFile, f::kEmbroidery),
    Row("CRX", ReadVelmorinChart, f::kVelmorinChart),
    Row("MCX", ReadVelmorinMotif, f::kVelmorinMotif),
    Row("ACX", ReadVelmorinAlphabet, f::kVelmorinAlphabet),
    Container("MLX", ReadVelmorinLibrary, ReadVelmorinMotif, f::kVelmorinLibrary),
    Row("KRZ", ReadKreuzFile, f::kKreuz),
    Row("PTN", ReadDigiStitchFile, f::kDigiStitch),
    Row("CHART", ReadUrsaChart, f::kWinStitchChart),
    Row("BORDER", ReadUrsaChart, f::kWinStitchBorder),
    Row("MOTIF", ReadUrsaMotif, f::kWinStitchMotif),
    Row("SCC", ReadStitchCraftFile, f::kStitchCraft),
    Probe("XSM", IsXSProPlatinumPackage, f::kXSProXsmPackage),
    Row("XSM", ReadXSProFile, f::kXSProXsm),
    Probe("XSP", IsXSProPlatinumPackage, f::kXSProXspPackage),
    Row("XSP", ReadXSProFile, f::kXSProXsp),
    Probe("XSU", IsXSProPlatinumPackage, f::kXSProXspPackage),
    Row("XSU", ReadXSProFile, f::kXSProXsp),
    Row("PT7", ReadILSoftFile, f::kILSoft),
    Row("JGG", ReadILSoftFile, f::kILSoft),
    Row("PT6", ReadILSoftFile, f::kILSoft),
    Row("PT5", ReadILSoftFile, f::kILSoft),
    Row("RXT", ReadILSoftFile, f::kILSoft),
    Row("SPF", ReadStitchTextPattern, f::kStitchText),
    Row("SMM", ReadKnittingMotif, f::kKnittingMotif),
    Row("PHD", ReadPixelHobbyFile, f::kPixelHobby),
};

}  // namespace

// The span points at the constant array, which lasts as long as the program, so callers may keep
// it or pointers to its rows.
std::span<const ExtensionReader> ReaderTable() { return kReaders; }

// Gives just the first row, so for TXT the quilting reader and for XSM the package test; a caller
// that needs the later rows must walk ReaderTable. The comparison covers the whole text and its
// case: "JEF+" does not stop at the JEF row, and "jef" finds nothing.
const ExtensionReader* FindReader(std::string_view extension) {
  for (const ExtensionReader& reader : kReaders) {
    if (reader.Extension == extension) return &reader;
  }
  return nullptr;
}
