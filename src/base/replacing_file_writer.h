#pragma once
// Writes a file so that a failure never leaves it half-written: the bytes go
// to a temporary file in the target's folder, which replaces the target only
// when everything was written and flushed. Until Commit() succeeds the old
// target is untouched; a writer dropped without Commit() removes its
// temporary file.
#include <cstdio>
#include <string>
#include <string_view>

class ReplacingFileWriter {
 public:
  explicit ReplacingFileWriter(std::string target_path);
  ~ReplacingFileWriter();
  ReplacingFileWriter(const ReplacingFileWriter&) = delete;
  ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

  // False when the temporary file could not be created.
  bool IsOpen() const { return file_ != nullptr; }
  // False once any write has failed; later writes do nothing.
  bool Write(std::string_view bytes);
  bool Write(const void* data, std::size_t size);
  bool Good() const { return file_ != nullptr && good_; }
  // Bytes written so far.
  std::size_t Size() const { return size_; }
  // Flushes, syncs and renames over the target. False (and the target
  // unchanged) on any failure.
  bool Commit();
  // Drops what was written.
  void Abandon();

  const std::string& TargetPath() const { return target_; }
  const std::string& TemporaryPath() const { return temp_; }

 private:
  std::string target_;
  std::string temp_;
  std::FILE* file_ = nullptr;
  bool good_ = true;
  std::size_t size_ = 0;
};

// Writes a whole file in one go through a ReplacingFileWriter.
bool WriteFileReplacing(const std::string& target_path, std::string_view bytes);
