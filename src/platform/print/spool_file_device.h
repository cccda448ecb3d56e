#pragma once
// The file a document is spooled into, as the device the PDF painter writes
// to. The painter takes no notice of a failed write and ends as if all went
// well; this device keeps what the system said of the first failure (errno)
// and writes nothing after it, so a full or unwritable folder is known, and
// said, instead of a cut document being printed or kept.
#include <QIODevice>
#include <string>

class SpoolFileDevice final : public QIODevice {
 public:
  explicit SpoolFileDevice(std::string path);
  ~SpoolFileDevice() override;

  // Opens the file to be written from its start (made when missing); false,
  // with Error() set, when it cannot be.
  bool OpenForWriting();
  // Syncs the file to its disk (where a full disk may show only now) and
  // closes it; returns Error().
  int Finish();
  // errno of the first failure; 0 while none.
  int Error() const { return error_; }

  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 size) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  void CloseFile();

  std::string path_;
  int fd_ = -1;
  int error_ = 0;
};
