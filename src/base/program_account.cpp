/*
 * Works out the user, groups, working folder and environment for a program about to be started,
 * without switching anything itself. If root works for no other account, the program gets this
 * process's environment; otherwise a new one is built from a short list of variables, and folders
 * named in root's environment pass only when their way belongs to the account. The caller's extra
 * variables are laid over either result last. The start folders must have been noted beforehand,
 * since HasHomeAccount decides between the two.
 */
#include "base/program_account.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/home_account.h"

extern char** environ;

namespace {

// One number shared by the two test functions at the end, 0 until set. It has no lock.
int& SwitchRefusal() {
  static int error = 0;
  return error;
}

// Without a '=' find gives npos and the whole text is the name.
std::string_view NameOf(std::string_view variable) { return variable.substr(0, variable.find('=')); }

// This program's environment with the extra variables in place of those of
// the same name.
std::vector<std::string> WithExtra(std::vector<std::string> base, const std::vector<std::string>& extra) {
  // Removing first matters, as appending alone would leave two entries of one name: HOME=/a with
  // an extra HOME=/b must end as HOME=/b only.
  std::erase_if(base, [&extra](const std::string& variable) {
    for (const std::string& given : extra)
      if (NameOf(given) == NameOf(variable)) return true;
    return false;
  });
  base.insert(base.end(), extra.begin(), extra.end());
  return base;
}

std::vector<std::string> OwnEnvironment() {
  std::vector<std::string> variables;
  // environ itself can be null, for instance after clearenv, hence the first test.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) variables.emplace_back(*entry);
  return variables;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A folder given in the environment that is the account's own choice: its
// way is the account's.
bool IsAccountsFolder(const std::string& folder, uid_t account) {
  // A relative folder is refused, as its meaning depends on the current folder. A way that is
  // wholly root's yields user 0 and so does not match the account.
  return !folder.empty() && folder.front() == '/' && OwnerOfFolderWay(folder).User == account;
}

// A file (the X authority) the account owns.
bool IsAccountsFile(const std::string& file, uid_t account) {
  struct stat info {};
  // stat follows links, so the owner compared is the target's; the way to the file is judged
  // separately.
  return !file.empty() && ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == account &&
         OwnerOfFolderWay(file).User == account;
}

bool IsSessionDescription(std::string_view name) {
  for (const std::string_view kept : {"DISPLAY", "LANG", "LANGUAGE", "TZ", "TERM", "COLORTERM", "XDG_CURRENT_DESKTOP",
                                      "XDG_SESSION_TYPE", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION"})
    if (name == kept) return true;
  return name.starts_with("LC_");
}

// The account's environment: what a change of user to it gives, with what
// of the session it shares.
std::vector<std::string> AccountEnvironment(const AccountRights& account) {
  std::vector<std::string> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    if (IsSessionDescription(NameOf(*entry))) variables.emplace_back(*entry);
  const std::string given_home = Variable("HOME");
  // Root's own HOME, such as /root, fails the check and gives way to the home in the user list;
  // "/" remains for an account without one.
  const std::string home = IsAccountsFolder(given_home, account.User) ? given_home
                           : !account.Home.empty()                   ? account.Home
                                                                      : std::string("/");
  variables.push_back("HOME=" + home);
  variables.push_back("USER=" + account.Name);
  variables.push_back("LOGNAME=" + account.Name);
  if (!account.Shell.empty()) variables.push_back("SHELL=" + account.Shell);
  // Root's PATH is not passed on; programs are looked up along this fixed one.
  variables.push_back(std::string("PATH=") + kAccountProgramPath);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
    const std::string folder = Variable(name);
    if (IsAccountsFolder(folder, account.User)) variables.push_back(std::string(name) + "=" + folder);
  }
  const std::string runtime = Variable("XDG_RUNTIME_DIR");
  if (IsAccountsFolder(runtime, account.User)) {
    variables.push_back("XDG_RUNTIME_DIR=" + runtime);
    // The session's bus and display socket where they are the account's.
    const std::string bus = Variable("DBUS_SESSION_BUS_ADDRESS");
    // The '/' after the folder keeps /run/user/1000 from matching /run/user/10001. A ';' separates
    // alternative addresses, and this test would cover only the first, so such a list is dropped.
    if (bus.starts_with("unix:path=" + runtime + "/") && bus.find(';') == std::string::npos)
      variables.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
    const std::string wayland = Variable("WAYLAND_DISPLAY");
    // A bare name is looked up inside XDG_RUNTIME_DIR, already found to be the account's; a path
    // could lead elsewhere.
    if (!wayland.empty() && wayland.find('/') == std::string::npos)
      variables.push_back("WAYLAND_DISPLAY=" + wayland);
  }
  const std::string authority = Variable("XAUTHORITY");
  if (IsAccountsFile(authority, account.User)) variables.push_back("XAUTHORITY=" + authority);
  return variables;
}

}  // namespace

ProgramIdentity IdentityOfStartedProgram(const std::vector<std::string>& extra) {
  ProgramIdentity identity;
  // (A copy of the process that gave up root has no one to switch to.)
  if (!HasHomeAccount() || ::geteuid() != 0) {
    identity.Environment = WithExtra(OwnEnvironment(), extra);
    return identity;
  }
  const AccountRights& account = WorkedForAccount();
  identity.SwitchUser = true;
  identity.User = account.User;
  identity.Group = account.Group;
  identity.Groups = account.Groups;
  identity.AccountName = account.Name;
  identity.Environment = WithExtra(AccountEnvironment(account), extra);
  // Read back from the finished list, so a HOME among the extra variables also sets the working
  // folder.
  for (const std::string& variable : identity.Environment)
    if (variable.starts_with("HOME=")) identity.Folder = variable.substr(5);
  return identity;
}

void RefuseAccountSwitchForTests(int error) { SwitchRefusal() = error; }
int AccountSwitchRefusalForTests() { return SwitchRefusal(); }
