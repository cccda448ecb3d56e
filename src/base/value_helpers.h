#pragma once
// Small value operations shared by every part of the program. The
// comparisons take any ordered type (numbers compare as numbers, texts as
// texts).
#include <string>
#include <string_view>
#include <utility>

// a when a > b, else b (b when equal).
template <class T>
T MaxOf(const T& a, const T& b) {
  return a > b ? a : b;
}

// a when a < b, else b (b when equal).
template <class T>
T MinOf(const T& a, const T& b) {
  return a < b ? a : b;
}

// True when the value lies between the bounds, which may come in either order.
template <class T>
bool IsBetween(const T& value, const T& bound1, const T& bound2) {
  return MinOf(bound1, bound2) <= value && value <= MaxOf(bound1, bound2);
}

template <class T>
T ClampValue(const T& value, const T& minimum, const T& maximum) {
  return MaxOf(minimum, MinOf(value, maximum));
}

// True when every bit of the mask is set in the value.
template <class T>
bool HasAllFlags(T value, T mask) {
  return (value & mask) == mask;
}

template <class T>
void SwapValues(T& a, T& b) {
  std::swap(a, b);
}

// Lower case, then upper case for the first character and every character
// after a blank, "-", "." or "'".
std::string ToTitleCase(std::string_view text);

// Every occurrence of find, left to right; the search goes on behind each
// inserted replacement, so a replacement containing find is not replaced
// again. An empty find changes nothing.
std::string ReplaceAll(std::string_view find, std::string_view replacement, std::string_view text);
