#pragma once
// One call reads one configuration value from the registry or from an INI
// file, chosen by its first argument. Linux has no registry: the root names
// still resolve, and every registry read answers "not found" (2) with the
// default unchanged. INI files are read by the program's own reader.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// A value read or defaulted: text ("S"), flag ("B") or whole number ("D").
using RegistryValue = std::variant<std::string, bool, std::int32_t>;

inline constexpr std::uint32_t kRegistryRootIsIniFile = 1;
inline constexpr std::int32_t kRegistryReadDone = 0;
inline constexpr std::int32_t kRegistryNotFound = 2;
inline constexpr std::int32_t kRegistryNoSource = 99;

// The registry root of "HKCR", "HKCU", "HKLM", "HKU", "HKCC" or "HKDD" (any
// case); 1 when the name is the path of an existing file; else 0.
std::uint32_t ResolveRegistryRoot(std::string_view name);

// Reads `value_name` of `key` under a registry root, or key `value_name` of
// section `key` of an INI file. `result` receives `default_value` unless a
// value was read. Returns 0 when read (an INI file always answers, absent
// keys giving the default text or 0), 99 when `source` is neither a root nor
// an existing file, else the registry's error code.
std::int32_t ReadRegistryOrIni(std::string_view source, std::string_view key,
                               std::string_view value_name, std::string_view type,
                               const RegistryValue& default_value, RegistryValue& result);

// The INI reader. Section and key names compare without regard to case;
// blanks around names and values are dropped, and one pair of matching
// quotes around a value is removed. Values keep at most 254 characters.
// Nothing found (or no readable file): `fallback`.
std::string ReadIniText(const std::string& path, std::string_view section,
                        std::string_view key, std::string_view fallback);
// The key's value as a whole number: decimal digits after an optional sign,
// up to the first other character (0 without digits or beyond 32 bits);
// `fallback` when absent.
std::int32_t ReadIniInteger(const std::string& path, std::string_view section,
                            std::string_view key, std::int32_t fallback);
