#pragma once
// The marks a control's Tag carries: the text key of its caption in
// hexadecimal at the start ("100B"), "*" for a dimmed label and "+" for a
// control that takes part in autofocus. The window layer keeps the Tag as a
// property of the control; these read and change the text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// True when the Tag holds "*".
bool TagHasDimMark(std::string_view tag);

// The Tag cut before its first "*", with "*" appended when not enabled.
std::string TagWithDimMark(std::string_view tag, bool enabled);

// Removes every "+" from the Tag; true when there was one.
bool TakeAutofocusMark(std::string& tag);

// The caption key of a Tag: the text before its first "*", read as a
// hexadecimal number (its leading hexadecimal digits; none gives 0) and taken
// as 16 bits; none when nothing stands before the "*".
std::optional<std::uint16_t> TagCaptionKey(std::string_view tag);
