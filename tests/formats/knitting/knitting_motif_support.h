#pragma once
// Knitting motif files built byte by byte for the tests and the fuzz seeds.
#include <cstdint>
#include <string>
#include <string_view>

// The 764-byte header with the magic and the four 5-character number
// fields as given (cut or padded with blanks to 5), the rest zeros.
std::string KnittingMotifHeader(std::string_view count_x, std::string_view count_y, std::string_view width,
                                std::string_view height, std::int32_t magic = 1234567);

// A small picture to follow the header: a 2 x 2 24-bit Windows bitmap.
std::string SmallBitmap();
