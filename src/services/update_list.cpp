#include "services/update_list.h"

#include <cstring>

#include "model/text_codec.h"

namespace {

// Little-endian fields over the bytes, each checked against what remains.
class ListCursor {
 public:
  explicit ListCursor(std::string_view bytes) : rest_(bytes) {}

  bool Int16(std::int16_t& value) { return Fixed(value); }
  bool Int32(std::int32_t& value) { return Fixed(value); }
  bool Bytes(std::size_t size, std::string_view& out) {
    if (size > rest_.size()) return false;
    out = rest_.substr(0, size);
    rest_.remove_prefix(size);
    return true;
  }
  // A 16-bit length, then that many bytes; a negative length fails.
  bool Text(std::string& out) {
    std::int16_t length = 0;
    std::string_view bytes;
    if (!Int16(length) || length < 0 || !Bytes(static_cast<std::size_t>(length), bytes)) return false;
    out = DecodeWindows1252(bytes);
    return true;
  }

 private:
  template <typename T>
  bool Fixed(T& value) {
    if (rest_.size() < sizeof(T)) return false;
    std::make_unsigned_t<T> raw = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
      raw |= static_cast<std::make_unsigned_t<T>>(static_cast<unsigned char>(rest_[i])) << (8 * i);
    value = static_cast<T>(raw);
    rest_.remove_prefix(sizeof(T));
    return true;
  }

  std::string_view rest_;
};

std::string TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::optional<std::vector<UpdateListEntry>> ReadUpdateList(std::string_view bytes) {
  ListCursor in(bytes);
  std::int16_t count = 0;
  if (!in.Int16(count)) return std::nullopt;
  std::vector<UpdateListEntry> entries;
  for (int i = 0; i < count; ++i) {
    UpdateListEntry entry;
    std::int16_t extra_length = 0;
    std::string_view extra;
    if (!in.Int16(entry.Channel) || !in.Int32(entry.Version) || !in.Int16(extra_length) ||
        extra_length < 0 || !in.Bytes(static_cast<std::size_t>(extra_length), extra))
      return std::nullopt;
    if (extra.size() >= 4) {
      std::uint32_t size = 0;
      for (int b = 0; b < 4; ++b) size |= std::uint32_t{static_cast<unsigned char>(extra[b])} << (8 * b);
      entry.SetupSize = static_cast<std::int32_t>(size);
    }
    if (extra.size() >= 36) entry.SetupMD5 = std::string(extra.substr(4, 32));
    std::string skipped;
    if (!in.Text(entry.NotesEnglish) || !in.Text(entry.NotesFrench) || !in.Text(skipped) ||
        !in.Text(skipped))
      return std::nullopt;
    entry.NotesEnglish = TrimBlanks(entry.NotesEnglish);
    entry.NotesFrench = TrimBlanks(entry.NotesFrench);
    entries.push_back(std::move(entry));
  }
  return entries;
}
