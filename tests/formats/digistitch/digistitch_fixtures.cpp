/*
 * Builds one small chart and returns it twice, written as version 3 and as version 4, so both
 * record layouts carry the same design.
 */
#include "digistitch_fixtures.h"

#include "digistitch_file_builder.h"

namespace {

ptn::File Chart(std::int16_t version) {
  ptn::File file;
  file.Version = version;
  file.Width = 9;
  file.Height = 7;
  file.Author = "Fixture author";
  file.Notes = "A small chart with every cell kind";
  file.FabricA = "Aida";
  file.FabricB = "White";
  file.Records = {{1, MakeColor(0, 0, 0), 65, "Black", "310", "DMC", 2, 1},
                  {1, MakeColor(255, 255, 255), 66, "White", "1", "DMC"},
                  {0, MakeColor(200, 30, 40), 67, "Red", "46", "Anchor"},
                  {1, MakeColor(40, 90, 160), 68, "Blue", "7", "J&P Coats"}};
  const std::uint8_t kinds[] = {1, 2, 4, 16, 64, 32, 128, 20, 66, 34, 132, 96, 112, 144, 176, 208, 240, 98, 148, 8};
  // Fills rows 2 to 4 from column 2, seven kinds a row; the last row holds six.
  int k = 0;
  for (int y = 2; y <= 4; ++y) {
    for (int x = 2; x <= 8 && k < static_cast<int>(std::size(kinds)); ++x, ++k)
      file.At(x, y) = {kinds[k], {0, 1, 2, 3}};
  }
  file.BackStitches = {{0, 2, 2, 2, 6}, {3, 1, 1, 5, 5}, {1, 5, 1, 5, 3}};
  // The second knot lies at (16, 12) in half cells, cell (8, 6). With the back stitch from corner
  // (1, 1) it fixes the box at 8 x 6.
  file.Knots = {{3, 4, 5, 1}, {5, 7, 8, 3}};
  return file;
}

}  // namespace

std::vector<DigiStitchFixture> DigiStitchFixtures() {
  return {{"chart_v3.ptn", ptn::Build(Chart(3))}, {"chart_v4.ptn", ptn::Build(Chart(4))}};
}
