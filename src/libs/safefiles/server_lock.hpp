#pragma once
// The save lock that reaches every session, however it reaches the folder.
//
// A FUSE file system reached over a network (sshfs and its kin) keeps the
// record locks taken through it on the machine that takes them: a record
// lock of the lock file taken through one machine's mount is granted again
// through another's, and one taken on the server's own disk is never seen
// through a mount. So every save, after the record lock of the folder's
// lock file, also holds a second file beside it, kServerLockName, made with
// an exclusive create (O_CREAT | O_EXCL, which a server carries out as one
// step): a session on the server's disk and any number through mounts meet
// in it.
//  - a save that finds one there waits for it as for a held lock;
//  - it holds the host, process and machine that made it ("<host> <pid>
//    <token> <machine>"), is written again by its save every
//    ServerLockTimes::renew_every while the save holds it (so that the
//    server stamps it anew) and goes when the save lets go of its locks;
//  - one made on this machine by a process that is no longer running was
//    left by a session that ended; so was one the server has not stamped
//    for ServerLockTimes::stale_after (a session on another machine, or one
//    stopped past that age; one this user may not read is judged by that
//    age alone): it is removed while its name still holds the very file
//    judged, never another session's made there meanwhile, and whose it
//    was and why is said; one that cannot be removed while another client
//    holds it open is waited for;
//  - something else than a plain file at its name, or an exclusive create
//    that stays refused with nothing at its name, leaves the folder without
//    it, said, rather than waited for as a session that does not exist; a
//    refusal after which the name is free again (a network file system's
//    answer to a name another session held a moment) is tried again;
//  - where record locks stay on one machine (and an SMB server refuses to
//    remove a file that is open) it is not held open between renewals;
//  - on a mount whose record locks stay on one machine, a temporary is taken
//    for a killed session's leftover by that same age alone (a record lock
//    only answers for this machine); elsewhere by its record lock.
// Ages are read on the server's clock: the change time of a file, read
// through an open descriptor (a mount's attribute cache may show an old
// one for long), against the change time of a file just made there.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "safefiles/file_system.hpp"

namespace kelp {

// The file beside the lock file that every save holds.
inline constexpr std::string_view kServerLockName = ".kelp-save.held";

// Whether the folder on the device `dev` lies on a mount whose record locks
// stay on this machine: a FUSE mount other than a local block device's, as
// the mount table `mount_info` (/proc/self/mountinfo's lines) names its
// type ("fuse", "fuse.sshfs", ...; not "fuseblk"), matched by its device
// numbers.
bool locks_stay_here(std::string_view mount_info, std::uint64_t dev);
// The same for `folder`, by the file layer's mount table.
bool locks_stay_here(FileSystem& fs, const Folder& folder);

// How long a save goes between two renewals of its server lock, and how
// old one must be to be taken for a leftover: far beyond the longest a live
// save leaves it unrenewed (its renewal, a mount's cache of one second, the
// server's stamps in whole seconds).
struct ServerLockTimes {
  std::chrono::steady_clock::duration renew_every = std::chrono::seconds(5);
  std::chrono::system_clock::duration stale_after = std::chrono::seconds(20);
};

// Whose a server lock is, as it says: its host and process; both "" when
// it says neither in a form that can be read.
struct LockHolder {
  std::string host;
  std::string process;
};

// A server lock a session left, removed: whose it was, and why it was
// taken for a leftover.
struct RemovedLeftover {
  LockHolder holder;
  // Made on this machine by a process that is no longer running; else not
  // renewed for ServerLockTimes::stale_after by the server's clock.
  bool process_ended = false;
};

// The server lock of one folder, held while the object lives: renewed from
// a thread of its own (which takes no signal), and removed at its end while
// its name still holds this save's file. Where `keep_open` is false the
// file is closed once made and opened for each renewal only, with the
// system's own calls (the thread works beside the session's file layer).
// `fs` must outlive it.
class ServerLock {
 public:
  ServerLock(FileSystem& fs, Place at, Fd fd, std::string says, std::chrono::steady_clock::duration renew_every,
             bool keep_open = true);
  ~ServerLock();
  ServerLock(const ServerLock&) = delete;
  ServerLock& operator=(const ServerLock&) = delete;

  // Whether its name still holds this save's file (not removed, nor
  // replaced by another's).
  bool guards() const { return lost() == Refusal::kNone; }
  // Why it no longer does: Refusal::kOvertaken where its name holds
  // another's file or none, Refusal::kConnectionLost where it cannot be
  // looked at; Refusal::kNone while it does.
  Refusal lost() const;

 private:
  void renew();

  FileSystem& fs_;
  Place at_;
  Fd fd_;  // none between renewals where not kept open
  std::string says_;
  std::chrono::steady_clock::duration every_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool ending_ = false;
  std::thread renewer_;
};

// What an attempt at a folder's server lock came to.
struct ServerLockTry {
  enum class Failure {
    kNone,
    kStillHeld,  // another session's was there until the deadline
    kRefused,    // it cannot be made (why): its file system refuses an exclusive create, no room, ...
    kStuck,      // one a session left cannot be removed (why)
    kNotPlainFile,  // its name holds something else than a plain file (type)
  };
  std::shared_ptr<ServerLock> lock;
  Failure failure = Failure::kNone;
  Refusal why = Refusal::kNone;
  unsigned type = 0;                       // kNotPlainFile: the file type bits (S_IFMT) of what is there
  std::optional<RemovedLeftover> removed;  // the leftover removed on the way
};

// Takes the server lock of `folder`: made when none is there; one that is
// there is waited for, saying so (on_wait) and trying again at short
// intervals until `deadline`, and removed at once when this machine's
// process that made it is gone, else once it is older than
// times.stale_after; a leftover another client holds open is waited for
// too.
ServerLockTry take_server_lock(FileSystem& fs, const FolderRef& folder, const ServerLockTimes& times,
                               std::chrono::steady_clock::time_point deadline, const std::function<void()>& on_wait);

// Whether an exclusive create refused with `create_error` while nothing is
// at its name may pass: a network file system answers so a name another
// session held a moment, or refuses a create a moment in a crowd (smbnetfs:
// "does not exist" for a folder that is there), and the create is tried
// again within the save's wait, at most three times in a row. A refusal
// that cannot come of that (no room, a read-only file system, a create not
// supported, a name too long) does not.
bool create_refusal_may_pass(int create_error);

// The ages of files in one folder on the server's clock, for taking
// leftovers by their age: the server's clock is read once, at the first
// question.
class ServerAges {
 public:
  ServerAges(FileSystem& fs, FolderRef folder, std::chrono::system_clock::duration stale_after)
      : fs_(fs), folder_(std::move(folder)), stale_after_(stale_after) {}
  // Whether the regular file at `at` (in the folder) was last changed more
  // than stale_after ago. A file that cannot be examined, or whose change
  // is ahead of the server's clock, is not.
  bool stale(const Place& at);

 private:
  FileSystem& fs_;
  FolderRef folder_;
  std::chrono::system_clock::duration stale_after_;
  std::optional<std::chrono::system_clock::duration> ahead_;  // the server's clock less this machine's
};

}  // namespace kelp
