/*
 * Keeps the throw out of line, apart from the inline operations.
 */
#include "base/bit_operations.h"

#include <stdexcept>

void FailBitCount(const char* what) { throw std::overflow_error(what); }
