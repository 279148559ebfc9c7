#include "safefiles/server_lock.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "safefiles/held_signals.hpp"

namespace kelp {

namespace {

// The pause between two looks at a server lock another session holds.
constexpr std::chrono::milliseconds kRetry{50};
// How often a server lock found there and gone at its open (another
// session removed it) is tried again at once, before a pause.
constexpr int kMostLooks = 3;
// The most of a server lock's text that is read: a host name and two
// numbers.
constexpr std::size_t kMostSaid = 512;
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

std::chrono::system_clock::time_point changed_of(const struct stat& st) {
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
}

// A server lock as found: what it says (nothing where this user may not
// read it), and when the server last changed it.
struct Found {
  std::optional<std::string> says;
  std::chrono::system_clock::time_point changed;
};

// The server lock at `at`, read through an open descriptor, which shows
// its change as the server has it; one this user may not read, by its
// stamps alone (which need no read). nullopt (errno set) when it cannot be
// examined or is no regular file.
std::optional<Found> read_at(FileSystem& fs, const Place& at) {
  const Fd fd = fs.open_existing(at, kReadFlags);
  struct stat st {};
  if (!fd) {
    const int error = errno;
    if ((error == EACCES || error == EPERM) && fs.examine_at(at, st) && S_ISREG(st.st_mode)) {
      return Found{std::nullopt, changed_of(st)};
    }
    return errno = error, std::nullopt;
  }
  if (::fstat(fd.get(), &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode)) return errno = EISDIR, std::nullopt;
  std::array<char, kMostSaid> text{};
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return Found{std::string(text.data(), got), changed_of(st)};
}

// The server's clock less this machine's, read from a file made in `folder`
// (under a temporary name, and removed at once, closed first: a FUSE file
// system keeps a file removed while open under a hidden name until it is
// closed); nothing where none can be made there.
std::chrono::system_clock::duration server_ahead(FileSystem& fs, const FolderRef& folder) {
  const Place probe = temporary_beside({folder, std::string(kServerLockName)});
  Fd fd = fs.create_exclusive(probe, 0600);
  struct stat st {};
  const bool seen = fd && ::fstat(fd.get(), &st) == 0;
  const auto here = std::chrono::system_clock::now();
  if (fd) fd.reset(), fs.remove_closed(probe);
  return seen ? changed_of(st) - here : std::chrono::system_clock::duration::zero();
}

// This machine, as no other machine names itself: its kernel's boot and
// this process's PID namespace (two containers of one kernel number their
// processes apart). "" when either cannot be read: no server lock is then
// taken for this machine's.
const std::string& this_machine() {
  static const std::string machine = [] {
    std::string boot;
    std::ifstream("/proc/sys/kernel/random/boot_id") >> boot;
    std::array<char, 64> ns{};
    const ssize_t got = ::readlink("/proc/self/ns/pid", ns.data(), ns.size() - 1);
    if (boot.empty() || got <= 0) return std::string();
    std::string named = boot + "/" + std::string(ns.data(), static_cast<std::size_t>(got));
    std::ranges::replace(named, ' ', '_');
    return named;
  }();
  return machine;
}

std::string this_host() {
  std::array<char, 256> host{};
  if (::gethostname(host.data(), host.size() - 1) != 0 || host[0] == '\0') return "unknown";
  return host.data();
}

// What this process's server lock says: its host, its process, a token of
// its own (a host name and a process number may come again) and its
// machine.
std::string said_by_this_process() {
  std::random_device random;
  std::ostringstream says;
  says << this_host() << ' ' << ::getpid() << ' ' << std::hex << random() << random() << ' ' << this_machine()
       << '\n';
  return says.str();
}

// The words of the first line of what a server lock says.
std::vector<std::string> words_of(std::string_view says) {
  std::istringstream line{std::string(says.substr(0, says.find('\n')))};
  std::vector<std::string> words;
  for (std::string word; line >> word;) words.push_back(word);
  return words;
}

// Whether the server lock that says `says` was made on this machine by a
// process that is no longer running: a session that ended without letting
// go of it (killed, or its terminal gone).
bool left_here(std::string_view says) {
  const std::vector<std::string> words = words_of(says);
  if (words.size() < 4 || this_machine().empty() || words[0] != this_host() || words[3] != this_machine()) {
    return false;
  }
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), pid);
  if (error != std::errc() || end != words[1].data() + words[1].size() || pid <= 0) return false;
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

LockHolder holder_of(std::string_view says) {
  says = says.substr(0, says.find('\n'));
  const auto blank = says.find(' ');
  if (blank == std::string_view::npos || blank == 0) return {};
  const std::string_view host = says.substr(0, blank);
  std::string_view process = says.substr(blank + 1);
  process = process.substr(0, process.find(' '));
  if (process.empty() || !std::ranges::all_of(process, [](char c) { return c >= '0' && c <= '9'; })) return {};
  return {std::string(host), std::string(process)};
}

bool write_all(const Fd& fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = ::write(fd.get(), text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// Pauses before another look: false, at once, when the deadline has passed.
bool pause_until(std::chrono::steady_clock::time_point deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return false;
  std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kRetry));
  return true;
}

// Whether what was last changed at `changed` is older than `age` by the
// server's clock now (`ahead` of this machine's); a change ahead of it is
// not.
bool older(std::chrono::system_clock::time_point changed, std::chrono::system_clock::duration ahead,
           std::chrono::system_clock::duration age) {
  const auto now = std::chrono::system_clock::now() + ahead;
  return changed <= now && now - changed > age;
}

}  // namespace

bool locks_stay_here(std::string_view mount_info, std::uint64_t dev) {
  const std::string type = mount_type(mount_info, dev);
  return type == "fuse" || type.starts_with("fuse.");
}

bool locks_stay_here(FileSystem& fs, const Folder& folder) {
  struct stat st {};
  return ::fstat(folder.fd(), &st) == 0 && locks_stay_here(fs.mount_info(), st.st_dev);
}

ServerLock::ServerLock(FileSystem& fs, Place at, Fd fd, std::string says,
                       std::chrono::steady_clock::duration renew_every, bool keep_open)
    : fs_(fs), at_(std::move(at)), fd_(std::move(fd)), says_(std::move(says)), every_(renew_every) {
  if (!keep_open) fd_.reset();
  // The thread is born with every signal blocked, so that the signals a
  // commit holds back never reach the program through it.
  sigset_t all;
  sigset_t old;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &old);
  renewer_ = std::thread([this] { renew(); });
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

ServerLock::~ServerLock() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  renewer_.join();
  const bool mine = guards();
  fd_.reset();  // closed before it goes, as server_ahead's file
  if (mine) fs_.remove_closed(at_);
}

void ServerLock::renew() {
  std::unique_lock<std::mutex> hold(mutex_);
  while (!wake_.wait_for(hold, every_, [this] { return ending_; })) {
    // Written again in place: the server stamps it with its own clock.
    if (fd_) {
      [[maybe_unused]] const ssize_t put = ::pwrite(fd_.get(), says_.data(), says_.size(), 0);
      continue;
    }
    // Opened for the renewal alone, and written only while it is still
    // this save's: never over another session's lock made in its place.
    const Fd fd(::openat(at_.folder->fd(), at_.leaf.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    std::string there(says_.size() + 1, '\0');
    if (!fd || ::pread(fd.get(), there.data(), there.size(), 0) != static_cast<ssize_t>(says_.size()) ||
        there.compare(0, says_.size(), says_) != 0) {
      continue;
    }
    [[maybe_unused]] const ssize_t put = ::pwrite(fd.get(), says_.data(), says_.size(), 0);
  }
}

Refusal ServerLock::lost() const {
  const auto found = read_at(fs_, at_);
  if (found) return found->says == says_ ? Refusal::kNone : Refusal::kOvertaken;
  // Gone, or something else at its name: taken over. Anything else: the
  // folder can no longer be reached.
  return errno == ENOENT || errno == EISDIR || errno == ELOOP ? Refusal::kOvertaken : Refusal::kConnectionLost;
}

namespace {

// Whether the server lock `found` is a leftover of a session that no
// longer holds it, by the server's clock `ahead` of this machine's; and
// whose and why, where it is.
std::optional<RemovedLeftover> leftover(const Found& found, std::chrono::system_clock::duration ahead,
                                        const ServerLockTimes& times) {
  const LockHolder whose = found.says ? holder_of(*found.says) : LockHolder{};
  if (found.says && left_here(*found.says)) return RemovedLeftover{whose, true};
  if (older(found.changed, ahead, times.stale_after)) return RemovedLeftover{whose, false};
  return std::nullopt;
}

// What came of an attempt to remove a leftover.
enum class Removal {
  kRemoved,  // it is gone
  kGone,     // another session removed it first
  kNotIt,    // another session's lock had taken its place, and is left there
  kInUse,    // another client holds it open
  kRefused,  // this user may not remove it
};

// Whether `moved` is the very server lock judged, `found`: changed at the
// same moment, and saying the same where both could be read.
bool same_lock(const Found& moved, const Found& found) {
  return moved.changed == found.changed && (!moved.says || !found.says || *moved.says == *found.says);
}

// Removes the leftover `found` at `at` while its name still holds it. The
// name is first renamed aside to a temporary's name beside it (one step,
// whatever is at the name by then), and what went aside is removed only
// where it is the very file judged. Any other (another session's lock,
// made there meanwhile, or one that cannot be read to tell) is put back
// (where a link cannot, by a rename while the name is free), or left aside
// where a third is at the name by then: never removed, so that two
// sessions judging one leftover never remove each other's (the one left
// aside finds its lock gone before its next rename, and a later save
// removes it once it is stale, as a temporary of the lock's). The ending
// signals are held until then: an interrupt never leaves another session's
// lock aside (a kill that cannot be held leaves it there, and that session
// takes its lock again before any file moves). `why` says why this user
// may not remove it (kRefused).
Removal remove_leftover(FileSystem& fs, const Place& at, const Found& found, Refusal& why) {
  const HeldSignals held;
  const Place aside = temporary_beside(at);
  if (!fs.rename_at(at, aside)) {
    if (errno == ENOENT) return Removal::kGone;
    why = fs.refusal_at(at, FileStep::kRename, errno);
    return why == Refusal::kInUse ? Removal::kInUse : Removal::kRefused;
  }
  const auto moved = read_at(fs, aside);
  if (moved && same_lock(*moved, found)) {
    fs.remove_closed(aside);
    return Removal::kRemoved;
  }
  if (!moved && errno == ENOENT) return Removal::kGone;
  struct stat there {};
  if (fs.link_at(aside, at)) {
    fs.remove_closed(aside);  // its second name
  } else if (errno != EEXIST && !fs.examine_at(at, there) && errno == ENOENT) {
    fs.rename_at(aside, at);
  }
  return Removal::kNotIt;
}

}  // namespace

bool create_refusal_may_pass(int create_error) {
  switch (create_error) {
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case EOPNOTSUPP:
    case ENOSYS:
    case ENAMETOOLONG:
      return false;
    default:
      return true;
  }
}

ServerLockTry take_server_lock(FileSystem& fs, const FolderRef& folder, const ServerLockTimes& times,
                               std::chrono::steady_clock::time_point deadline, const std::function<void()>& on_wait) {
  using Failure = ServerLockTry::Failure;
  const Place at{folder, std::string(kServerLockName)};
  const std::string mine = said_by_this_process();
  ServerLockTry got;
  std::optional<std::chrono::system_clock::duration> ahead;
  int gone = 0;     // found and gone at its open, in a row
  int refused = 0;  // its create refused with nothing at its name, in a row
  for (;;) {
    Fd fd = fs.create_exclusive(at, 0644);
    if (fd) {
      // Readable by every session that meets it, whatever this process's
      // umask: one that cannot read it could never tell a leftover.
      fs.change_mode(fd, 0644);
      if (!write_all(fd, mine)) {
        got.why = refusal_of(errno, FileStep::kWrite);
        fd.reset();
        fs.remove_closed(at);
        got.failure = Failure::kRefused;
        return got;
      }
      // An SMB server refuses to remove a file that is open: a session
      // that stands still must not keep its lock from being removed.
      got.lock = std::make_shared<ServerLock>(fs, at, std::move(fd), mine, times.renew_every,
                                              !locks_stay_here(fs, *folder));
      return got;
    }
    // A network file system may answer a create that another machine's
    // won with another error (its server's failure of any kind): a file
    // there now is one held. Nothing there: the name may have been held a
    // moment, and is tried again, unless this user may not make a file
    // there or the refusal stays.
    struct stat there {};
    const int error = errno;
    const bool shown = fs.examine_at(at, there);
    if (error != EEXIST && !shown) {
      const bool may_write = may_write_in(*folder);
      if (create_refusal_may_pass(error) && may_write && ++refused < kMostLooks && pause_until(deadline)) continue;
      got.failure = Failure::kRefused;
      // Refused in a folder this user may write: not the folder's refusal.
      got.why = may_write && (error == EACCES || error == EPERM) ? Refusal::kFailed
                                                                 : fs.refusal_at(at, FileStep::kCreate, error);
      return got;
    }
    refused = 0;
    // No session holds a directory, a FIFO or a link: nothing to wait for.
    if (shown && !S_ISREG(there.st_mode)) {
      got.failure = Failure::kNotPlainFile;
      got.type = there.st_mode & S_IFMT;
      return got;
    }
    const auto found = read_at(fs, at);
    if (!found && errno == ENOENT && ++gone < kMostLooks) continue;
    if (found) {
      gone = 0;
      if (!ahead) ahead = server_ahead(fs, folder);
      if (auto left = leftover(*found, *ahead, times)) {
        switch (remove_leftover(fs, at, *found, got.why)) {
          case Removal::kRemoved:
            got.removed = std::move(left);
            continue;
          case Removal::kGone:
            continue;
          case Removal::kRefused:
            got.failure = Failure::kStuck;
            return got;
          case Removal::kNotIt:
          case Removal::kInUse:
            got.why = Refusal::kNone;
            break;  // waited for, as a held lock
        }
      }
    }
    if (on_wait) on_wait();
    if (!pause_until(deadline)) {
      got.failure = Failure::kStillHeld;
      return got;
    }
  }
}

bool ServerAges::stale(const Place& at) {
  struct stat st {};
  const auto found = read_at(fs_, at);
  if (!found && !fs_.examine_at(at, st)) return false;
  if (!ahead_) ahead_ = server_ahead(fs_, folder_);
  return older(found ? found->changed : changed_of(st), *ahead_, stale_after_);
}

}  // namespace kelp
