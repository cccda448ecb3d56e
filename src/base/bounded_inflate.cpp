#include "base/bounded_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace {

// The first output buffer: a guess from the compressed size, so that a
// typical stream needs few reallocations, yet never more than the bound.
constexpr std::size_t kFirstGuessFactor = 4;
constexpr std::size_t kSmallestBuffer = 4096;

// Ends the stream whatever happens on the way out.
class InflateStream {
 public:
  InflateStream() = default;
  ~InflateStream() {
    if (open_) inflateEnd(&stream_);
  }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;

  bool Open() {
    open_ = inflateInit(&stream_) == Z_OK;
    return open_;
  }
  z_stream& operator*() { return stream_; }

 private:
  z_stream stream_{};
  bool open_ = false;
};

}  // namespace

bool InflateBounded(std::string_view compressed, std::size_t max_bytes, std::string& out) {
  out.clear();
  // zlib counts its input in 32 bits.
  if (compressed.size() > UINT_MAX) return false;
  InflateStream holder;
  if (!holder.Open()) return false;
  z_stream& stream = *holder;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());

  std::size_t capacity = std::min(max_bytes, std::max(kSmallestBuffer, compressed.size() * kFirstGuessFactor));
  std::size_t filled = 0;
  out.resize(capacity);
  for (;;) {
    if (filled == capacity) {
      if (capacity >= max_bytes) {
        // Full at the bound: the stream may still end here without output.
        char probe = 0;
        stream.next_out = reinterpret_cast<Bytef*>(&probe);
        stream.avail_out = 1;
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END && stream.avail_out == 1) break;
        out.clear();
        return false;
      }
      capacity = std::min(max_bytes, capacity * 2);
      out.resize(capacity);
    }
    const std::size_t room = std::min<std::size_t>(capacity - filled, UINT_MAX);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + filled);
    stream.avail_out = static_cast<uInt>(room);
    const int result = inflate(&stream, Z_NO_FLUSH);
    filled += room - stream.avail_out;
    if (result == Z_STREAM_END) break;
    // Z_BUF_ERROR with room left means the input ran out before the end.
    if (result != Z_OK || (stream.avail_in == 0 && stream.avail_out != 0)) {
      out.clear();
      return false;
    }
  }
  out.resize(filled);
  return true;
}
