/*
 * Keeps a list of the mounted disks and finds out whether each one answers, although asking a dead
 * one can hang. Refresh reads the mount table and starts a detached thread for each listed disk
 * not already being asked; the thread leaves the risky statfs call to a forked child and writes
 * the outcome into the shared state under its lock. A timer compares a change counter and calls
 * the listeners, so they run in the timer's thread, not in an asking one. Answers waits on the
 * same state for a limited time.
 */
#include "platform/widgets/mount_survey.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>

#include "model/skipped_folders.h"

namespace {

using SurveyClock = std::chrono::steady_clock;

// The table's mount points are whole paths with no link in them: compared
// by name only, as looking one up would ask the disk mounted there.
bool InUserMountFolderByName(const std::string& root) {
  // Splits at the slashes and drops empty names, so "/a//b/" gives "a" and "b". The views point
  // into the argument, which must outlive them.
  const auto parts = [](std::string_view path) {
    std::vector<std::string_view> names;
    for (std::size_t start = 0; start < path.size();) {
      // After the last slash find gives npos, cut here to the path's size; start then passes the
      // end and the loop stops.
      const std::size_t end = std::min(path.find('/', start), path.size());
      if (end > start) names.push_back(path.substr(start, end - start));
      start = end + 1;
    }
    return names;
  };
  const std::vector<std::string_view> names = parts(root);
  return std::any_of(UserMountFolders.begin(), UserMountFolders.end(), [&](std::string_view pattern) {
    const std::vector<std::string_view> wanted = parts(pattern);
    return wanted.size() <= names.size() &&
           std::equal(wanted.begin(), wanted.end(), names.begin(),
                      [](std::string_view want, std::string_view name) { return want == "*" || want == name; });
  });
}

bool UnderPseudoFolder(const std::string& root) {
  constexpr std::array<std::string_view, 5> kPseudo = {"/proc", "/sys", "/dev", "/run", "/snap"};
  // Asked first, so that a user mount folder below one of these places still counts as a disk.
  if (InUserMountFolderByName(root)) return false;
  for (std::string_view place : kPseudo) {
    // The added slash keeps "/running" from passing as a folder below "/run".
    if (root == place || root.rfind(std::string(place) + "/", 0) == 0) return true;
  }
  return false;
}

bool IsPseudoFileSystem(const std::string& type) {
  static const std::array<const char*, 14> kTypes = {"proc",     "sysfs",  "devtmpfs", "devpts",  "tmpfs",
                                                     "cgroup",   "cgroup2", "securityfs", "debugfs", "tracefs",
                                                     "squashfs", "overlay", "autofs",   "mqueue"};
  return std::any_of(kTypes.begin(), kTypes.end(), [&type](const char* name) { return type == name; });
}

// The table writes a blank, a tab, a line break and a backslash of a mount
// point as three octal digits after a backslash.
std::string UnescapedMountPoint(const std::string& field) {
  std::string path;
  for (std::size_t at = 0; at < field.size(); ++at) {
    // "\040" becomes 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash without three octal digits
    // after it is copied as it stands.
    if (field[at] == '\\' && at + 3 < field.size() &&
        std::all_of(field.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                    field.begin() + static_cast<std::ptrdiff_t>(at) + 4, [](char c) { return c >= '0' && c <= '7'; })) {
      path += static_cast<char>((field[at + 1] - '0') * 64 + (field[at + 2] - '0') * 8 + (field[at + 3] - '0'));
      at += 3;
    } else {
      path += field[at];
    }
  }
  return path;
}

// Mount point and type of every mount, the later of two at one place
// winning (it lies over the other).
std::vector<std::pair<std::string, std::string>> ReadMountTable() {
  std::vector<std::pair<std::string, std::string>> mounts;
  std::ifstream table("/proc/self/mountinfo");
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point, field;
    if (!(fields >> id >> parent >> device >> root >> point)) continue;
    // The number of fields before the lone "-" varies from line to line, so the type is found as
    // the field after it and not by position.
    while (fields >> field && field != "-") {
    }
    std::string type;
    fields >> type;
    const std::string path = UnescapedMountPoint(point);
    std::erase_if(mounts, [&path](const auto& mount) { return mount.first == path; });
    mounts.emplace_back(path, type);
  }
  return mounts;
}

// Whether the path is the root or lies below it: "/mnt/a" holds "/mnt/a/b" but not "/mnt/ab". "/"
// needs its own test, since it already ends in the slash looked for after a root.
bool SurveyedRootHolds(const std::string& root, const std::string& path) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
}

// Asks the file system of `root` whether it is ready in a child process;
// `late` is called once when no answer came within kDiskAnswerMs, and the
// question goes on until the answer comes.
DiskAnswer AskDiskInChild(const std::string& root, const std::function<void()>& late) {
  std::array<int, 2> pipe_ends{};
  pid_t child = -1;
  if (::pipe2(pipe_ends.data(), O_CLOEXEC) == 0) {
    child = ::fork();
    if (child == 0) {
      // Only what a child of a threaded program may call; and no descriptor
      // of the program's kept, which would hold its window's connection
      // open should this child outlive it.
      const int answer = pipe_ends[1];
      // With answer 5 the two calls close 0 to 4 and 6 upwards. For 0 the subtraction would wrap
      // round and close the answer's own descriptor too.
      if (answer > 0) ::close_range(0, static_cast<unsigned>(answer) - 1, 0);
      ::close_range(static_cast<unsigned>(answer) + 1, ~0U, 0);
      struct statfs system {};
      const char ready = ::statfs(root.c_str(), &system) == 0 ? 'r' : 'n';
      [[maybe_unused]] const ssize_t written = ::write(answer, &ready, 1);
      ::_exit(0);
    }
    ::close(pipe_ends[1]);
    if (child < 0) ::close(pipe_ends[0]);
  }
  if (child < 0) {
    // No child to be had: asked here, this thread being the one held.
    struct statfs system {};
    return ::statfs(root.c_str(), &system) == 0 ? DiskAnswer::kReady : DiskAnswer::kNotReady;
  }
  pollfd answer{pipe_ends[0], POLLIN, 0};
  const SurveyClock::time_point limit = SurveyClock::now() + std::chrono::milliseconds(kDiskAnswerMs);
  bool told_late = false;
  for (;;) {
    int wait_ms = -1;
    if (!told_late) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - SurveyClock::now()).count();
      // A limit already passed must give 0, as poll takes a negative wait as endless.
      wait_ms = static_cast<int>(std::max<long long>(0, left));
    }
    const int ready = ::poll(&answer, 1, wait_ms);
    // A signal does not lengthen the wait: the next round works out the time left from the fixed
    // limit.
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0 && !told_late) {
      told_late = true;
      late();
      continue;
    }
    break;
  }
  // Stays 'n' when the child ends without writing: the parent has closed its own writing end, so
  // read then reports the end of the pipe.
  char said = 'n';
  while (::read(pipe_ends[0], &said, 1) < 0 && errno == EINTR) {
  }
  ::close(pipe_ends[0]);
  // Collects the ended child, which would otherwise remain as a zombie.
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return said == 'r' ? DiskAnswer::kReady : DiskAnswer::kNotReady;
}

}  // namespace

// State the survey shares with its asking threads, which keep it alive through their shared_ptr.
// The fields are read and written with Lock held.
struct MountSurvey::Shared {
  struct MountedDisk {
    std::string Root;
    bool Listed = false;
    // The last outcome known; a new question leaves it in place until it brings its own.
    DiskAnswer Answer = DiskAnswer::kNotYet;
    bool Asking = false;
    // When the present question began; Answers counts its wait from here.
    std::chrono::steady_clock::time_point AskedAt;
  };
  mutable std::mutex Lock;
  std::condition_variable Answered;
  std::vector<MountedDisk> Disks;
  // Goes up with each late notice and each final answer, and is only compared for being different.
  unsigned Changes = 0;
  int UnderWay = 0;

  // Call with Lock held; the pointer is good only until Disks is changed or replaced.
  MountedDisk* Find(const std::string& root) {
    for (MountedDisk& disk : Disks)
      if (disk.Root == root) return &disk;
    return nullptr;
  }
};

namespace {

// Runs in a thread of its own and takes the lock only to record an outcome, not while the disk is
// being asked. It looks the disk up by root each time, because Refresh may have replaced the list
// meanwhile.
void AskSurveyedDisk(const std::shared_ptr<MountSurvey::Shared>& shared, const std::string& root) {
  const DiskAnswer answer = AskDiskInChild(root, [&shared, &root] {
    const std::lock_guard<std::mutex> hold(shared->Lock);
    if (MountSurvey::Shared::MountedDisk* disk = shared->Find(root)) disk->Answer = DiskAnswer::kNotAnswering;
    ++shared->Changes;
    shared->Answered.notify_all();
  });
  const std::lock_guard<std::mutex> hold(shared->Lock);
  if (MountSurvey::Shared::MountedDisk* disk = shared->Find(root)) {
    disk->Answer = answer;
    disk->Asking = false;
  }
  // Counted down even when the disk has left the list, to match what Refresh added.
  --shared->UnderWay;
  ++shared->Changes;
  shared->Answered.notify_all();
}

}  // namespace

MountSurvey::MountSurvey() : shared_(std::make_shared<Shared>()) {}

MountSurvey& MountSurvey::Get() {
  // Never deleted, so no destructor runs at program exit.
  static MountSurvey* survey = new MountSurvey();
  return *survey;
}

void MountSurvey::Refresh() {
  std::vector<std::string> to_ask;
  {
    const std::lock_guard<std::mutex> hold(shared_->Lock);
    std::vector<Shared::MountedDisk> disks;
    for (const auto& [root, type] : ReadMountTable()) {
      Shared::MountedDisk disk;
      // Carries over the last answer and any question under way, with its starting time.
      if (const Shared::MountedDisk* known = shared_->Find(root)) disk = *known;
      disk.Root = root;
      // "/" is listed whatever its type, so an overlay or tmpfs root still appears.
      disk.Listed = root == "/" || (!UnderPseudoFolder(root) && !IsPseudoFileSystem(type));
      if (disk.Listed && !disk.Asking) {
        disk.Asking = true;
        disk.AskedAt = SurveyClock::now();
        to_ask.push_back(root);
      }
      disks.push_back(disk);
    }
    // A disk no longer mounted whose question is under way keeps its place
    // until it answers, so that it is not asked twice when it comes back.
    for (const Shared::MountedDisk& known : shared_->Disks) {
      if (known.Asking && std::none_of(disks.begin(), disks.end(),
                                       [&known](const Shared::MountedDisk& disk) { return disk.Root == known.Root; })) {
        Shared::MountedDisk gone = known;
        // Once it has answered, the next Refresh drops it; if it is mounted again before that, it
        // is judged afresh and its question simply goes on.
        gone.Listed = false;
        disks.push_back(gone);
      }
    }
    shared_->Disks = std::move(disks);
    // Counted under the same lock that puts the disks in place and before a thread starts, so a
    // quick answer finds its entry and the count cannot fall below zero.
    shared_->UnderWay += static_cast<int>(to_ask.size());
  }
  for (const std::string& root : to_ask) std::thread(AskSurveyedDisk, shared_, root).detach();
  if (watch_ == nullptr) {
    // The timer belongs to the thread of the first Refresh and needs that thread's event loop;
    // later calls must come from the same thread.
    watch_ = new QTimer();
    watch_->setInterval(100);
    QObject::connect(watch_, &QTimer::timeout, [this] { TellListeners(); });
  }
  if (!to_ask.empty()) watch_->start();
}

void MountSurvey::TellListeners() {
  unsigned changes = 0;
  {
    const std::lock_guard<std::mutex> hold(shared_->Lock);
    changes = shared_->Changes;
    // An answer changes both counters under one lock, so a count of 0 means the value just read
    // includes the last answer and stopping loses no news.
    if (shared_->UnderWay == 0) watch_->stop();
  }
  // Several answers between two ticks lead to a single round of calls.
  if (changes == told_) return;
  told_ = changes;
  // A listener may stop listening meanwhile.
  const std::map<int, std::function<void()>> listeners = listeners_;
  // Walking the copy allows listeners to be added or removed during the calls, and the count test
  // skips one that an earlier call removed. The lock is free here, so a listener may call Disks or
  // Answers.
  for (const auto& [number, changed] : listeners)
    if (listeners_.count(number) != 0) changed();
}

std::vector<SurveyedDisk> MountSurvey::Disks() const {
  std::vector<SurveyedDisk> disks;
  const std::lock_guard<std::mutex> hold(shared_->Lock);
  for (const Shared::MountedDisk& disk : shared_->Disks)
    if (disk.Listed) disks.push_back({disk.Root, disk.Answer});
  return disks;
}

// Looks for the longest listed root that holds the path: with "/" and "/mnt/a", the path
// "/mnt/a/b" belongs to "/mnt/a". Only that disk's question is waited for, so this can block the
// caller.
bool MountSurvey::Answers(const std::string& path) {
  std::unique_lock<std::mutex> hold(shared_->Lock);
  std::string holder;
  for (const Shared::MountedDisk& disk : shared_->Disks)
    if (disk.Listed && SurveyedRootHolds(disk.Root, path) && disk.Root.size() >= holder.size()) holder = disk.Root;
  // An unlisted mount lying deeper than the holder is where the path really is; the holder's state
  // says nothing about it, so the path counts as answering.
  for (const Shared::MountedDisk& disk : shared_->Disks)
    if (!disk.Listed && SurveyedRootHolds(disk.Root, path) && disk.Root.size() > holder.size()) return true;
  // No listed disk holds the path, as with a relative path or before the first Refresh.
  if (holder.empty()) return true;
  const Shared::MountedDisk* disk = shared_->Find(holder);
  if (disk->Asking) {
    const SurveyClock::time_point limit = disk->AskedAt + std::chrono::milliseconds(kDiskAnswerMs);
    // The limit runs from the start of the question, so an old one is not waited for again.
    // Waiting lets go of the lock and Refresh may replace the list, hence the new lookup by root.
    shared_->Answered.wait_until(hold, limit, [this, &holder] { return !shared_->Find(holder)->Asking; });
    disk = shared_->Find(holder);
    if (disk->Asking && SurveyClock::now() >= limit) return false;
  }
  // A disk that said it is not ready has still answered; only silence counts against it.
  return disk->Answer != DiskAnswer::kNotAnswering;
}

int MountSurvey::Listen(std::function<void()> changed) {
  // Numbers go up and are not handed out again after StopListening, so an old number cannot remove
  // a newer listener.
  listeners_[++next_listener_] = std::move(changed);
  return next_listener_;
}

void MountSurvey::StopListening(int listener) { listeners_.erase(listener); }

// Includes questions already reported late and those of disks no longer mounted.
int MountSurvey::QuestionsUnderWay() const {
  const std::lock_guard<std::mutex> hold(shared_->Lock);
  return shared_->UnderWay;
}
