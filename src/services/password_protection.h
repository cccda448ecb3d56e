#pragma once
// Keeps the remembered archive password out of the settings file in clear:
// it is sealed with a secret box under a random key that lives in a file only
// its owner can read, in the data folder, and written as standard Base64
// (nonce followed by the sealed bytes).
//
// A key file is made only where none exists, and never replaced: every
// password sealed under it would be lost. One the program refuses (a link,
// another user's file, one of the wrong size) is left as it is and not used.
// One of the user's own that others may read (a home restored from a copy
// that kept no modes) is made owner-only and used.
#include <optional>
#include <string>
#include <string_view>

// The key file: Tolvarenne.key in MainState().DataFolder.
std::string PasswordKeyPath();

// The protected form of a password; empty when no key could be read or
// made (the data folder is not writable, or the key file is refused).
std::string ProtectPassword(std::string_view password);

// The password inside a protected form; nothing when the value is not one
// that this user's key opens.
std::optional<std::string> UnprotectPassword(std::string_view value);

// Why a value of the protected form's shape gave no password.
enum class PasswordUnread {
  kNo,
  kKeyRefused,      // the key file is refused (a link, another user's, damaged)
  kKeyDoesNotOpen,  // the key file is missing, or is another key
};

// What a Password value of the settings file gives.
struct StoredPassword {
  std::string Password;
  // A sealed value that cannot be opened now leaves Password empty: the
  // sealed text is never a password, and the right key put back later
  // opens it again.
  PasswordUnread Unread = PasswordUnread::kNo;
};

// The password a value of the settings file holds: the protected form
// opened, or, for a value that has not the protected form's shape (Base64 of
// a nonce and a sealed box), the value itself, as the settings file has
// always taken a plain password.
StoredPassword ReadStoredPassword(std::string_view value);

// True when a key file exists that the program refuses: a password given
// now cannot be sealed, and Quit cannot remember it.
bool PasswordKeyRefused();
