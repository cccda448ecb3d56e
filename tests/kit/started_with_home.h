#pragma once
// Root started with another account's home: for the life of the object the
// program acts under `home` as the account that owns that folder, as the
// start notes it (base/home_account.h); then as itself again.
#include <filesystem>

#include "base/home_account.h"

class StartedWithHome {
 public:
  explicit StartedWithHome(const std::filesystem::path& home) { NoteHomeAccount(home.string()); }
  ~StartedWithHome() { NoteHomeAccount(""); }
  StartedWithHome(const StartedWithHome&) = delete;
  StartedWithHome& operator=(const StartedWithHome&) = delete;
};
