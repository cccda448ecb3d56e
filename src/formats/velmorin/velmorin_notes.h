#pragma once
// The header lines at the start of a Velmorin chart's notes: a key, ": ", a
// value and CR LF, for the title, author, company, copyright, fabric,
// keywords and web page.
#include <array>
#include <string>
#include <string_view>

#include "model/pattern_model.h"

struct VelmorinNoteFields {
  std::string Title;
  std::string Author;
  std::string Company;
  std::string Copyright;
  std::string Fabric;
  std::string Keywords;
  std::string WebPage;
};

// The keys in the order they are taken out and written.
inline constexpr std::array<std::string_view, 7> kVelmorinNoteKeys{
    "Titre", "Auteur", "Société", "Copyright", "Toile", "Mots-clés", "Internet"};
// The writer keeps this many characters of its notes.
inline constexpr int kVelmorinMostNoteCharacters = 4096;

// Takes the header lines out of the notes, key by key in the order above:
// the key and ": " at the start of the notes or right after a CR LF, then
// the next CR LF; the value between them is trimmed of blanks and the line
// with its CR LF leaves the notes. A key without such a line, or whose line
// has no CR LF, gives "" and changes nothing. Then the CR LF pairs at the
// start of the notes go.
VelmorinNoteFields TakeVelmorinHeaderLines(std::string& notes);

// What a reader keeps of the fields: the texts, the author and the fabric
// name only when their values are not empty.
void ApplyVelmorinNoteFields(PatternModel& pattern, const VelmorinNoteFields& fields);
// The fields the writer puts in front of the notes.
VelmorinNoteFields VelmorinNoteFieldsOf(const PatternModel& pattern);

// The writer's notes: the preamble as given, a header line for each field
// that is not empty, one more CR LF unless the notes start with one, then
// the notes; the first 4096 characters of it all.
std::string BuildVelmorinNotes(std::string_view preamble, const VelmorinNoteFields& fields, std::string_view notes);
