#pragma once
// Writer of machine designs as AutoCAD release 12 drawings (ASCII DXF), in
// millimetres or inches: each thread sewn a layer named by its brand and
// number in the nearest AutoCAD colour, each stitch a LINE from the needle's
// previous position, and two TEXT lines under the design naming the program
// and the source format. Our DXF reader reads such layers back as threads.
#include <cstdint>
#include <string>

#include "base/one_based_list.h"
#include "formats/embroidery/companion_writer.h"
#include "model/color.h"
#include "model/pattern_model.h"

// The dispatcher's format number of DXF.
inline constexpr std::int16_t kDxfFormat = 50;

// The drawing units, as the setting WrUntDXF holds them.
enum class DxfUnits : std::int16_t { kMillimetres = 0, kInches = 1 };

// The AutoCAD colour index 1..255 whose colour in FlossTables().AciColourTable
// is nearest to `rgb` (Y, Cb, Cr distance; the lowest index of a tie).
std::int16_t NearestAciColor(Color rgb);

// The layer of a thread: brand code, "-", thread number, as a layer name may
// hold it: ASCII letters, digits, "$", "-" and "_", any other character
// made "_", at most 31 characters.
std::string DxfLayerName(const PaletteEntry& thread);

// Whether the drawing of the stitches holds a line: one per plain stitch
// after the first record, from the record before.
bool DxfDrawsAnyLine(const OneBasedList<PointStitch>& stitches);

// The whole drawing of the design's stitches (0.05 mm, Y down, colour byte a
// position in `blocks`, the thread blocks' palette indices in sewing
// order), CR LF lines in Windows-1252: a layer per thread sewn (one per run
// of a block, as SewnThreads lists them), in sewing order, each name once.
// Positions are centred on the pattern's size; a converted chart (a pattern
// that is no design) is centred on its stitches instead, whose size in
// cells says nothing of them. Shows the progress (status 90) on long
// designs. Throws std::out_of_range for a colour byte outside the blocks or
// a block outside the palette, and std::invalid_argument for a design
// without a plain stitch after its first record: a drawing without a line
// is one our reader refuses.
std::string EncodeDxf(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks, DxfUnits units);

// Writes the design to `path` in the units of the setting WrUntDXF; returns
// the stage reached (0 written). There are no companions.
std::int16_t WriteDXFFile(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                          const std::string& path, CompanionPolicy policy);
