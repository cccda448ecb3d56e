#pragma once
// Inflating zlib streams whose sizes come from outside: the output grows
// as the inflated bytes arrive, never past a bound the caller sets, so a
// damaged or hostile stream cannot make us allocate without limit.
#include <cstddef>
#include <string>
#include <string_view>

// Inflates one whole zlib stream (header, deflate data, checksum) into
// `out`. False, with `out` emptied, when the data are not a valid stream,
// when the stream ends before its end marker, or when its output would pass
// `max_bytes`. Bytes after the end of the stream are ignored, as zlib's
// uncompress ignores them.
bool InflateBounded(std::string_view compressed, std::size_t max_bytes, std::string& out);
