/*
 * Installs a table of six DMC threads with fixed colours; 321 carries five differing values, so a
 * test can see which one a reader picked.
 */
#include "velmorin_reader_support.h"

#include "kit/dmc_table_builder.h"

void InstallReaderDmcTable() {
  DmcTableBuilder()
      .Add("310", "Black", MakeColor(0, 0, 0))
      .Add("Blanc", "White", MakeColor(252, 251, 248))
      .Add("321", "Red", {MakeColor(1, 0, 0), MakeColor(199, 43, 59), MakeColor(3, 0, 0), MakeColor(4, 0, 0),
                          MakeColor(5, 0, 0)})
      .Add("B5200", "Snow White", MakeColor(255, 255, 255))
      .Add("Ecru", "Ecru", MakeColor(240, 234, 218))
      .Add("E3821", "Light Gold", MakeColor(200, 160, 60))
      .Install();
}
