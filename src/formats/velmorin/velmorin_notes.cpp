/*
 * Moves seven labelled values between the notes text and separate fields, in both directions. On
 * reading, TakeVelmorinHeaderLines cuts the lines out of the notes and ApplyVelmorinNoteFields
 * copies the values to the model; on writing, VelmorinNoteFieldsOf collects them and
 * BuildVelmorinNotes puts the lines back. Both directions pair kVelmorinNoteKeys with
 * FieldsInKeyOrder by index, so the two orders must change together.
 */
#include "formats/velmorin/velmorin_notes.h"

#include "base/text_fields.h"
#include "base/utf8_characters.h"

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kSeparator = ": ";

// The pointers refer into `f` and hold only while it lives.
std::array<std::string*, 7> FieldsInKeyOrder(VelmorinNoteFields& f) {
  return {&f.Title, &f.Author, &f.Company, &f.Copyright, &f.Fabric, &f.Keywords, &f.WebPage};
}

// The first place of key + ": " that starts the notes or a line.
std::size_t FindLineKey(const std::string& notes, std::string_view key) {
  const std::string wanted = std::string(key) + std::string(kSeparator);
  // A hit inside a line is passed over: in "Mon Titre: x" the match at 4 has no CR LF before it,
  // so the search resumes at 5.
  for (std::size_t at = notes.find(wanted); at != std::string::npos; at = notes.find(wanted, at + 1)) {
    if (at == 0 || (at >= 2 && notes.compare(at - 2, 2, kLineBreak) == 0)) return at;
  }
  return std::string::npos;
}

}  // namespace

VelmorinNoteFields TakeVelmorinHeaderLines(std::string& notes) {
  VelmorinNoteFields fields;
  const auto targets = FieldsInKeyOrder(fields);
  for (std::size_t k = 0; k < kVelmorinNoteKeys.size(); ++k) {
    const std::size_t key_at = FindLineKey(notes, kVelmorinNoteKeys[k]);
    if (key_at == std::string::npos) continue;
    const std::size_t value_at = key_at + kVelmorinNoteKeys[k].size() + kSeparator.size();
    // An empty value ends where it starts; it gives "" and its line is still removed.
    const std::size_t end = notes.find(kLineBreak, value_at);
    if (end == std::string::npos) continue;
    *targets[k] = std::string(TrimBlanks(std::string_view(notes).substr(value_at, end - value_at)));
    // Erased at once, so the next key is searched in the shortened notes.
    notes.erase(key_at, end + kLineBreak.size() - key_at);
  }
  // Notes made up of nothing but CR LF pairs end the loop too: compare accepts a start equal to
  // the size and sees an empty piece there.
  std::size_t start = 0;
  while (notes.compare(start, kLineBreak.size(), kLineBreak) == 0) start += kLineBreak.size();
  notes.erase(0, start);
  return fields;
}

void ApplyVelmorinNoteFields(PatternModel& pattern, const VelmorinNoteFields& fields) {
  pattern.PatternTitle = fields.Title;
  if (!fields.Author.empty()) pattern.PatternAuthor = fields.Author;
  pattern.PatternCompany = fields.Company;
  pattern.PatternCopyright = fields.Copyright;
  if (!fields.Fabric.empty()) pattern.FabricName = fields.Fabric;
  pattern.PatternKeywords = fields.Keywords;
  pattern.PatternWebPage = fields.WebPage;
}

VelmorinNoteFields VelmorinNoteFieldsOf(const PatternModel& pattern) {
  // Filled by position, so the order must follow the members of VelmorinNoteFields.
  return {pattern.PatternTitle,     pattern.PatternAuthor, pattern.PatternCompany, pattern.PatternCopyright,
          pattern.FabricName,       pattern.PatternKeywords, pattern.PatternWebPage};
}

std::string BuildVelmorinNotes(std::string_view preamble, const VelmorinNoteFields& fields, std::string_view notes) {
  std::string text(preamble);
  // FieldsInKeyOrder needs a modifiable object, hence the copy.
  VelmorinNoteFields copy = fields;
  const auto values = FieldsInKeyOrder(copy);
  for (std::size_t k = 0; k < kVelmorinNoteKeys.size(); ++k) {
    if (values[k]->empty()) continue;
    text.append(kVelmorinNoteKeys[k]).append(kSeparator).append(*values[k]).append(kLineBreak);
  }
  if (notes.substr(0, kLineBreak.size()) != kLineBreak) text.append(kLineBreak);
  text.append(notes);
  // Characters, not bytes: each is one byte once written in Windows-1252.
  const std::vector<std::string_view> characters = SplitCharacters(text);
  if (characters.size() <= static_cast<std::size_t>(kVelmorinMostNoteCharacters)) return text;
  // The views point into `text`, which must not change after the split. Cutting behind the last
  // kept character never halves a multi-byte one.
  const std::string_view last = characters[kVelmorinMostNoteCharacters - 1];
  return text.substr(0, static_cast<std::size_t>(last.data() + last.size() - text.data()));
}
