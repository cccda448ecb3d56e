#pragma once
// Keeps the remembered archive password out of the settings file in clear:
// it is sealed with a secret box under a random key that lives in a file only
// its owner can read, in the data folder, and written as standard Base64
// (nonce followed by the sealed bytes).
#include <optional>
#include <string>
#include <string_view>

// The key file: Tolvarenne.key in MainState().DataFolder.
std::string PasswordKeyPath();

// The protected form of a password; empty when no key could be read or
// made (the data folder is not writable, for example).
std::string ProtectPassword(std::string_view password);

// The password inside a protected form; nothing when the value is not one
// that this user's key opens.
std::optional<std::string> UnprotectPassword(std::string_view value);
