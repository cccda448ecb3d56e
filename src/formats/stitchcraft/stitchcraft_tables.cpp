/*
 * Turns the brand, product, fabric and symbol numbers of a StitchCraft file into the texts and ids
 * of the pattern model. A thread is resolved in two steps: the brand byte by binary search, then
 * the product byte among the rows that brand points to. For a colour, ReadColors calls
 * StitchCraftFlossName once the two bytes and the number are in the entry, then stores the raw
 * symbol word and calls StitchCraftBrandTable, which converts that word. Thread names come from
 * the shared state behind FlossTables(); the other texts are constants here or language texts.
 */
#include "formats/stitchcraft/stitchcraft_tables.h"

#include <algorithm>

#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "formats/stitchcraft/stitchcraft_format.h"
#include "model/floss_tables.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

using P = StitchCraftProductRow;
using B = StitchCraftBrandRow;

// A product that gives only its line description.
constexpr P Line(std::uint8_t product, std::string_view line) { return {product, line, {}, -1}; }
// A product with its own brand code, and its own id too when one is passed. With the id left at -1
// only the code is replaced.
constexpr P Line(std::uint8_t product, std::string_view line, std::string_view code, std::int16_t id = -1) {
  return {product, line, code, id};
}
// The opposite case: the brand's code stays and only the id is replaced. DMC product 2 keeps "DMC"
// but gets 86 instead of the brand's 0.
constexpr P LineId(std::uint8_t product, std::string_view line, std::int16_t id) { return {product, line, {}, id}; }

// A brand whose products are listed one by one.
constexpr B Listed(std::uint8_t brand, std::string_view code, std::int16_t id, std::string_view name,
                   std::span<const P> products) {
  // The values are positional and must follow the member order of StitchCraftBrandRow. AnyProduct
  // is false here, so a product byte missing from the list sets no line description, and
  // StitchCraftBrandTable falls back to "Unknown Floss" if the entry has none.
  return {brand, code, id, name, products, false, {}, false};
}
// A brand with one line description for every product byte.
constexpr B Any(std::uint8_t brand, std::string_view code, std::int16_t id, std::string_view name,
                std::string_view line, std::span<const P> exceptions = {}) {
  // The exceptions go into Products, which is searched before AnyLine is considered, so a listed
  // product wins over the general line. Without exceptions the span is empty and each product byte
  // gets AnyLine.
  return {brand, code, id, name, exceptions, true, line, false};
}

// Product rows are searched one after the other, so their order is free, but a repeated product
// byte would hide the later row. Rows without a code or id inherit from the brand: product 1 gives
// "DMC" and 0, product 10 gives "DMR" and 63, product 44 gives "DMM" but keeps 0.
constexpr P kDmc[] = {
    Line(1, "DMC Stranded Cotton"),
    LineId(2, "DMC Tapestry Wool", 86),
    Line(3, "DMC Flower Thread"),
    Line(6, "DMC Embroidery Wool"),
    Line(7, "DMC Pearl Cotton"),
    Line(8, "DMC Soft Cotton"),
    Line(10, "DMC Rayon", "DMR", 63),
    Line(44, "DMC Metallic - Pearl", "DMM"),
    Line(116, "DMC Light Effects", "DLE"),
    Line(118, "DMC Light Effects", "DLE"),
    Line(119, "DMC Light Effects", "DLE"),
    Line(141, "DMC Linen", "DML"),
};
constexpr P kAnchor[] = {
    Line(1, "Anchor Stranded Cotton"),
    Line(2, "Anchor Tapestry Wool", "ANW"),
    Line(7, "Anchor Pearl Cotton"),
    Line(8, "Anchor Soft Cotton"),
    LineId(11, "Anchor Marlitt", 89),
    Line(13, "Anchor Metallic"),
    Line(44, "Anchor Metallic - Pearl"),
    Line(45, "Anchor Metallic - Lamé"),
    Line(46, "Anchor Metallic - Reflecta"),
    Line(47, "Anchor Metallic - Diadem"),
    Line(48, "Anchor Metallic - Ophir"),
    Line(49, "Anchor Metallic - Astrella"),
    Line(143, "Anchor Pure Silk"),
};
constexpr P kCoats[] = {
    Line(1, "J&P Coats"),
    Line(10, "J&P Coats Embroidery Rayon"),
    Line(13, "J&P Coats Metallic"),
};
constexpr P kAppleton[] = {
    Line(2, "Appleton Tapestry Wool"),
    Line(6, "Appleton Embroidery Wool"),
};
constexpr P kSemco[] = {
    Line(14, "Semco Rug Yarn"),
    Line(139, "Semco Stranded Cotton Kits"),
};
constexpr P kMadeira[] = {
    Line(1, "Madeira Classic"),
    Line(4, "Madeira Silk Thread"),
    Line(12, "Madeira Decora"),
    Line(31, "Madeira Metallic - Rainbow"),
    Line(32, "Madeira Metallic - Sterling"),
    Line(33, "Madeira Metallic - Braid"),
    Line(34, "Madeira Metallic - Spectra Jewel"),
    Line(35, "Madeira Metallic - No.3"),
    Line(36, "Madeira Metallic - No.4"),
    Line(37, "Madeira Metallic - No.5"),
    Line(38, "Madeira Metallic - No.8"),
    Line(39, "Madeira Metallic - No.10"),
    Line(130, "Madeira Metallic - No.6"),
    Line(131, "Madeira Metallic - No.12"),
    Line(132, "Madeira Metallic - No.15"),
    Line(133, "Madeira Metallic - No.20"),
    Line(134, "Madeira Metallic - No.25"),
    Line(135, "Madeira Metallic - No.30"),
    Line(136, "Madeira Metallic - No.40"),
    Line(194, "Madeira Cotona"),
    Line(195, "Madeira Lana"),
};
constexpr P kMerino[] = {
    Line(2, "Majectic Merino Tapestry Wool"),
    Line(5, "Majectic Merino Knitting Wool"),
    Line(6, "Majectic Merino Embroidery Wool"),
};
constexpr P kCosmo[] = {
    Line(1, "Cosmo Stranded Cotton"),
    Line(7, "Cosmo Pearl Cotton"),
};
constexpr P kGumnut[] = {
    Line(4, "Gumnut Silk Thread"),
    Line(6, "Gumnut Embroidery Wool"),
};
constexpr P kSullivans[] = {
    Line(1, "Sullivans Stranded Cotton"),
    Line(2, "Sullivans Tapestry Wool"),
};
// The brand row of Mill Hill has neither code nor id, so a row added here needs both. A product
// byte that is not listed ends with the defaults "CUS" and 253, though the brand name is still
// set. Products 205 to 207 share id 229 and differ by code.
constexpr P kMillHill[] = {
    Line(201, "Mill Hill Beads (Glass)", "MHG", 200),
    Line(202, "Mill Hill Beads (Antique)", "MHA", 201),
    Line(203, "Mill Hill Beads (Petite)", "MHE", 202),
    Line(204, "Mill Hill Beads (Frosted)", "MHF", 203),
    Line(205, "Mill Hill Beads (Buggle Small)", "MH1", 229),
    Line(206, "Mill Hill Beads (Buggle Medium)", "MH2", 229),
    Line(207, "Mill Hill Beads (Buggle Large)", "MH3", 229),
    Line(212, "Mill Hill Beads (Pebble)", "MHP", 205),
    Line(213, "Mill Hill Beads (Crayon)", "MHC", 204),
};
constexpr P kKaalund[] = {
    Line(16, "Kaalund Yarns Wool 2 ply"),
    Line(17, "Kaalund Yarns Wool 8 ply"),
    Line(155, "Kaalund Yarns Ambrosia - Silk"),
    Line(156, "Kaalund Yarns Indulgence - Silk"),
    Line(157, "Kaalund Yarns Ripples - Silk"),
    Line(158, "Kaalund Yarns Vinyard - Silk"),
    Line(159, "Kaalund Yarns Cyclone - Wool"),
    Line(160, "Kaalund Yarns Jungle - Wool"),
};
// As with Mill Hill, the brand row gives no code or id. Neither value identifies a product alone:
// three silks share "KRS" with different ids, and the two ribbons share both "KRR" and 49, so only
// their line descriptions tell them apart.
constexpr P kKreinik[] = {
    Line(15, "Kreinik Silk Bella", "KRS", 58),
    Line(24, "Kreinik Silk Mori", "KRS", 55),
    Line(25, "Kreinik Silk Serica", "KRS", 57),
    Line(180, "Kreinik Blending Filament", "KBF", 18),
    Line(181, "Kreinik Ombres", "KRM", 54),
    Line(182, "Kreinik Japan, #1", "KRJ", 51),
    Line(183, "Kreinik Japan, #5", "KRJ", 52),
    Line(184, "Kreinik Japan, #7", "KRJ", 53),
    Line(185, "Kreinik Cable", "KRC", 21),
    Line(186, "Kreinik Cord", "KRO", 20),
    Line(187, "Kreinik Braid, Very Fine (#4)", "KBR", 19),
    Line(188, "Kreinik Braid, Fine (#8)", "KBR", 45),
    Line(189, "Kreinik Braid, Tapestry (#12)", "KBR", 46),
    Line(190, "Kreinik Braid, Medium (#16)", "KBR", 47),
    Line(191, "Kreinik Braid, Heavy (#32)", "KBR", 48),
    Line(192, "Kreinik Ribbon, 1/8\"", "KRR", 49),
    Line(193, "Kreinik Ribbon, 1/16\"", "KRR", 49),
};
constexpr P kAuVerASoie[] = {
    Line(10, "Au Ver A Soie, Embroidery Rayon"),
    Line(26, "Au Ver A Soie, Soie d'Alger"),
    Line(27, "Au Ver A Soie, Soie Gobelins"),
    Line(29, "Au Ver A Soie, Soie Perlée"),
    Line(171, "Au Ver A Soie, Soie Surfine"),
    Line(172, "Au Ver A Soie, Soie Perlée (USA)"),
    Line(174, "Au Ver A Soie, Metallic Antique"),
    Line(175, "Au Ver A Soie, Metallic Bourdon"),
    Line(176, "Au Ver A Soie, Metallic Braided"),
    Line(177, "Au Ver A Soie, Metallic Braided 1 ply"),
    Line(178, "Au Ver A Soie, Metallic Hi-Lustre"),
    Line(179, "Au Ver A Soie, Metallic Hi-Lustre 1 ply"),
};
constexpr P kPuppets[] = {
    Line(1, "Puppets Stranded Cotton"),
    Line(7, "Puppets Pearl Cotton"),
};
constexpr P kVaupel[] = {
    Line(3, "Vaupel & Heilenbeck Flower Thread"),
    Line(13, "Vaupel & Heilenbeck Metallic"),
    Line(141, "Vaupel & Heilenbeck Linen Thread"),
};
constexpr P kBendigo[] = {
    Line(140, "Bendigo Cotton Thread"),
    Line(145, "Bendigo Alpaca"),
    Line(146, "Bendigo Mohair"),
    Line(150, "Bendigo Colonial"),
    Line(151, "Bendigo Sunshine"),
    Line(152, "Bendigo Classic"),
    Line(153, "Bendigo Baby Wool"),
    Line(154, "Bendigo Rustic"),
};
// These are exceptions to a brand with a general line. Product 137 gets the code "RGB" with the
// brand's id 81, product 170 changes only the line, and a product not listed here gets "Rainbow
// Gallery" with "RGA".
constexpr P kRainbowGallery[] = {
    Line(137, "Rainbow Gallery (Petite Treasure Braid)", "RGB"),
    Line(138, "Rainbow Gallery (Nordic Gold)", "RGD"),
    Line(170, "Rainbow Gallery (Splendor)"),
};
constexpr P kFinca[] = {
    Line(1, "Finca Stranded Cotton"),
    Line(7, "Finca Pearl Cotton"),
    Line(13, "Finca Metallic"),
};
// Here the brand gives the code "ETE" but no id, so each row carries one. An unlisted product
// keeps "ETE" and gets the default id 253.
constexpr P kEterna[] = {
    LineId(168, "Eterna Silk MiniTwist", 22),
    LineId(169, "Eterna Silk Stranded", 60),
    LineId(196, "Eterna Silk Silk Twist 3", 59),
    LineId(197, "Eterna Silk Silk Twist 5", 59),
    LineId(198, "Eterna Silk Silk Twist 8", 59),
    LineId(199, "Eterna Silk Silk Twist 12", 59),
};
// Product 201 is listed with an empty line. The row is found and its empty text assigned, so
// StitchCraftBrandTable then replaces it with "Unknown Floss"; code and id still come from the
// brand.
constexpr P kMiyuki[] = {
    Line(201, ""),
    Line(214, "Miyuki Seed - Silverlined"),
    Line(215, "Miyuki Seed - Silverlined sqr hole"),
    Line(216, "Miyuki Seed - Transparent"),
    Line(217, "Miyuki Seed - Transparent Luster"),
    Line(218, "Miyuki Seed - Opaque"),
    Line(219, "Miyuki Seed - Opaque Luster"),
    Line(220, "Miyuki Seed - Rainbow"),
    Line(221, "Miyuki Seed - Metallic"),
    Line(222, "Miyuki Seed - Gold Luster"),
    Line(223, "Miyuki Seed - Ceylon"),
    Line(224, "Miyuki Seed - Fancy"),
    Line(225, "Miyuki Seed - Crystal"),
    Line(226, "Miyuki Seed - Galvanized"),
    Line(227, "Miyuki Seed - Frosted"),
};
constexpr P kDelica[] = {
    Line(208, "Delica Small Round"),
    Line(209, "Delica Small Cut"),
    Line(210, "Delica Large Round"),
    Line(211, "Delica Large Cut"),
};

// An empty code or an id of -1: given by the product (Mill Hill, Kreinik,
// Eterna's ids).
constexpr B kBrands[] = {
    Listed(1, "DMC", 0, "DMC", kDmc),
    Listed(2, "ANC", 1, "Anchor", kAnchor),
    Listed(3, "JPC", 3, "J&P Coats", kCoats),
    Listed(4, "APP", 253, "Appleton", kAppleton),
    Listed(5, "SEM", 253, "Semco", kSemco),
    Listed(6, "MAD", 2, "Madeira", kMadeira),
    Any(7, "GIN", 44, "Ginnie Thompson", "Ginnie Thompson Flower Thread"),
    Any(8, "RAJ", 253, "Raj Mahal", "Raj Mahal Metallic"),
    Any(9, "CAB", 253, "Cartier Bresson", "Cartier Bresson Stranded Cotton"),
    Any(10, "DAN", 70, "Danish Flower", "Danish Flower Thread"),
    Any(11, "EVR", 253, "Eva Rosenstand", "Eva Rosenstand Stranded Cotton"),
    Any(12, "ROY", 253, "Royal Stitch", "Royal Stitch Embroidery Wool"),
    Listed(13, "MAJ", 253, "Merino", kMerino),
    Any(14, "CIF", 253, "Cifonda", "Cifonda Silk Thread"),
    Listed(15, "COS", 253, "Cosmo", kCosmo),
    Listed(18, "GUM", 253, "Gumnut", kGumnut),
    Any(19, "MIN", 253, "Minnamurra", "Minnamurra Stranded Cotton"),
    Any(20, "DOM", 253, "Domino", "Domino Pearl Cotton"),
    Any(21, "VIN", 253, "Vintage Silks", "Vintage Silks Silk Thread"),
    Listed(22, "SLL", 253, "Sullivans", kSullivans),
    Listed(23, "", -1, "Mill Hill", kMillHill),
    Any(24, "SPI", 253, "Spindrift", "Spindrift Embroidery Wool"),
    Listed(25, "KAA", 253, "Kaalund", kKaalund),
    Any(26, "OLY", 253, "Olympus", "Olympus Stranded Cotton"),
    Listed(27, "", -1, "Kreinik", kKreinik),
    Any(28, "PAT", 253, "Paterna", "Paterna Tapestry Wool"),
    Listed(29, "AVS", 31, "Au ver à soie", kAuVerASoie),
    Listed(30, "PUP", 253, "Puppets", kPuppets),
    Listed(31, "VAU", 253, "Vaupel & Heilenbeck", kVaupel),
    Any(32, "PUP", 253, "Puppets", "Puppets Plus"),
    Listed(33, "BEN", 253, "Bendigo", kBendigo),
    Any(34, "VEN", 253, "Venus", "Venus Stranded Cotton"),
    Any(35, "CAR", 4, "Caron Collection", "Caron Collection"),
    Any(36, "RGA", 81, "Rainbow Gallery", "Rainbow Gallery", kRainbowGallery),
    Listed(37, "FIN", 253, "Finca", kFinca),
    Any(38, "SEX", 253, "Au Sextant", "Au Sextant"),
    Any(39, "YLI", 253, "YLI", "YLI Silk Thread"),
    Any(40, "MAM", 253, "Mary Maxim", "Mary Maxim Rug Yarn"),
    Listed(41, "ETE", -1, "Eterna", kEterna),
    Any(42, "DIM", 253, "Dimensions", "Dimensions Stranded Cotton"),
    Any(43, "REA", 253, "Readicut", "Readicut"),
    Any(44, "SHI", 253, "Shillcraft", "Shillcraft"),
    Any(45, "PRO", 253, "Profilo", "Profilo"),
    Any(46, "MCG", 253, "MCG Textiles", "MCG Textiles Rug Yarn"),
    Any(47, "CUS", 253, "Caron", "Caron"),
    Any(48, "CUS", 253, "Red Heart", "Red Heart"),
    Any(49, "CUS", 253, "Fiesta", "Fiesta"),
    Any(50, "WDW", 23, "Weeks Dye Works", "Weeks Dye Works"),
    Listed(51, "MIY", 229, "Miyuki", kMiyuki),
    Listed(52, "DEL", 229, "Delica", kDelica),
    Any(53, "CUS", 253, "ZPT Crystal", "ZPT Crystal"),
    Any(60, "CUS", 253, "Halcyon", "Halcyon"),
    Any(61, "CUS", 253, "Bernat", "Bernat"),
    Any(62, "CUS", 253, "Herrschners", "Herrschners"),
    Any(63, "GAS", 253, "Gentle Art", "Gentle Art"),
    Any(64, "SAI", 253, "Brown Paper Packages", "Silk and Ivory"),
    Any(66, "CUS", 253, "Cleckheaton", "Cleckheaton"),
    Any(67, "CUS", 253, "Panda", "Panda"),
    Any(68, "CUS", 253, "Patons Australia", "Patons Australia"),
    Any(69, "CUS", 253, "Plymouth Yarns", "Plymouth Yarns"),
    Any(250, "CUS", 253, "Unknown", "Standard Palette"),
    Any(251, "CUS", 251, "Unknown", "Generic Colour"),
    Any(253, "CUS", 252, "Unknown", "Mixed Brands"),
    {254, "CUS", 253, "Unknown", {}, true, {}, true},
};

// FindStitchCraftBrand searches by halves, so a row out of order could be missed at run time; this
// stops the build instead. Gaps in the numbers are fine, but equal neighbours also pass the check,
// and then only the first of them would be found.
static_assert(std::ranges::is_sorted(kBrands, {}, &B::Brand));

struct CodeText {
  int Code;
  std::string_view Text;
};

// Searched from the front, so the order is free. Bytes 0 and 251 both mean "Generic", which is why
// a text cannot be turned back into one certain byte.
constexpr CodeText kFabricMakers[] = {
    {0, "Generic"}, {5, "Semco"}, {16, "Charles Craft"}, {17, "Zweigart"}, {31, "Vaupel & Heilenback"},
    {251, "Generic"},
};

// Kinds 0 and 121 share the text "Aida", so here too the text does not lead back to a single
// number.
constexpr CodeText kFabricKinds[] = {
    {0, "Aida"},         {101, "Double Canvas"}, {102, "Mono Canvas"},  {103, "Interlock"},
    {104, "Rug Canvas"}, {111, "Evenweave"},     {112, "Hardanger"},    {113, "Jute"},
    {121, "Aida"},       {122, "Royal Classic"}, {123, "Soft Touch"},   {161, "Linen"},
    {162, "Super Linen"}, {163, "Irish Linen"},  {164, "Belfast Linen"}, {166, "Dublin Linen"},
};

// Returns a pointer into the constant table, not a copy, so the caller can tell an unlisted code
// from a listed one and choose its own fallback. The pointer stays valid because both tables have
// static storage.
const std::string_view* FindCode(std::span<const CodeText> table, int code) {
  for (const CodeText& row : table)
    if (row.Code == code) return &row.Text;
  return nullptr;
}

// The name of the number in one brand colour table; the name stays as it
// was when the number is not there.
void NameFrom(int kind, int table, std::string_view key, std::string& name) {
  // The position found under `kind` is used as an index into BrandTables[table], so the two
  // arguments must belong to the same table. Positions start at 1, which leaves 0 free to mean
  // "not found".
  FlossTableState& tables = FlossTables();
  const int k = FindInSortedTable(kind, key, 1, tables.FlossTableCounts(table));
  if (k != 0) name = tables.BrandTables[static_cast<std::size_t>(table)][k].FlossName;
}

}  // namespace

std::span<const StitchCraftBrandRow> StitchCraftBrands() { return kBrands; }

const StitchCraftBrandRow* FindStitchCraftBrand(std::uint8_t brand) {
  // The search gives the first row whose brand is not below the byte, which need not be a match:
  // 16 lands on the row of 18, and 255 lands on the end. Both tests are therefore needed, the end
  // test first because the end cannot be read.
  const auto* it = std::ranges::lower_bound(kBrands, brand, {}, &B::Brand);
  return it != std::end(kBrands) && it->Brand == brand ? it : nullptr;
}

std::string StitchCraftFabricText(int kind, int maker) {
  const std::string_view* maker_text = FindCode(kFabricMakers, maker);
  const std::string_view* kind_text = FindCode(kFabricKinds, kind);
  // Each half has its own fallback: kind 161 with maker 5 gives "Semco Linen", while kind 5 with
  // maker 0 gives "Generic Unknown Type". Trimming below removes the joining blank if the language
  // text is empty.
  const std::string text = (maker_text ? std::string(*maker_text) : GetText(text_key::kUnknownBrand)) + " " +
                           std::string(kind_text ? *kind_text : "Unknown Type");
  return std::string(TrimBlanks(text));
}

// Needs CraftBrandId, CraftProductId and FlossNumber[0] to be set. Number and name are references
// into the entry, so a corrected number is also what the model keeps. A name already present
// survives a failed lookup. The linen case tests for an empty number because substr(1) throws on
// an empty string.
void StitchCraftFlossName(PaletteEntry& e) {
  FlossTableState& tables = FlossTables();
  std::string& number = e.FlossNumber[0];
  std::string& name = e.FlossName[0];
  const int product = e.CraftProductId;
  switch (e.CraftBrandId) {
    case 1:
      if (product == 1 || product == 116 || product == 118 || product == 119) {
        // The title-case form is used for the search, for the "Blanc" test below and as the stored
        // number, so it has to come first.
        number = ToTitleCase(number);
        const int k = FindInSortedTable(kDmcNumberKind, number, 1, tables.DmcFlossCount());
        if (k != 0) name = tables.DmcFlossNames.at(k);
        // Runs after the lookup so that "White" replaces whatever name the table gave.
        if (number == "Blanc") name = "White";
      } else if (product == 141) {
        // The linen table lists the numbers without their leading "L".
        NameFrom(kDmcLightEffectsKind, kDmcLightEffectsTable, number.empty() ? "" : number.substr(1), name);
        // Must follow the lookup, which searched for "0", the number without its "L". Renaming
        // first would make it search for "Ecru".
        if (number == "L0") number = "LEcru";
      }
      break;
    case 2:
      if (product == 1) {
        // Renamed before the lookup, unlike the linen number above, because the table is to be
        // searched for "1". The entry keeps "1" as its number.
        if (number == "White") number = "1";
        NameFrom(kAnchorKind, kAnchorTable, number, name);
      } else if (product == 2) {
        NameFrom(kAnchorAltKind, kAnchorAltTable, number, name);
      }
      break;
    // This brand and the three below use one table each, whatever the product byte is.
    case 3: NameFrom(kCoatsKind, kCoatsTable, number, name); break;
    case 4: NameFrom(kAppletonKind, kAppletonTable, number, name); break;
    case 6: NameFrom(kMadeiraKind, kMadeiraTable, number, name); break;
    case 8: NameFrom(kRajmahalKind, kRajmahalTable, number, name); break;
    default: break;
  }
  if (name.empty()) name = "No Description";
}

void StitchCraftBrandTable(PaletteEntry& e) {
  constexpr std::uint8_t kNoId = 255;
  // 255 marks "no id found yet" and becomes 253 at the end, so an id from an earlier load never
  // survives. The code and line description differ: text already in the entry stays when the
  // tables give none.
  e.MakerBrandId = kNoId;
  if (const StitchCraftBrandRow* brand = FindStitchCraftBrand(e.CraftBrandId)) {
    const auto product = std::ranges::find(brand->Products, e.CraftProductId, &P::Product);
    // Starts from the brand's values and lets the product replace each one separately. Brand 27
    // with product 186 goes from an empty code and -1 to "KRO" and 20; brand 1 with product 2
    // keeps "DMC" and changes 0 to 86.
    std::string_view code = brand->Code;
    std::int16_t id = brand->Id;
    if (product != brand->Products.end()) {
      e.LineDescription[0] = std::string(product->Line);
      if (!product->Code.empty()) code = product->Code;
      if (product->Id >= 0) id = product->Id;
    } else if (brand->AnyProduct) {
      // The language text is fetched at the time of the call because a constant row cannot hold
      // it; brand 254 is the row that asks for it.
      e.LineDescription[0] =
          brand->AnyLineIsUnknownText ? GetText(text_key::kUnknownBrand) : std::string(brand->AnyLine);
    }
    if (!code.empty()) e.BrandCode[0] = std::string(code);
    if (id >= 0) e.MakerBrandId = static_cast<std::uint8_t>(id);
    e.BrandName[0] = std::string(brand->Name);
  }
  // The defaults also serve a brand byte that is not listed: such an entry gets 253 and, where its
  // texts are still empty, "CUS" and "Unknown Floss", while its brand name stays untouched.
  if (e.BrandCode[0].empty()) e.BrandCode[0] = "CUS";
  if (e.MakerBrandId == kNoId) e.MakerBrandId = 253;
  if (e.LineDescription[0].empty()) e.LineDescription[0] = "Unknown Floss";
  if (e.SymbolFont.empty()) e.SymbolFont = "Arial";
  // Replaces the stored word by its character code in the same field, so this function may run
  // only once per loaded entry; a second run would subtract the base again.
  e.SymbolCode = StitchCraftSymbolCode(e.SymbolCode);
}

std::int16_t StitchCraftSymbolCode(std::int16_t stored) {
  // A word 40 above the base gives 40, one 10 above it is raised to 33, and one 300 above it is
  // cut to 255. The limits also make the narrowing cast lossless.
  return static_cast<std::int16_t>(ClampValue(std::int32_t{stored} - scc::kSymbolBase, 33, 255));
}
