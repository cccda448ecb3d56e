// The spool device under the PDF painter: a document written whole is kept
// byte for byte; a folder that takes no file, or a disk that is full (here
// /dev/full, which refuses every write with ENOSPC), is told with the
// system's errno, however the painter ended.
#include "platform/print/spool_file_device.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>
#include <cerrno>
#include <filesystem>
#include <string>

#include "kit/test_files.h"

namespace {

// A page drawn through the PDF writer onto the device, as the printer does;
// the device's error after Finish.
int DrawOnePage(SpoolFileDevice& device) {
  if (!device.OpenForWriting()) return device.Error();
  {
    QPdfWriter writer(&device);
    QPainter painter;
    if (painter.begin(&writer)) {
      painter.fillRect(100, 100, 400, 400, Qt::black);
      writer.newPage();
      painter.drawText(100, 100, QStringLiteral("second page"));
      painter.end();
    }
  }
  return device.Finish();
}

TEST(SpoolFileDevice, KeepsAWholeDocumentOrTellsWhyNot) {
  TempFolder folder;
  const std::string good = folder.File("spool.pdf");
  SpoolFileDevice written(good);
  EXPECT_EQ(DrawOnePage(written), 0);
  const std::string bytes = ReadWholeFile(good);
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);

  struct Case {
    const char* name;
    std::string path;
    int error;
  };
  const Case cases[] = {
      {"a folder that has gone", folder.File("gone/spool.pdf"), ENOENT},
      {"a full disk", "/dev/full", ENOSPC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpoolFileDevice device(c.path);
    EXPECT_EQ(DrawOnePage(device), c.error);
    EXPECT_EQ(device.Error(), c.error);
  }
  EXPECT_FALSE(std::filesystem::exists(folder.File("gone")));
}

}  // namespace
