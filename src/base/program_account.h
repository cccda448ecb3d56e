#pragma once
// Who a program this one starts runs as, in what environment and folder.
// Root at work for another account (home_account.h) starts every program as
// that account: the account's user, group and supplementary groups are set
// in the child before the program runs, so nothing the account chose (its
// desktop's programs, its external programs, files read from its home) runs
// as root. The environment is then the account's own, in the standard safe
// form of a change of user: its HOME, USER, LOGNAME and SHELL, a standard
// PATH, the XDG folders given only where they are the account's, the
// session's display and locale; nothing else of this program's (no LD_*,
// PATH, IFS or the like) reaches it. Its working folder is its home.
// Otherwise a program gets this program's own environment and folder.
#include <sys/types.h>

#include <string>
#include <vector>

// The standard PATH of an account's programs.
inline constexpr char kAccountProgramPath[] = "/usr/local/bin:/usr/bin:/bin";

struct ProgramIdentity {
  bool SwitchUser = false;  // the child becomes the account below
  uid_t User = 0;
  gid_t Group = 0;
  std::vector<gid_t> Groups;
  std::string AccountName;               // the account's name (or number)
  std::vector<std::string> Environment;  // the program's whole environment ("NAME=value")
  std::string Folder;                    // its working folder; "" keeps this program's
};

// The identity of a program started now, with `extra` variables
// ("NAME=value") set on top of its environment.
ProgramIdentity IdentityOfStartedProgram(const std::vector<std::string>& extra = {});

// For tests of a refusal the system never gives root: the next children
// that should switch to the account report this errno instead of
// switching, and are not started. 0 lets them switch.
void RefuseAccountSwitchForTests(int error);
int AccountSwitchRefusalForTests();
