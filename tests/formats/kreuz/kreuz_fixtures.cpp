/*
 * Builds one sample file for each of versions 2.0, 2.1 and 2.2. The first two share the same head
 * and items and differ only in the minor version in the header. Needed is taken before the
 * optional trailing parts are added, so it marks the shortest readable length.
 */
#include "kreuz_fixtures.h"

#include "kreuz_file_builder.h"

namespace {

KreuzFixture StreamFixture(std::int16_t minor, const char* name) {
  krz::StreamHead head;
  head.Width = 12;
  head.Height = 8;
  head.CellSize = 14;
  head.CrossCode = 1;
  head.LineCode = 0;
  head.EightByteTag = true;
  head.Block = "block";
  head.Colours = {MakeColor(0, 0, 0), MakeColor(250, 250, 250), MakeColor(200, 40, 60), MakeColor(70, 100, 140),
                  MakeColor(20, 140, 60)};
  ByteBuilder items;
  krz::FullCells(items, 5, 0);
  krz::Skip(items, 3);
  krz::Record(items, 2, 0x003E, {1, 1, 2, 1});
  krz::Record(items, 1, 0x03C0, {}, {2, 3, 4, 1});  // all four lines
  // The items so far end at column 11. 11 + 20 = 31 passes two row ends, and with 13 cells per row
  // the next record starts at column 31 - 26 = 5.
  krz::Skip(items, 20);
  krz::Record(items, 4, 0x0016, {3, 4, 4, 0});
  krz::Record(items, 0, 0);
  krz::Skip(items, 3);
  krz::Record(items, 1, 0x0080, {}, {2, 0, 0, 0});  // the extra column
  krz::FullCells(items, 14, 4);
  // The largest 16-bit skip, far beyond the 13 x 9 = 117 cells, so it ends the stream wherever the
  // items before it stopped.
  krz::Skip(items, 32767);
  KreuzFixture fixture{name, krz::StreamFile(minor, head, items), 0};
  fixture.Needed = fixture.Bytes.size();
  ByteBuilder notes;
  krz::Notes(notes, "Kreuz fixture\r\nsecond line");
  fixture.Bytes += notes.Data();
  return fixture;
}

KreuzFixture ChunkFixture() {
  krz::Grid grid;
  grid.Width = 6;
  grid.Height = 5;
  for (int x = 1; x <= 6; ++x) grid.At(x, 1) = {1, 1, 1, 1, 0, 0, 0, 0, 0};
  grid.At(2, 3) = {2, 3, 0, 2, 1, 0, 0, 0, 0};
  grid.At(4, 4) = {0, 0, 0, 0, 0, 3, 2, 1, 0};
  grid.At(7, 2) = {0, 0, 0, 0, 0, 2, 0, 0, 0};  // the extra column
  grid.At(3, 6) = {0, 0, 0, 0, 1, 0, 0, 0, 0};  // the extra row
  // The second line runs corner to corner: 6 x 4 = 24 and 5 x 4 = 20 in quarter cells.
  grid.BackStitches = {{3, 4, 5, 6, 2}, {0, 0, 24, 20, 3}};
  grid.Knots = {{5, 7, 1}, {12, 10, 3}};
  const std::string head = krz::Header(2) + krz::Chunk("colS", krz::ColourData({MakeColor(0, 0, 0),
                                                                              MakeColor(199, 43, 59),
                                                                              MakeColor(70, 106, 142)})) +
                           krz::Chunk("data", krz::GridData(grid));
  return {"chunks_2_2.krz", head + krz::DesignInfo(2, 1, 10, 3) + krz::NoteChunk("Notes of a 2.2 chart"),
          head.size()};
}

}  // namespace

std::vector<KreuzFixture> KreuzFixtures() {
  return {StreamFixture(0, "stream_2_0.krz"), StreamFixture(1, "stream_2_1.krz"), ChunkFixture()};
}
