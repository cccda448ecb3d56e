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

// What a Password value of the settings file gives.
struct StoredPassword {
  std::string Password;
  // The value has the shape of a protected form while the key file is
  // refused: it cannot be opened now, so Password is empty rather than the
  // sealed text.
  bool KeyRefused = false;
};

// The password a value of the settings file holds: the protected form
// opened, or, for any other value, the value itself, as the settings file
// has always taken a plain password.
StoredPassword ReadStoredPassword(std::string_view value);
