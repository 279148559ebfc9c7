#include "safefiles/server_lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "safefiles/file_replace.hpp"
#include "safefiles/folder_locks.hpp"
#include "test_tempdir.hpp"

namespace kelp {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing::FaultyFiles;

const std::string kHeld = "f/" + std::string(kServerLockName);

// Sets the change time of `path` `ago` back (ahead where negative).
void age(const std::string& path, std::chrono::seconds ago) {
  const auto when = std::chrono::system_clock::now() - ago;
  const timespec times[2] = {{0, UTIME_OMIT}, {std::chrono::system_clock::to_time_t(when), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

std::chrono::system_clock::time_point changed(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
}

TEST(ServerLock, TheMountsWhoseRecordLocksStayOnThisMachineAreFuseOnesOverANetwork) {
  // A line of the mount table a row, the folder's device numbers in it, as
  // the file layer shows it: a FUSE mount (with or without a subtype, with
  // optional fields before the dash) counts; a local block device's FUSE
  // mount, a local, NFS or SMB file system, another device's FUSE mount,
  // and a line cut short do not.
  const testing::TempDir dir;
  struct stat st {};
  ASSERT_EQ(::stat(dir.path().c_str(), &st), 0);
  const std::string device = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  const struct {
    std::string line;
    bool stays;
  } rows[] = {
      {"46 28 " + device + " / /mnt/srv rw,nosuid,nodev,relatime - fuse.sshfs me@server:/srv rw,user_id=0", true},
      {"46 28 " + device + " / /mnt/srv rw,relatime shared:7 master:2 - fuse remote:/srv rw", true},
      {"46 28 " + device + " / /mnt/cloud rw,relatime - fuse.rclone drive: rw", true},
      {"46 28 " + device + " / /mnt/stick rw,relatime - fuseblk /dev/sdb1 rw,user_id=0", false},
      {"46 28 " + device + " / / rw,relatime - ext4 /dev/sda1 rw", false},
      {"46 28 " + device + " / /mnt/nfs rw,relatime - nfs4 server:/export rw,vers=4.2", false},
      {"46 28 " + device + " / /mnt/smb rw,relatime - cifs //server/share rw", false},
      {"46 28 0:9999 / /mnt/other rw,relatime - fuse.sshfs me@server:/srv rw", false},
      {"46 28 " + device + " / /mnt/srv - fuse.sshfs", false},
  };
  for (const auto& row : rows) {
    FaultyFiles files;
    files.mounts = "22 1 0:21 / /proc rw - proc proc rw\n" + row.line + "\n";
    EXPECT_EQ(locks_stay_here(files, *testing::folder_at(files, dir.path().string())), row.stays) << row.line;
  }
  FileSystem local;
  EXPECT_FALSE(locks_stay_here(local, *testing::folder_at(local, dir.path().string())));
}

class ServerLocks : public testing::InTempDir {};

// A file system whose server's clock runs `ahead` of this machine's (each
// file made is stamped by it); where another session makes its own server
// lock in "f" in place of a leftover just before this one moves it aside
// (and a third session's takes the name once that one is aside);
// where the first so many exclusive creates of a server lock are refused
// with nothing at its name (a lock another session let go meanwhile); where
// server locks may not be read by this user; and where a server lock is
// held open by another client of an SMB server, which refuses to move it.
struct SkewedServer : FaultyFiles {
  std::chrono::seconds ahead{0};
  bool rival_before_removal = false;
  bool rival_came = false;
  bool third_after_move = false;
  bool third_came = false;
  int refused_creates = 0;
  bool unreadable_held = false;
  bool held_open = false;
  Fd create_exclusive(const Place& at, unsigned mode) override {
    if (at.leaf == kServerLockName && refused_creates > 0 && refused_creates--) return errno = EPERM, Fd();
    Fd fd = FaultyFiles::create_exclusive(at, mode);
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + ahead);
    const timespec times[2] = {{now, 0}, {now, 0}};
    if (fd) {
      EXPECT_EQ(::futimens(fd.get(), times), 0);
      if (at.leaf == kServerLockName) unreadable_held = false;  // this session's own
    }
    return fd;
  }
  Fd open_existing(const Place& at, int flags) override {
    if (unreadable_held && at.leaf == kServerLockName) return errno = EACCES, Fd();
    return FaultyFiles::open_existing(at, flags);
  }
  bool rename_at(const Place& from, const Place& to) override {
    if (from.leaf == kServerLockName && held_open) return errno = EBUSY, false;
    if (from.leaf == kServerLockName && std::exchange(rival_before_removal, false)) {
      rival_came = true;
      fs::remove(kHeld);
      testing::write_file(kHeld, "lap 77 aa\n");
    }
    if (!FaultyFiles::rename_at(from, to)) return false;
    if (from.leaf == kServerLockName && std::exchange(third_after_move, false)) {
      third_came = true, testing::write_file(kHeld, "cafe 88 bb\n");
    }
    return true;
  }
};

TEST_F(ServerLocks, EverySaveHoldsAFileBesideTheLockFileThatReachesTheServer) {
  // On a local disk as through a mount, the folder's lock holds its server
  // lock too, which says this host, process and machine and goes with the
  // lock. One another session holds is waited for (said) until the
  // deadline: another machine's that its server stamped less than the age
  // ago (by the server's clock, however far this machine's is from it),
  // one changed ahead of the server's clock, one whose create is refused
  // for another reason than a name taken (a network file system's answer
  // to a create another machine won), a live process's of this machine
  // (another user's too, which this user may not signal), one of this host
  // whose machine is another (another boot, another PID namespace, or none
  // said), one another session made in place of a leftover just before this
  // save moved it aside (put back, or left aside where a third's took the
  // name, never removed), one this user may not read that is younger than
  // the age, and a leftover that another client of an SMB server holds
  // open. A leftover is removed, and whose it was and why given: another
  // machine's older than its age, one that says nothing readable, one this
  // user may not read older than its age, and at once one of this
  // machine's whose process is gone. A create refused with nothing at the
  // name is tried again, and had where the name was held a moment; one
  // that stays refused, or cannot come of a name held, leaves the folder
  // locked by its record lock alone, with why; so does something else than
  // a plain file at its name, at once. One taken from the save (removed) no
  // longer guards the folder.
  char host[256] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  const std::string here = std::string(host) + " " + std::to_string(::getpid()) + " ";
  std::string machine;  // as this process's own server lock names it
  {
    fs::create_directory("probe");
    const auto probe = testing::lock_of("probe");
    ASSERT_TRUE(probe);
    std::istringstream said(testing::slurp("probe/" + std::string(kServerLockName)));
    std::string word;
    for (int k = 0; k < 4 && said >> word; ++k) machine = word;
  }
  const auto slash = machine.find('/');
  ASSERT_NE(slash, std::string::npos) << machine;
  const pid_t ended = ::fork();  // a process of this machine's that is gone
  if (ended == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  // A live process of another user's, which this one may not signal: the
  // system's first where this is an ordinary user; as root, one of its own
  // that becomes another user and waits.
  pid_t others = 1;
  if (::geteuid() == 0) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    others = ::fork();
    if (others == 0) {
      if (::setresgid(65533, 65533, 65533) != 0 || ::setresuid(65533, 65533, 65533) != 0) ::_exit(1);
      ::close(ready[1]);
      ::pause();
      ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 0);
    ::close(ready[0]);
  }
  const auto on_this_host = [&](pid_t pid, const std::string& its_machine) {
    return std::string(host) + " " + std::to_string(pid) + " 5e1f " + its_machine + "\n";
  };
  const std::string left_here = on_this_host(ended, machine);
  using Plant = std::function<void()>;
  const std::string desk = "desk 4242 9f3c\n";
  enum Removed { kKept, kEnded, kUnrenewed };
  struct Row {
    const char* what;
    std::optional<std::chrono::seconds> there;  // one there, changed so long ago by the server's clock
    std::string says = "desk 4242 9f3c\n";
    LockFailure failure = LockFailure::kNone;
    Removed removed = kKept;
    std::string whose = {};  // the removed one's "host process"
    int held_error = 0;
    bool waits = false;
    std::chrono::seconds ahead{0};  // the server's clock ahead of this machine's
    Plant plant = {};               // something else at its name
    unsigned type = 0;
    int late_closes = 0;  // its removals refused so often, as a server that has not heard of its close
    std::function<void(SkewedServer&)> server = {};
    Refusal why = Refusal::kNone;
  };
  const auto rival = [](SkewedServer& f) { f.rival_before_removal = true; };
  const auto unreadable = [](SkewedServer& f) { f.unreadable_held = true; };
  const Row rows[] = {
      {"none there", {}},
      {"none there, its removal refused until the server hears of its close", {}, "", LockFailure::kNone, kKept, {},
       0, false, 0s, {}, 0, 3},
      {"none there, its create refused once with nothing at its name (a lock let go meanwhile)", {}, "",
       LockFailure::kNone, kKept, {}, 0, false, 0s, {}, 0, 0, [](SkewedServer& f) { f.refused_creates = 1; }},
      {"another's, new", 0s, desk, LockFailure::kStillHeld, kKept, {}, 0, true},
      {"another's, changed ahead of the server's clock", -3600s, desk, LockFailure::kStillHeld, kKept, {}, 0, true},
      {"another's, just younger than its age", 15s, desk, LockFailure::kStillHeld, kKept, {}, 0, true},
      {"another's, younger than its age by a server an hour behind", 15s, desk, LockFailure::kStillHeld, kKept, {}, 0,
       true, -3600s},
      {"another's, its create refused otherwise (a server's failure)", 0s, desk, LockFailure::kStillHeld, kKept, {},
       EPERM, true},
      {"this machine's, its process running", 0s, here + "5e1f " + machine + "\n", LockFailure::kStillHeld, kKept,
       {}, 0, true},
      {"this machine's, its process running as another user", 0s, on_this_host(others, machine),
       LockFailure::kStillHeld, kKept, {}, 0, true},
      {"this host's, its process gone, saying no machine", 0s,
       std::string(host) + " " + std::to_string(ended) + " 5e1f\n", LockFailure::kStillHeld, kKept, {}, 0, true},
      {"this host's, its process gone, on another boot", 0s,
       on_this_host(ended, "00000000-0000-4000-8000-000000000000" + machine.substr(slash)), LockFailure::kStillHeld,
       kKept, {}, 0, true},
      {"this host's, its process gone, in another PID namespace", 0s,
       on_this_host(ended, machine.substr(0, slash + 1) + "pid:[1]"), LockFailure::kStillHeld, kKept, {}, 0, true},
      {"a leftover, another session's in its place as it is moved aside", 3600s, desk, LockFailure::kStillHeld,
       kKept, {}, 0, true, 0s, {}, 0, 0, rival},
      {"a leftover, another session's in its place as it is moved aside, a third's then", 3600s, desk,
       LockFailure::kStillHeld, kKept, {}, 0, true, 0s, {}, 0, 0,
       [](SkewedServer& f) { f.rival_before_removal = f.third_after_move = true; }},
      {"another's this user may not read, new", 0s, desk, LockFailure::kStillHeld, kKept, {}, 0, true, 0s, {}, 0, 0,
       unreadable},
      {"a leftover another client holds open", 3600s, desk, LockFailure::kStillHeld, kKept, {}, 0, true, 0s, {}, 0,
       0, [](SkewedServer& f) { f.held_open = true; }},
      {"left by a session that ended", 3600s, desk, LockFailure::kNone, kUnrenewed, "desk 4242"},
      {"left, older than its age by a server an hour ahead", 60s, desk, LockFailure::kNone, kUnrenewed, "desk 4242",
       0, false, 3600s},
      {"left, saying nothing readable", 60s, "\x01garbage", LockFailure::kNone, kUnrenewed, " "},
      {"left, this user may not read it", 60s, desk, LockFailure::kNone, kUnrenewed, " ", 0, false, 0s, {}, 0, 0,
       unreadable},
      {"left on this machine by a process that ended, new", 0s, left_here, LockFailure::kNone, kEnded,
       std::string(host) + " " + std::to_string(ended)},
      {"its exclusive create not supported", {}, "", LockFailure::kServerLockRefused, kKept, {}, EOPNOTSUPP, false,
       0s, {}, 0, 0, {}, Refusal::kFailed},
      {"no room for it", {}, "", LockFailure::kServerLockRefused, kKept, {}, ENOSPC, false, 0s, {}, 0, 0, {},
       Refusal::kNoRoom},
      {"its create refused with nothing at its name, each time", {}, "", LockFailure::kServerLockRefused, kKept, {},
       EPERM, false, 0s, {}, 0, 0, {}, Refusal::kFailed},
      {"a directory at its name", {}, "", LockFailure::kServerLockNotPlainFile, kKept, {}, 0, false, 0s,
       [] { fs::create_directory(kHeld); }, S_IFDIR},
      {"a FIFO at its name", {}, "", LockFailure::kServerLockNotPlainFile, kKept, {}, 0, false, 0s,
       [] { ASSERT_EQ(::mkfifo(kHeld.c_str(), 0600), 0); }, S_IFIFO},
      {"a link at its name", {}, "", LockFailure::kServerLockNotPlainFile, kKept, {}, 0, false, 0s,
       [] { fs::create_symlink("elsewhere", kHeld); }, S_IFLNK},
  };
  // A umask that would keep others from reading it.
  const mode_t umask_before = ::umask(077);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all("f");
    fs::create_directory("f");
    if (row.there) {
      testing::write_file(kHeld, row.says);
      age(kHeld, *row.there - row.ahead);
    }
    if (row.plant) row.plant();
    SkewedServer files;
    files.held_error = row.held_error;
    files.ahead = row.ahead;
    if (row.server) row.server(files);
    if (row.late_closes > 0) files.smb = true, files.late_closes = row.late_closes, files.link_error = EPERM;
    LockBudget budget{std::chrono::steady_clock::now() + 100ms, 5};
    int waits = 0;
    bool rival_came = false;
    bool third_came = false;
    {
      const Locked got = files.lock(files, testing::folder_at(files, "f"), budget, {}, [&] { ++waits; });
      EXPECT_EQ(got.fault.failure, row.failure);
      EXPECT_EQ(got.fault.type, row.type);
      EXPECT_EQ(got.fault.why, row.why);
      // Only another session's lock costs the record lock.
      EXPECT_EQ(got.lock.has_value(), row.failure != LockFailure::kStillHeld);
      EXPECT_EQ(got.lock && got.lock->whole(), row.failure == LockFailure::kNone);
      EXPECT_EQ(waits > 0, row.waits);
      EXPECT_EQ(got.removed.has_value(), row.removed != kKept);
      if (got.removed) {
        EXPECT_EQ(got.removed->holder.host + " " + got.removed->holder.process, row.whose);
        EXPECT_EQ(got.removed->process_ended, row.removed == kEnded);
      }
      if (got.lock && got.lock->whole()) {
        EXPECT_EQ(testing::slurp(kHeld).substr(0, here.size()), here);
        EXPECT_EQ(fs::status(kHeld).permissions(), fs::perms(0644));  // readable by whoever meets it
        EXPECT_TRUE(got.lock->guards());
      }
      // The server's clock was read from a file that is gone, and a
      // leftover moved aside is gone too; another session's lock that
      // cannot be put back is left aside.
      std::set<std::string> left = testing::entries_of("f");
      const auto aside = std::ranges::find_if(left, [](auto& name) { return is_temporary_of(name, kServerLockName); });
      EXPECT_EQ(aside == left.end() ? "" : testing::slurp("f/" + *aside), files.third_came ? "lap 77 aa\n" : "");
      if (aside != left.end()) left.erase(aside);
      const bool held = (got.lock && got.lock->whole()) || (row.there && row.removed == kKept) || row.plant;
      EXPECT_EQ(left, held ? std::set<std::string>{std::string(kServerLockName)} : std::set<std::string>{});
      rival_came = files.rival_came;
      third_came = files.third_came;
    }
    // Another's stays as it was; this save's goes with its lock.
    const bool another = row.there && row.failure == LockFailure::kStillHeld;
    EXPECT_EQ(fs::exists(fs::symlink_status(kHeld)), another || row.plant);
    if (another) {
      EXPECT_EQ(testing::slurp(kHeld), third_came ? "cafe 88 bb\n" : rival_came ? "lap 77 aa\n" : row.says);
    }
  }
  ::umask(umask_before);
  if (others != 1) {
    ::kill(others, SIGKILL);
    ::waitpid(others, nullptr, 0);
  }
}

TEST_F(ServerLocks, AServerLockIsRenewedWhileHeldAndNoLongerGuardsOnceTaken) {
  // Renewed at its interval (a short one here) while the lock lives, from a
  // thread that takes none of the signals a commit holds back: the server
  // stamps it anew. Where record locks stay on one machine it is not held
  // open between renewals (an SMB server refuses to remove a file that is
  // open, and another session must be able to take a stopped one's lock
  // over). Removed by another session under the save, it no longer guards
  // the folder (taken over), no renewal writes over the other session's
  // file (as long as its own), and the save's end leaves that file alone.
  for (const bool mount : {false, true}) {
    SCOPED_TRACE(mount ? "an SMB share through a FUSE client" : "a local disk");
    fs::remove_all("f");
    fs::create_directory("f");
    FaultyFiles files;
    if (mount) files.mounts = testing::mount_line("f", "fuse.smbnetfs");
    LockBudget budget{std::chrono::steady_clock::now() + 1s, 5};
    budget.server.renew_every = 10ms;
    Locked got = files.lock(files, testing::folder_at(files, "f"), budget, {}, {});
    ASSERT_TRUE(got.lock);
    EXPECT_EQ(FaultyFiles::open_here({testing::folder_at(files, "f"), std::string(kServerLockName)}), !mount);
    int others = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
      if (task.path().filename() == std::to_string(::gettid())) continue;
      ++others;
      std::istringstream status(testing::slurp(task.path() / "status"));
      std::string blocked;
      for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigBlk:")) blocked = line.substr(7);
      }
      const unsigned long long mask = std::stoull(blocked, nullptr, 16);
      for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP}) {
        EXPECT_NE(mask & (1ULL << (sig - 1)), 0u) << "signal " << sig << " reaches " << task.path();
      }
    }
    EXPECT_EQ(others, 1);
    age(kHeld, 3600s);
    for (int k = 0; k < 500 && std::chrono::system_clock::now() - changed(kHeld) > 60s; ++k) {
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_LT(std::chrono::system_clock::now() - changed(kHeld), 60s) << "not renewed";
    EXPECT_TRUE(got.lock->guards());
    const std::string other = std::string(testing::slurp(kHeld).size() - 1, 'r') + "\n";
    fs::remove(kHeld);
    testing::write_file(kHeld, other);
    EXPECT_FALSE(got.lock->guards());
    EXPECT_EQ(got.lock->lost(), Refusal::kOvertaken);
    std::this_thread::sleep_for(50ms);  // renewals due meanwhile
    got.lock.reset();
    EXPECT_EQ(testing::slurp(kHeld), other);
  }
}

TEST_F(ServerLocks, OnSuchAMountATemporaryIsALeftoverByItsAgeAlone) {
  // A temporary of a name the editors write: where record locks stay on
  // this machine, one older than a server lock's age goes, held in use or
  // not, and a newer one stays, held or not, unless the save holds the
  // folder's whole lock (its server lock too), which no session writing one
  // still holds: then every one goes, however young, but one of GUSTRDAT,
  // which sessions write without the lock; elsewhere one held in use stays
  // and one not held goes, whatever its age. One of the lock file, or a
  // server lock moved aside, goes by its age alone wherever it is.
  const struct {
    const char* name;
    std::chrono::seconds ago;
    bool held;
    bool goes_there;  // on such a mount
    bool goes_here;   // elsewhere
    bool kept_whole = false;  // on such a mount, the folder's whole lock held
  } rows[] = {
      {"RONDDAT.kelpab12cd", 3600s, false, true, true},
      {"RONDBAK.kelpzz99zz", 3600s, true, true, false},
      {"LASTBAK.kelp000000", 0s, false, false, true},
      {"LOWDAT.kelp123abc", 0s, true, false, false},
      {"GUSTRDAT.kelpab12cd", 0s, true, false, false, true},
      {".kelp-save.lock.kelpab12cd", 3600s, false, true, true},
      {".kelp-save.held.kelpab12cd", 0s, false, false, false, true},
  };
  std::map<std::string, Writer> names = {{"GUSTRDAT", Writer::kAnySession}, {std::string(kLockFileName), Writer::kLock},
                                         {std::string(kServerLockName), Writer::kLock}};
  for (const char* name : {"RONDDAT", "RONDBAK", "LASTBAK", "LOWDAT"}) names[name] = Writer::kLockHolder;
  enum Where { kThere, kThereWhole, kHere };
  for (const Where where : {kThere, kThereWhole, kHere}) {
    SCOPED_TRACE(where == kHere ? "a local file system" : where == kThere ? "such a mount" : "such a mount, held whole");
    fs::remove_all("f");
    fs::create_directory("f");
    std::vector<std::unique_ptr<testing::HeldInUse>> held;
    for (const auto& row : rows) {
      testing::write_file("f/" + std::string(row.name), "x");
      age("f/" + std::string(row.name), row.ago);
      if (row.held) held.push_back(std::make_unique<testing::HeldInUse>("f/" + std::string(row.name)));
    }
    FaultyFiles files;
    if (where != kHere) files.mounts = testing::mount_line("f");
    remove_stale_temporaries(files, testing::folder_at(files, "f"), names, where == kThereWhole);
    for (const auto& row : rows) {
      const bool goes = where == kThereWhole ? !row.kept_whole : where == kThere ? row.goes_there : row.goes_here;
      EXPECT_EQ(!fs::exists("f/" + std::string(row.name)), goes) << row.name;
    }
  }
}

}  // namespace
}  // namespace kelp
