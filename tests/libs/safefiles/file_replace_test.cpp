#include "safefiles/file_replace.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "safefiles/server_lock.hpp"
#include "test_session.hpp"
#include "test_tempdir.hpp"

namespace kelp {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ScriptedSession;

class FileReplace : public testing::InTempDir {
 protected:
  static std::set<std::string> entries(const std::string& dir = ".") { return testing::entries_of(dir); }
  ScriptedSession t;
};

TEST_F(FileReplace, ThroughSymbolicLinksTheLinksStayAndTheirFileGetsTheData) {
  // RONDDAT -> store/hop -> real (each relative to its own directory).
  fs::create_directory("store");
  write("store/real", "old");
  fs::create_symlink("real", "store/hop");
  fs::create_symlink("store/hop", "RONDDAT");
  ASSERT_TRUE(replace_file(t.s.files(), "RONDDAT", "new"));
  EXPECT_TRUE(fs::is_symlink("RONDDAT"));
  EXPECT_TRUE(fs::is_symlink("store/hop"));
  EXPECT_EQ(read("store/real"), "new");
  EXPECT_EQ(entries("store"), (std::set<std::string>{"hop", "real"}));  // no temporary left
  EXPECT_EQ(entries(), (std::set<std::string>{"RONDDAT", "store"}));
}

// Before the first temporary is created, something is put under its name;
// or, with no plant, another session's clean-up removes it as soon as it is
// made, before it is held.
struct Squatter : FileSystem {
  std::function<void(const std::string&)> plant;
  std::string squatted;
  int taken_error = 0;  // a name found taken is said so (a network mount's failure)
  NewFile create_new(const Place& at, const Protection* like) override {
    if (squatted.empty() && plant) plant(squatted = at.path());
    return FileSystem::create_new(at, like);
  }
  Fd create_exclusive(const Place& at, unsigned mode) override {
    Fd fd = FileSystem::create_exclusive(at, mode);
    if (!fd && errno == EEXIST && taken_error != 0) errno = taken_error;
    if (squatted.empty() && !plant && fd) ::unlink((squatted = at.path()).c_str());
    return fd;
  }
};

TEST_F(FileReplace, ATemporaryNameThatIsTakenIsNeitherFollowedNorTouched) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
    std::function<bool(const std::string&)> intact;
    int taken_error = 0;
  };
  const Case cases[] = {
      {"a link to another file", [](const std::string& p) { fs::create_symlink("victim", p); },
       [](const std::string& p) { return fs::is_symlink(p); }},
      {"a link to nowhere", [](const std::string& p) { fs::create_symlink("nowhere", p); },
       [](const std::string&) { return !fs::exists("nowhere"); }},
      {"the user's own file", [](const std::string& p) { testing::write_file(p, "mine"); },
       [](const std::string& p) { return testing::slurp(p) == "mine"; }},
      {"the user's own file, its create failing otherwise (a network mount)",
       [](const std::string& p) { testing::write_file(p, "mine"); },
       [](const std::string& p) { return testing::slurp(p) == "mine"; }, EPERM},
      {"an empty directory", [](const std::string& p) { fs::create_directory(p); },
       [](const std::string& p) { return fs::is_empty(p); }},
      {"removed by a clean-up at its birth", {}, [](const std::string& p) { return !fs::exists(p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : entries()) fs::remove_all(name);
    write("victim", "someone else's");
    write("RONDDAT", "old");
    auto squatter = std::make_shared<Squatter>();
    squatter->plant = c.plant;
    squatter->taken_error = c.taken_error;
    t.s.set_files(squatter);
    ASSERT_TRUE(replace_file(t.s.files(), "RONDDAT", "new"));
    EXPECT_EQ(read("RONDDAT"), "new");
    EXPECT_EQ(read("victim"), "someone else's");
    EXPECT_TRUE(c.intact(squatter->squatted));
    std::set<std::string> left = {"RONDDAT", "victim", squatter->squatted};
    if (!c.plant) left.erase(squatter->squatted);
    EXPECT_EQ(entries(), left);
  }
}

TEST_F(FileReplace, ANameIsResolvedThroughEveryLinkOnItsWay) {
  // Links anywhere in the name, each relative to its own folder, ".." taken
  // after the link before it, a name not yet made; at most 40 links. A
  // folder on the way that cannot be opened for want of descriptors is
  // said as that. In a team's folder (set-group-id, no sticky bit) or one
  // another user owns, another user's link leads only to what it owns; this
  // user's own link leads anywhere.
  for (const char* folder : {"store/deep", "store/their_deep", "their_own", "team"}) fs::create_directories(folder);
  fs::permissions("team", fs::perms(02770));
  fs::create_symlink("/etc/passwd", "team/mine");
  const bool root = ::geteuid() == 0;
  const auto nobodys = [&](const char* name) { EXPECT_TRUE(!root || ::lchown(name, 65534, 65534) == 0) << name; };
  write("store/theirs", "nobody's");
  for (const auto& [to, name] : {std::pair{"../store/real", "team/planted"}, {"../store/theirs", "team/theirs"},
                                 {"../store/their_deep", "team/way"}, {"../store/real", "their_own/planted"}}) {
    fs::create_symlink(to, name);
    nobodys(name);
  }
  for (const char* name : {"store/theirs", "store/their_deep", "their_own"}) nobodys(name);
  write("store/real", "data");
  fs::create_symlink("real", "store/hop");
  fs::create_symlink("store/deep", "via");
  // "l" + std::to_string(k) would trip a false -Wrestrict of g++ 12 at -O3.
  const auto link = [](int k) { return std::string("l").append(std::to_string(k)); };
  for (int k = 1; k < 41; ++k) fs::create_symlink(link(k + 1), link(k));
  fs::create_symlink("store/real", "l41");
  const std::string here = fs::current_path().string();
  fs::create_symlink(here + "/store/hop", "absolute");
  const struct {
    const char* name;
    std::optional<std::string> target;
    Refusal refused = Refusal::kNone;
    bool few_files = false;
    bool needs_root = false;  // nobody's links
  } cases[] = {
      {"RONDDAT", "RONDDAT"},
      {"store/hop", "store/real"},
      {"via/RONDDAT", "store/deep/RONDDAT"},
      {"via/../hop", "store/real"},
      {"via/none/RONDDAT", std::nullopt, Refusal::kNoFolder},
      {"store/real/RONDDAT", std::nullopt, Refusal::kNoFolder},  // a file where a folder should be
      {"absolute", here + "/store/real"},
      {"l2", "store/real"},                             // 40 links
      {"l1", std::nullopt, Refusal::kUnreachable},  // 41
      {"store/hop", std::nullopt, Refusal::kTooManyFiles, true},
      {"team/mine", "/etc/passwd"},
      {"team/planted", std::nullopt, Refusal::kForeignLink, false, true},
      {"team/theirs", "store/theirs", Refusal::kNone, false, true},
      {"team/way/RONDDAT", "store/their_deep/RONDDAT", Refusal::kNone, false, true},
      {"their_own/planted", std::nullopt, Refusal::kForeignLink, false, true},
  };
  FileSystem files;
  rlimit most{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &most), 0);
  rlimit few = most;  // no descriptor left for the walk but the working folder's
  few.rlim_cur = static_cast<rlim_t>(Fd(::open(".", O_PATH)).get()) + 1;
  int skipped = 0;
  for (const auto& c : cases) {
    if (c.needs_root && !root && ++skipped) continue;
    if (c.few_files) ::setrlimit(RLIMIT_NOFILE, &few);
    const Resolution r = files.resolve(c.name);
    ::setrlimit(RLIMIT_NOFILE, &most);
    EXPECT_EQ(r ? std::optional(r.at().path()) : std::nullopt, c.target) << c.name;
    EXPECT_EQ(r.refused(), c.refused) << c.name;
    EXPECT_EQ(r.name(), c.name);
  }
  if (skipped > 0) GTEST_SKIP() << "needs root: another user's links are planted: " << skipped << " rows";
}

// The lock file of "f": a thief removes it as soon as it is linked to its
// name; an intruder, another session (as nobody, where root), locks the
// folder as soon as this save has made and locked its lock file at its name
// (or, where links work, its temporary), expecting the failure it names;
// where root, the file is given to the folder's owner when the intruder is
// refused it, as the birth it came in would do; a rival save makes it at
// its name just before this one does, or that birth fails; it is removed
// just before so many opens, and its temporary just before the link. An
// existing one may be refused to this save at so many opens (-1: at
// every one), as to a user who may not open it, meanwhile showing another
// group and, where kept new, changed again at each. A cache may show it
// while it is gone, as a network mount's attribute cache does.
struct OddLockFiles : testing::FaultyFiles {
  int births = 0;  // of the lock file or its temporary
  bool thief = false;
  std::optional<LockFailure> intruder;
  bool rival = false;
  int at_name_error = 0;  // its birth at its name fails so
  int at_name_refusals = -1;  // so many times (-1: every time)
  int gone_at_open = 0;
  bool temp_gone = false;
  int refused = 0;
  int refusals = 0;  // opens refused so far
  std::map<std::string, int> refusals_in;  // by folder
  std::optional<unsigned> shown_group;
  bool kept_new = false;
  FolderRef folder;  // where the intruder locks
  bool intruding = false;
  bool cached = false;
  bool taken_at_link = false;  // another machine's lock file takes the name, said as EPERM
  bool rival_replaces = false;  // another session puts a lock file in place of the one there as this one makes its own
  int replaced = 0;            // lock files put in place of one there
  bool examine_at(const Place& at, struct stat& st) override {
    bool shown = FaultyFiles::examine_at(at, st);
    if (!shown && cached && at.leaf == kLockFileName) st = {}, st.st_mode = S_IFREG | 0600, shown = true;
    if (shown && at.leaf == kLockFileName && refused != 0 && shown_group) st.st_gid = *shown_group;
    return shown;
  }
  Fd create_exclusive(const Place& at, unsigned mode) override {
    births += is_lock_file(at) ? 1 : 0;
    if (at.leaf == kLockFileName && at_name_error != 0 && at_name_refusals-- != 0) return errno = at_name_error, Fd();
    if (at.leaf == kLockFileName && std::exchange(rival, false)) testing::write_file(at.path(), "");
    if (is_temporary_of(at.leaf, kLockFileName) && std::exchange(rival_replaces, false)) {
      testing::write_file(at.path() + "rival", "");
      fs::rename(at.path() + "rival", (fs::path(at.path()).parent_path() / kLockFileName).string());
    }
    Fd fd = FaultyFiles::create_exclusive(at, mode);
    if (fd && intruder && (at.leaf == kLockFileName || link_error == 0)) {
      const auto expected = std::exchange(intruder, std::nullopt);
      try_record_lock(fd, /*exclusive=*/true);
      const bool root = ::geteuid() == 0;
      if (root && (::setegid(65534) != 0 || ::seteuid(65534) != 0)) ADD_FAILURE() << "cannot become nobody";
      LockBudget soon{std::chrono::steady_clock::now() + 100ms, 0};
      intruding = true;
      const LockFailure got = FolderLocker().lock(*this, folder, soon, {}, {}).fault.failure;
      intruding = false;
      if (root && (::seteuid(0) != 0 || ::setegid(0) != 0)) ADD_FAILURE() << "cannot become root again";
      EXPECT_EQ(got, expected);
    }
    return fd;
  }
  Fd open_existing(const Place& at, int flags) override {
    if (is_lock_file(at) && gone_at_open > 0 && gone_at_open--) ::unlinkat(at.folder->fd(), at.leaf.c_str(), 0);
    if (at.leaf == kLockFileName && refused != 0) {
      refused -= refused > 0 ? 1 : 0;
      ++refusals;
      ++refusals_in[at.folder->name()];
      if (kept_new) {
        EXPECT_EQ(::utimensat(at.folder->fd(), at.leaf.c_str(), nullptr, 0), 0);
      }
      return errno = EACCES, Fd();
    }
    Fd fd = FaultyFiles::open_existing(at, flags);
    if (!fd && errno == EACCES && intruding && ::seteuid(0) == 0) {
      struct stat dir {};
      EXPECT_EQ(::fstat(at.folder->fd(), &dir), 0);
      EXPECT_EQ(::fchownat(at.folder->fd(), at.leaf.c_str(), dir.st_uid, static_cast<gid_t>(-1), 0), 0);
      EXPECT_EQ(::seteuid(65534), 0);
      errno = EACCES;
    }
    return fd;
  }
  bool rename_at(const Place& from, const Place& to) override {
    const bool renamed = FaultyFiles::rename_at(from, to);
    replaced += renamed && to.leaf == kLockFileName ? 1 : 0;
    return renamed;
  }
  bool link_at(const Place& from, const Place& to) override {
    if (std::exchange(temp_gone, false)) ::unlinkat(from.folder->fd(), from.leaf.c_str(), 0);
    if (std::exchange(taken_at_link, false)) return testing::write_file(to.path(), ""), errno = EPERM, false;
    const bool linked = FaultyFiles::link_at(from, to);
    if (linked && thief) ::unlinkat(to.folder->fd(), to.leaf.c_str(), 0);
    return linked;
  }
};

TEST_F(FileReplace, TheLockFileIsOpenToThoseWhoMayWriteInItsFolder) {
  // Born private and opened to each folder's writers (with the folder's
  // group where only the group may write) before it is linked to its name,
  // so another session arriving meanwhile is never refused; one of this
  // user's that is wider is narrowed, never widened. One with a second name
  // still locks and is left as it is. Where links fail (EPERM, ENOSYS,
  // EOPNOTSUPP) it is made at its name, born with its bits: another session
  // arriving then opens it and waits, also one that comes before root has
  // given it the folder's owner (it looks again); a failure of that birth
  // is the folder's reason. Where bits cannot be set (no
  // permissions kept, often no hard links either) the lock file serves
  // with the bits it shows, made or found. A group that cannot be given
  // (as root here, the folder's group is another) is given an entry of the
  // lock file's list instead. A lock file taken away at once is taken again
  // five times at most, or until the deadline; one found taken and then
  // gone, found and gone at the open, or whose temporary is gone at the
  // link is looked for again, three times at most; one shown (by a cache)
  // but gone at its open is made anew; one whose name is found taken after
  // its link or birth failed otherwise is looked for again, and one whose
  // birth is refused with nothing at its name tried again. Where two first
  // saves meet without hard links, the second locks the first one's. Only where
  // links fail is it born at its name. No temporary of it is left. One this
  // user may not open that may be in another session's birth (it lacks the
  // folder's group, or the list it is to have) is looked at again, saying
  // so, until it opens, until the deadline, or for a while from the first
  // look at most, however new it is kept; one whose change time is ahead of
  // this clock, or that is no birth, or no longer looks like one, is
  // replaced by a lock file open to the folder's writers of the day. In a
  // folder whose access list names users or groups, it gets a list of its
  // own: read and write for each of them who may write there, nothing for
  // one who may not; elsewhere it has none. One of this user's there before
  // is brought in line with the list of the day.
  const auto fat = [](OddLockFiles& o) { o.link_error = EPERM, o.fixed_mode = 0777; };
  struct Case {
    const char* what;
    unsigned folder;
    std::optional<unsigned> existing = {};  // a lock file already there
    unsigned lock = 0;                      // its bits after; 0: none is there
    LockFailure failure = LockFailure::kNone;
    std::function<void(OddLockFiles&)> odd = {};
    int births = 1;
    unsigned lock_as_root = 0;  // where root, whose folder has another group, sees other bits
    std::chrono::milliseconds wait = 10s;
    std::string list = {};       // the folder's access list
    bool default_list = false;   // also its default for new files
    std::string lock_list = {};  // the lock file's after; "": none beyond its bits
    std::string lock_list_as_root = {};
    bool waits = false;          // said to wait
    int most_refusals = 0;       // opens refused at most (0: unchecked)
    std::chrono::milliseconds birth_look = 10s;
    bool clock_behind = false;  // this session's clock an hour behind the file's
    bool replaced = false;      // the lock file there before is replaced
    // As root, whom the kernel lets open it (user, group, whether): the
    // folder's group is 65534 there.
    std::vector<std::tuple<uid_t, gid_t, bool>> opens = {};
  };
  const auto refused_group = [](int times) {
    return [times](OddLockFiles& o) { o.refused = times, o.shown_group = 12345; };
  };
  const std::string two_users = "u::rwx,u:65533:rwx,u:65532:rwx,g::r-x,m::rwx,o::---";
  const std::string for_two_users = "u::rw-,u:65532:rw-,u:65533:rw-,g::---,m::rw-,o::---";
  const std::string owner = std::to_string(::geteuid());
  // As root the folder's group is another than the lock file's.
  const std::string for_the_group = "u::rw-,g::---,g:65534:rw-,m::rw-,o::---";
  const Case cases[] = {
      {.what = "private", .folder = 0700, .lock = 0600},
      {.what = "group", .folder = 0770, .lock = 0660},
      {.what = "everyone", .folder = 0777, .lock = 0666},
      {.what = "sticky", .folder = 01777, .lock = 0666},
      {.what = "narrowed", .folder = 0700, .existing = 0666, .lock = 0600, .births = 0},
      {.what = "narrowed to the owner", .folder = 0750, .existing = 0644, .lock = 0600, .births = 0},
      {.what = "never widened", .folder = 0777, .existing = 0600, .lock = 0600, .births = 0},
      {.what = "a second name", .folder = 0700, .existing = 0666, .lock = 0666,
       .odd = [](OddLockFiles&) { fs::create_hard_link("f/" + std::string(kLockFileName), "second"); }, .births = 0},
      {.what = "no permissions, none wider", .folder = 0777, .lock = 0777, .odd = fat, .births = 2},
      {.what = "no permissions, wider", .folder = 0700, .lock = 0777, .odd = fat, .births = 2},
      {.what = "no permissions, 0755", .folder = 0700, .lock = 0755,
       .odd = [&](OddLockFiles& o) { fat(o), o.fixed_mode = 0755; }, .births = 2},
      {.what = "no permissions, 0644, hard links", .folder = 0700, .lock = 0644,
       .odd = [](OddLockFiles& o) { o.fixed_mode = 0644; }},
      {.what = "links not implemented", .folder = 0770, .lock = 0660,
       .odd = [](OddLockFiles& o) { o.link_error = ENOSYS; }, .births = 2},
      {.what = "links not supported", .folder = 0700, .lock = 0600,
       .odd = [](OddLockFiles& o) { o.link_error = EOPNOTSUPP; }, .births = 2},
      {.what = "no links on an SMB share, which removes no open file: its temporary let go first", .folder = 0700,
       .lock = 0600, .odd = [](OddLockFiles& o) { o.link_error = EPERM, o.smb = true, o.late_closes = 2; },
       .births = 2},
      {.what = "no permissions, found wider", .folder = 0700, .existing = 0666, .lock = 0666, .odd = fat, .births = 0},
      {.what = "no group given", .folder = 0770, .lock = 0660, .odd = [](OddLockFiles& o) { o.no_owners = true; },
       .lock_list_as_root = for_the_group},
      {.what = "another session arrives at its birth", .folder = 0777, .lock = 0666,
       .odd = [](OddLockFiles& o) { o.intruder = LockFailure::kNone; }, .births = 2},
      {.what = "another session arrives at its birth at its name", .folder = 0777, .lock = 0666,
       .odd = [](OddLockFiles& o) { o.link_error = EOPNOTSUPP, o.intruder = LockFailure::kStillHeld; }, .births = 2},
      {.what = "another session arrives before its owner is given", .folder = 0700, .lock = 0600,
       .odd =
           [](OddLockFiles& o) {
             o.link_error = ENOSYS, o.intruder = LockFailure::kStillHeld;
             if (::geteuid() == 0) {
               EXPECT_EQ(::chown("f", 65534, static_cast<gid_t>(-1)), 0);
             }
           },
       .births = 2},
      {.what = "links fail, and its birth at its name too", .folder = 0700, .failure = LockFailure::kCannotCreate,
       .odd = [](OddLockFiles& o) { o.link_error = EPERM, o.at_name_error = ENOSPC; }, .births = 2},
      {.what = "no links on an SMB share, its birth at its name refused twice as a folder not there", .folder = 0700,
       .lock = 0600,
       .odd = [](OddLockFiles& o) { o.link_error = EPERM, o.at_name_error = ENOENT, o.at_name_refusals = 2; },
       .births = 6},
      {.what = "taken at once, every time", .folder = 0700, .failure = LockFailure::kTakenTooOften,
       .odd = [](OddLockFiles& o) { o.thief = true; }, .births = 6},
      {.what = "taken at once, until the deadline", .folder = 0700, .failure = LockFailure::kTaken,
       .odd = [](OddLockFiles& o) { o.thief = true; }, .wait = 0ms},
      {.what = "found taken, then gone", .folder = 0700, .lock = 0600,
       .odd = [](OddLockFiles& o) { o.lock_name_taken = 1; }, .births = 2},
      {.what = "found taken and gone each time", .folder = 0700, .failure = LockFailure::kGoneEachTime,
       .odd = [](OddLockFiles& o) { o.lock_name_taken = 3; }, .births = 3},
      {.what = "found, then gone at the open", .folder = 0700, .existing = 0600, .lock = 0600,
       .odd = [](OddLockFiles& o) { o.gone_at_open = 1; }},
      {.what = "shown by a cache once gone", .folder = 0700, .lock = 0600,
       .odd = [](OddLockFiles& o) { o.cached = true; }},
      {.what = "its temporary gone at the link", .folder = 0700, .lock = 0600,
       .odd = [](OddLockFiles& o) { o.temp_gone = true; }, .births = 2},
      {.what = "two first saves on two machines meet, a network mount's failure said for the name taken",
       .folder = 0700, .lock = 0600, .odd = [](OddLockFiles& o) { o.taken_at_link = true, o.at_name_error = EPERM; }},
      {.what = "two first saves meet, no hard links", .folder = 0700, .lock = 0600,
       .odd = [](OddLockFiles& o) { o.link_error = EPERM, o.rival = true; }, .births = 2},
      {.what = "refused while it lacks the folder's group, then given it", .folder = 0770, .existing = 0660,
       .lock = 0660, .odd = refused_group(2), .births = 0, .lock_list_as_root = for_the_group, .waits = true,
       .most_refusals = 2},
      {.what = "refused while its list is to be given, then given it", .folder = 0700, .existing = 0600,
       .lock = 0660, .odd = [](OddLockFiles& o) { o.refused = 2; }, .births = 0,
       .list = "u::rwx,u:65533:rwx,g::---,m::rwx,o::---", .lock_list = "u::rw-,u:65533:rw-,g::---,m::rw-,o::---",
       .waits = true, .most_refusals = 2},
      {.what = "refused and kept new: looked at again for a while, then replaced", .folder = 0770, .existing = 0660,
       .lock = 0660, .odd = [&](OddLockFiles& o) { refused_group(-1)(o), o.kept_new = true; }, .waits = true,
       .most_refusals = 8, .birth_look = 300ms, .replaced = true},
      {.what = "refused until the deadline", .folder = 0770, .existing = 0660, .lock = 0660,
       .failure = LockFailure::kCannotOpen, .odd = refused_group(-1), .births = 0, .wait = 100ms, .waits = true,
       .most_refusals = 4},
      {.what = "refused, its change time ahead of this clock: replaced", .folder = 0770, .existing = 0660,
       .lock = 0660, .odd = refused_group(-1), .most_refusals = 1, .clock_behind = true, .replaced = true},
      {.what = "refused, and no birth: replaced", .folder = 0700, .existing = 0600, .lock = 0600,
       .odd = [](OddLockFiles& o) { o.refused = -1; }, .most_refusals = 1, .replaced = true},
      {.what = "refused, no birth, another's replacement there first: that one locked", .folder = 0700,
       .existing = 0600, .lock = 0600, .odd = [](OddLockFiles& o) { o.refused = 1, o.rival_replaces = true; },
       .most_refusals = 1},
      {.what = "refused, no birth, its replacement refused: said", .folder = 0700, .existing = 0600, .lock = 0600,
       .failure = LockFailure::kCannotOpen,
       .odd = [](OddLockFiles& o) { o.refused = -1, o.step = testing::FaultyFiles::kRename; }, .most_refusals = 1},
      {.what = "shared by two named users", .folder = 0700, .lock = 0660, .list = two_users,
       .lock_list = for_two_users},
      {.what = "shared by two named users, by default too", .folder = 0700, .lock = 0660, .list = two_users,
       .default_list = true, .lock_list = for_two_users},
      {.what = "shared by a named group", .folder = 0700, .lock = 0660, .list = "u::rwx,g::r-x,g:65531:rwx,m::rwx,o::---",
       .lock_list = "u::rw-,g::---,g:65531:rw-,m::rw-,o::---"},
      {.what = "a named group who may not write", .folder = 0700, .lock = 0660,
       .list = "u::rwx,g::rwx,g:65531:r-x,m::rwx,o::---", .lock_list = "u::rw-,g::rw-,g:65531:---,m::rw-,o::---"},
      {.what = "a named user who may not write, in its group's folder", .folder = 0700, .lock = 0660,
       .list = "u::rwx,u:65533:r-x,g::rwx,m::rwx,o::---", .lock_list = "u::rw-,u:65533:---,g::rw-,m::rw-,o::---"},
      {.what = "a named user who may not write, in everyone's folder", .folder = 0700, .lock = 0666,
       .list = "u::rwx,u:65533:r-x,g::rwx,m::rwx,o::rwx", .lock_list = "u::rw-,u:65533:---,g::rw-,m::rw-,o::rw-"},
      {.what = "a folder whose list names its owner", .folder = 0700, .lock = 0660,
       .list = "u::rwx,u:" + owner + ":rwx,u:65533:rwx,g::---,m::rwx,o::---",
       .lock_list = "u::rw-,u:65533:rw-,g::---,m::rw-,o::---"},
      {.what = "shared by two named users, its list refused", .folder = 0700, .lock = 0600,
       .odd = [](OddLockFiles& o) { o.no_lists_given = true; }, .list = two_users},
      {.what = "a writer's entry beyond the mask", .folder = 0700, .lock = 0640,
       .list = "u::rwx,u:65533:rwx,g::rwx,m::r-x,o::---", .lock_list = "u::rw-,u:65533:---,g::---,m::r--,o::---"},
      {.what = "others may write, a named reader, a group without write", .folder = 0700, .lock = 0646,
       .list = "u::rwx,u:65533:r-x,g::r-x,m::rwx,o::rwx", .lock_list = "u::rw-,u:65533:---,g::---,m::r--,o::rw-",
       .opens = {{65533, 65533, false}, {65532, 65534, false}, {65531, 65531, true}}},
      {.what = "others may write, not its group, which it cannot have", .folder = 0757, .lock = 0606,
       .odd = [](OddLockFiles& o) { o.no_owners = true; }, .lock_as_root = 0666,
       .lock_list_as_root = "u::rw-,g::rw-,g:65534:---,m::rw-,o::rw-",
       .opens = {{65532, 65534, false}, {65531, 65531, true}}},
      {.what = "one of this user's, brought in line: a writer who joined, one who left", .folder = 0700,
       .existing = 0600, .lock = 0660,
       .odd =
           [](OddLockFiles&) {
             ASSERT_TRUE(testing::set_list("f/" + std::string(kLockFileName),
                                           "u::rw-,u:65532:rw-,g::---,m::rw-,o::---"));
           },
       .births = 0, .list = "u::rwx,u:65533:rwx,g::---,m::rwx,o::---",
       .lock_list = "u::rw-,u:65533:rw-,g::---,m::rw-,o::---"},
      {.what = "one of this user's, its writers all left", .folder = 0700, .existing = 0600, .lock = 0600,
       .odd =
           [](OddLockFiles&) {
             ASSERT_TRUE(testing::set_list("f/" + std::string(kLockFileName),
                                           "u::rw-,u:65532:rw-,g::---,m::rw-,o::---"));
           },
       .births = 0},
  };
  std::vector<std::string> no_lists;  // rows whose folder could not be given its list
  // As root the folder is given another group, which the file must take.
  const bool root = ::geteuid() == 0;
  if (root) fs::permissions(dir_, fs::perms(0711));  // others reach f, as each folder's users do
  const std::string lock = "f/" + std::string(kLockFileName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("f");
    fs::remove("second");
    fs::create_directory("f");
    if (c.existing) {
      write(lock, "");
      fs::permissions(lock, fs::perms(*c.existing));
    }
    OddLockFiles files;
    if (!c.list.empty() && !(testing::set_list("f", c.list.c_str()) &&
                             (!c.default_list || testing::set_list("f", c.list.c_str(), true)))) {
      no_lists.emplace_back(c.what);
      continue;
    }
    if (c.odd) c.odd(files);
    if (::testing::Test::HasFatalFailure()) {
      no_lists.emplace_back(c.what);
      continue;
    }
    fs::permissions("f", fs::perms(c.folder));
    if (root) {
      ASSERT_EQ(::chown("f", static_cast<uid_t>(-1), 65534), 0);
    }
    if (!c.list.empty()) {
      ASSERT_TRUE(testing::set_list("f", c.list.c_str()));  // its mask again, after the bits
    }
    files.folder = testing::folder_at(files, "f");
    LockBudget budget{std::chrono::steady_clock::now() + c.wait, 5};
    budget.birth_look = c.birth_look;
    if (c.clock_behind) budget.wall = +[] { return std::chrono::system_clock::now() - std::chrono::hours(1); };
    int waits = 0;
    const Locked got = files.lock(files, files.folder, budget, {}, [&] { ++waits; });
    EXPECT_EQ(got.fault.failure, c.failure);
    EXPECT_EQ(waits > 0, c.waits);
    if (c.most_refusals > 0) {
      EXPECT_LE(files.refusals, c.most_refusals);
    }
    if (files.at_name_error == ENOSPC) {
      EXPECT_EQ(got.fault.why, Refusal::kNoRoom);  // the birth's, not the link's
    }
    EXPECT_EQ(got.lock.has_value(), c.failure == LockFailure::kNone);
    EXPECT_EQ(files.births, c.births);
    // Born at its name (only where links fail) with its bits, where the
    // file system keeps any; a temporary private. The server lock beside it
    // is held with the lock, and goes with it.
    for (const auto& [name, bits] : files.born) {
      if (name == "f/" + std::string(kServerLockName)) continue;
      EXPECT_TRUE(files.link_error != 0 || name != lock) << name;
      if (name != lock || !files.fixed_mode) {
        EXPECT_EQ(bits, name == lock ? c.lock : 0600u) << name;
      }
    }
    EXPECT_FALSE(files.intruder) << "the other session never came";
    EXPECT_EQ(testing::entries_of("f"),
              got.lock ? std::set<std::string>{std::string(kServerLockName)} : std::set<std::string>{});
    struct stat folder {};
    struct stat st {};
    ASSERT_EQ(::stat("f", &folder), 0);
    const bool there = ::stat(lock.c_str(), &st) == 0;
    EXPECT_EQ(files.replaced, c.replaced ? 1 : 0);
    const unsigned bits = root && c.lock_as_root ? c.lock_as_root : c.lock;
    EXPECT_EQ(there ? st.st_mode & 07777 : 0u, bits);
    const std::string& wanted = root && !c.lock_list_as_root.empty() ? c.lock_list_as_root : c.lock_list;
    if (bits == 0660 && wanted.empty() && got.lock) {
      EXPECT_EQ(st.st_gid, folder.st_gid);
    }
    const std::string list = there ? testing::list_of(lock) : "";
    if (!wanted.empty()) {
      EXPECT_EQ(list, wanted);
    } else {
      EXPECT_EQ(list.find("m::"), std::string::npos) << "a list beyond its bits: " << list;
    }
    for (const auto& [uid, gid, may] : root ? c.opens : decltype(c.opens){}) {
      const testing::AsUser as(uid, gid);
      EXPECT_EQ(Fd(::open(lock.c_str(), O_RDWR)).get() >= 0, may) << uid << ": " << list;
    }
  }
  if (!no_lists.empty()) GTEST_SKIP() << "the test folder's file system keeps no access lists: " << no_lists.size() << " rows";
}

// Looks again at a lock file that may be in another session's birth for
// `look` at most, from the first meeting in the save.
struct ShortLooks : OddLockFiles {
  std::chrono::milliseconds look{500};
  Locked lock(FileSystem& fs, const FolderRef& folder, LockBudget& budget, std::span<const FolderLock> held,
              const std::function<void()>& on_wait) override {
    budget.birth_look = look;
    return OddLockFiles::lock(fs, folder, budget, held, on_wait);
  }
};

TEST_F(FileReplace, TheLookAgainAtALockFileInItsBirthIsBoundedPerFolderForAWholeSave) {
  // Refused lock files kept new, that look as if still to be given the
  // folder's group: each folder of one save is looked at again for its own
  // while from the first meeting, and a new wait of that save (after the
  // warning that another session saved a data file) starts none anew:
  // there the lock file is replaced at the first refusal.
  const struct {
    const char* what;
    std::vector<std::string> folders;
    bool wait_anew;
    std::map<std::string, bool> looked_again;  // by folder, in the last take
  } cases[] = {
      {"two folders", {"f", "g"}, false, {{"f", true}, {"g", true}}},
      {"a new wait", {"f"}, true, {{"f", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShortLooks files;
    std::vector<FolderRef> folders;
    for (const std::string& name : c.folders) {
      fs::remove_all(name);
      fs::create_directory(name);
      fs::permissions(name, fs::perms(0770));
      write(name + "/" + std::string(kLockFileName), "");
      folders.push_back(testing::folder_at(files, name));
    }
    files.refused = -1, files.shown_group = 12345, files.kept_new = true;
    FolderLocks locks(files, 10s, {}, &files);
    ASSERT_EQ(locks.take(folders), FolderLocks::Outcome::kDone);
    EXPECT_EQ(locks.held().size(), folders.size());
    if (c.wait_anew) {
      locks.let_go();
      locks.wait_anew();
      files.refusals_in.clear();
      ASSERT_EQ(locks.take(folders), FolderLocks::Outcome::kDone);
      EXPECT_EQ(locks.held().size(), folders.size());
    }
    for (const auto& [name, again] : c.looked_again) {
      EXPECT_EQ(files.refusals_in[name] > 1, again) << name << ": " << files.refusals_in[name];
    }
  }
  // Unless a save says otherwise, the while is 10 s of the session's own
  // clock from the first meeting.
  LockBudget budget{};
  const auto now = std::chrono::steady_clock::now();
  budget.first_met[{1, 1}] = now - 9s;
  budget.first_met[{1, 2}] = now - 11s;
  EXPECT_TRUE(budget.look_again({1, 1}));
  EXPECT_FALSE(budget.look_again({1, 2}));
}

TEST_F(FileReplace, AsRootAFolderSharedThroughAnAccessListLocksForEachOfItsWriters) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: the folder's lock is taken as each user its list names";
  // Whichever of the users the folder's list lets write, or root, locks it
  // first and so makes its lock file, each of the others locks that very
  // file after, without waiting and without being told it cannot be
  // locked: two named users (with the same default list, or without), a
  // named group, a folder of one user's that its list shares with another,
  // and a group's folder shared with an outsider (whose lock file cannot
  // have the folder's group). One who may not write there (a member of the
  // folder's group whose entry may not write, a user of no entry) may not
  // open it.
  fs::permissions(dir_, fs::perms(0711));
  using User = std::pair<uid_t, gid_t>;
  const User root{0, 0};
  const User a{65533, 65533};
  const User b{65532, 65532};
  const User eve{65528, 65528};
  const std::string two_users = "u::rwx,u:65533:rwx,u:65532:rwx,g::r-x,m::rwx,o::---";
  const struct {
    const char* what;
    uid_t owner;
    gid_t group;
    std::string list;
    bool default_list;
    std::vector<User> savers;
    User outsider;
  } cases[] = {
      {"two named users", 0, 65534, two_users, false, {root, a, b}, {65530, 65534}},
      {"two named users, by default too", 0, 65534, two_users, true, {root, a, b}, {65530, 65534}},
      {"a named group", 0, 65534, "u::rwx,g::r-x,g:65531:rwx,m::rwx,o::---", false,
       {root, {a.first, 65531}, {b.first, 65531}}, {65530, 65534}},
      {"one user's folder shared with another", a.first, 65534, "u::rwx,u:65532:rwx,g::r-x,m::rwx,o::---", true,
       {root, a, b}, {65530, 65534}},
      {"a group's folder shared with an outsider", a.first, 65531, "u::rwx,u:65528:rwx,g::rwx,m::rwx,o::---", false,
       {root, {a.first, 65531}, {b.first, 65531}, eve}, {65529, 65529}},
  };
  const std::string lock = "share/" + std::string(kLockFileName);
  for (const auto& c : cases) {
    for (std::size_t first = 0; first < c.savers.size(); ++first) {
      SCOPED_TRACE(std::string(c.what) + ", made by " + std::to_string(c.savers[first].first));
      fs::remove_all("share");
      fs::create_directory("share");
      ASSERT_EQ(::chown("share", c.owner, c.group), 0);
      ASSERT_TRUE(testing::set_list("share", c.list.c_str()));
      if (c.default_list) {
        ASSERT_TRUE(testing::set_list("share", c.list.c_str(), true));
      }
      // The maker first, then the others, root among them, each after the
      // one before.
      std::vector<User> order = {c.savers[first]};
      for (std::size_t k = 0; k < c.savers.size(); ++k) {
        if (k != first) order.push_back(c.savers[k]);
      }
      std::optional<ino_t> made;
      for (const auto& [uid, gid] : order) {
        const testing::AsUser as(uid, gid);
        FileSystem files;
        bool waited = false;
        FolderLocks locks(files, 100ms, [&](const Folder&) { waited = true; });
        EXPECT_EQ(locks.take({testing::folder_at(files, "share")}), FolderLocks::Outcome::kDone) << uid;
        EXPECT_EQ(locks.held().size(), 1u) << uid;
        EXPECT_TRUE(locks.unlocked().empty()) << uid;
        EXPECT_FALSE(waited) << uid;
        struct stat st {};
        EXPECT_EQ(::stat(lock.c_str(), &st), 0);
        EXPECT_EQ(made.value_or(st.st_ino), st.st_ino) << uid << " replaced it: " << testing::list_of(lock);
        made = st.st_ino;
      }
      const testing::AsUser as(c.outsider.first, c.outsider.second);
      FileSystem files;
      LockBudget now{std::chrono::steady_clock::now(), 0};
      EXPECT_EQ(FolderLocker().lock(files, testing::folder_at(files, "share"), now, {}, {}).fault.failure,
                LockFailure::kCannotOpen);
    }
  }
}

TEST_F(FileReplace, AsRootALockFileFollowsTheTeamAsItChanges) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: the folder's lock is taken as each member of a team";
  // A writer added to the folder's list after its lock file was made, which
  // it may not open, puts a new one in its place while an old member holds
  // the old one, and waits for the old member's server lock: that member
  // finds its lock taken, lets go, takes the new one, and waits for the
  // newcomer; both lock. A writer the list no longer lets write may still
  // open the lock file until its owner's next save, and not after.
  fs::permissions(dir_, fs::perms(0711));
  using User = std::pair<uid_t, gid_t>;
  const User a{65533, 65533};
  const User b{65532, 65532};
  const std::string lock = "share/" + std::string(kLockFileName);
  const auto share = [](const char* list) {
    fs::remove_all("share");
    fs::create_directory("share");
    ASSERT_TRUE(testing::set_list("share", list));
  };
  const auto lock_as = [](const User& user, FolderLocks& locks) {
    const testing::AsUser as(user.first, user.second);
    FileSystem files;
    return locks.take({testing::folder_at(files, "share")});
  };
  const auto opens = [&](const User& user) {
    const testing::AsUser as(user.first, user.second);
    const int fd = ::open(lock.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
  };
  FileSystem files;
  {
    SCOPED_TRACE("a writer who joined");
    share("u::rwx,u:65533:rwx,g::---,m::rwx,o::---");
    // The old member, told to wait, waits until the newcomer's save ends.
    FolderLocks* newcomer_saving = nullptr;
    bool waited = false;
    FolderLocks old_member(files, 10s, [&](const Folder&) {
      waited = true;
      if (newcomer_saving != nullptr) newcomer_saving->let_go();
    });
    ASSERT_EQ(lock_as(a, old_member), FolderLocks::Outcome::kDone);
    ASSERT_TRUE(testing::set_list("share", "u::rwx,u:65533:rwx,u:65532:rwx,g::---,m::rwx,o::---"));
    bool found_taken = false;
    FolderLocks newcomer(files, 10s, [&](const Folder&) {
      found_taken = old_member.taken() != nullptr;
      EXPECT_TRUE(old_member.let_go_to_take_again());
    });
    EXPECT_EQ(lock_as(b, newcomer), FolderLocks::Outcome::kDone);
    EXPECT_EQ(newcomer.held().size(), 1u);
    EXPECT_TRUE(newcomer.unlocked().empty());
    EXPECT_TRUE(found_taken);
    newcomer_saving = &newcomer;
    EXPECT_EQ(lock_as(a, old_member), FolderLocks::Outcome::kDone);
    EXPECT_TRUE(waited);
    EXPECT_EQ(old_member.held().size(), 1u);
    EXPECT_EQ(testing::list_of(lock), "u::rw-,u:65532:rw-,u:65533:rw-,g::---,m::rw-,o::---");
  }
  {
    SCOPED_TRACE("a writer who left");
    share("u::rwx,u:65533:rwx,u:65532:rwx,g::---,m::rwx,o::---");
    FolderLocks owner(files, 100ms, {});
    ASSERT_EQ(lock_as(a, owner), FolderLocks::Outcome::kDone);
    owner.let_go();
    ASSERT_TRUE(testing::set_list("share", "u::rwx,u:65533:rwx,u:65532:r-x,g::---,m::rwx,o::---"));
    EXPECT_TRUE(opens(b));
    ASSERT_EQ(lock_as(a, owner), FolderLocks::Outcome::kDone);
    owner.let_go();
    EXPECT_FALSE(opens(b));
    EXPECT_EQ(testing::list_of(lock), "u::rw-,u:65532:---,u:65533:rw-,g::---,m::rw-,o::---");
  }
}

TEST_F(FileReplace, ASaveLocksTheFolderOfEveryNameAfterItsLinks) {
  // RONDDAT links into store/, whose lock another holder has: the save
  // waits for it, says so once, naming the folder, and holds it then.
  // LOWDAT lies in twin/, whose lock file is the same file under another
  // name: held by the same lock, never waited on. LASTBAK lies in a folder
  // whose lock file's name is taken by a directory: that one is not held,
  // and the reason is given.
  fs::create_directories("odd/" + std::string(kLockFileName));
  fs::create_directories("twin");
  fs::create_directory("store");
  fs::create_symlink("store/RONDDAT", "RONDDAT");
  FileSystem files;
  auto there = testing::lock_of("store");
  ASSERT_TRUE(there);
  fs::create_hard_link("store/" + std::string(kLockFileName), "twin/" + std::string(kLockFileName));
  std::vector<FolderRef> folders;
  for (const char* name : {"RONDDAT", "RONDBAK", "odd/LASTBAK", "twin/LOWDAT"}) {
    folders.push_back(files.resolve(name).at().folder);
  }
  std::vector<std::string> waited;
  const auto names = [](const std::vector<FolderLock>& held) {
    std::set<std::string> n;
    for (const FolderLock& lock : held) n.insert(lock.folder()->name());
    return n;
  };
  {
    FolderLocks locks(files, 10s, [&](const Folder& folder) { waited.push_back(folder.name()), there.reset(); });
    EXPECT_EQ(locks.take(folders), FolderLocks::Outcome::kDone);
    // The other holder's, in whichever of its two folders comes first.
    ASSERT_EQ(waited.size(), 1u);
    EXPECT_TRUE(waited[0] == "store" || waited[0] == "twin") << waited[0];
    EXPECT_EQ(names(locks.held()), (std::set<std::string>{".", "store", "twin"}));
    ASSERT_EQ(locks.unlocked().size(), 1u);
    EXPECT_EQ(locks.unlocked()[0].folder->name(), "odd");
    EXPECT_EQ(locks.unlocked()[0].fault.failure, LockFailure::kNotPlainFile);
    EXPECT_EQ(locks.unlocked()[0].fault.type, unsigned{S_IFDIR});
    EXPECT_FALSE(locks.failed());
    EXPECT_FALSE(locks.taken());

    // A second save waits for this one, a short while here, and gives up
    // holding nothing.
    FolderLocks second(files, 100ms, {});
    EXPECT_EQ(second.take(folders), FolderLocks::Outcome::kStillHeld);
    EXPECT_TRUE(second.failed());
    EXPECT_TRUE(second.held().empty());
  }
}

TEST(FolderLockFailure, EndsTheSaveOrLetsItGoOnUnlocked) {
  // By the failure, in a folder not held before in the save and in one
  // held before (whose lock was taken).
  using F = LockFailure;
  using O = FolderLocks::Outcome;
  const std::tuple<F, O, O> rows[] = {
      {F::kNone, O::kDone, O::kDone},          {F::kStillHeld, O::kStillHeld, O::kTaken},
      {F::kTaken, O::kTaken, O::kTaken},       {F::kTakenTooOften, O::kTakenTooOften, O::kTakenTooOften},
      {F::kRefused, O::kDone, O::kTaken},      {F::kCannotCreate, O::kDone, O::kTaken},
      {F::kCannotOpen, O::kDone, O::kTaken},   {F::kNotPlainFile, O::kDone, O::kTaken},
      {F::kGoneEachTime, O::kDone, O::kTaken}, {F::kNoIdentity, O::kDone, O::kTaken},
      {F::kServerLockRefused, O::kDone, O::kTaken}, {F::kServerLockLeft, O::kDone, O::kTaken}};
  for (const auto& [failure, first, held_before] : rows) {
    EXPECT_EQ(outcome_of(failure, false), first) << static_cast<int>(failure);
    EXPECT_EQ(outcome_of(failure, true), held_before) << static_cast<int>(failure);
  }
}

TEST_F(FileReplace, EveryStepAfterTheWalkActsInTheFolderItFound) {
  // LASTBAK -> sub/LASTBAK. After the walk, sub is renamed away and a link
  // to a private folder takes its name: the lock file and the file still go
  // into the folder the walk found.
  fs::create_directories("sub");
  fs::create_directory("private");
  fs::create_symlink("sub/LASTBAK", "LASTBAK");
  FileSystem& files = t.s.files();
  const Resolution to = files.resolve("LASTBAK");
  ASSERT_TRUE(to);
  fs::rename("sub", "moved");
  fs::create_directory_symlink("private", "sub");
  {
    FolderLocks locks(files, 0ms, {});
    EXPECT_EQ(locks.take({to.at().folder}), FolderLocks::Outcome::kDone);
    EXPECT_EQ(locks.held().size(), 1u);
    ASSERT_TRUE(replace_at(files, to, "backup"));
  }
  EXPECT_EQ(read("moved/LASTBAK"), "backup");
  EXPECT_TRUE(fs::exists("moved/" + std::string(kLockFileName)));
  EXPECT_TRUE(fs::is_empty("private"));

  // A folder whose full name is longer than any path (25 folders of 200
  // characters), reached through a link in each: held folders reach it.
  const std::string long_name(200, 'd');
  int at = ::open(".", O_PATH | O_DIRECTORY);
  std::string via;
  for (int k = 0; k < 25; ++k, via += "next/") {
    ASSERT_EQ(::mkdirat(at, long_name.c_str(), 0700), 0);
    ASSERT_EQ(::symlinkat(long_name.c_str(), at, "next"), 0);
    const int down = ::openat(at, long_name.c_str(), O_PATH | O_DIRECTORY);
    ::close(at);
    at = down;
  }
  ::close(at);
  fs::create_symlink(via + "RONDBAK", "RONDBAK");
  ASSERT_TRUE(replace_file(t.s.files(), "RONDBAK", "far away"));
  EXPECT_EQ(read("RONDBAK"), "far away");  // through the links, as the kernel reads it
}

// Files may grow to `bytes` only while it lives: a write beyond fails as on
// a full disk (EFBIG, with SIGXFSZ ignored).
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler = ::signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit now = old;
    now.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &now), 0);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, old_handler);
  }
  rlimit old{};
  sighandler_t old_handler;
};

TEST_F(FileReplace, AWriteThatFailsPartWayIsAFailure) {
  // At the first byte, after the first buffer of a larger file, or inside
  // its last buffer (a write cut short there): a replaced file stays as it
  // was and leaves no temporary, and a file written in place reports the
  // failure at its close.
  const struct {
    rlim_t limit;
    std::size_t bytes;
  } cases[] = {{0, 10}, {100000, 300000}, {280000, 300000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    write("RONDDAT", "old");
    const std::string bytes(c.bytes, 'x');
    bool replaced = true;
    bool written = true;
    {
      const FileSizeLimit limit(c.limit);
      replaced = replace_file(t.s.files(), "RONDDAT", bytes);
      ASSERT_TRUE(t.s.open_output(kListingUnit, "RONDIN.stxt"));
      t.s.write(kListingUnit, bytes);
      written = t.s.close_unit(kListingUnit);
    }
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(written);
    EXPECT_EQ(read("RONDDAT"), "old");
    EXPECT_EQ(entries(), (std::set<std::string>{"RONDDAT", "RONDIN.stxt"}));
  }
}

// The renames of a commit seen by a signal that comes during the first, or
// (`at_birth`) once the first file is made: whether that file was still
// there when the signal took effect.
struct Interrupting : testing::FaultyFiles {
  static inline int signal = 0;
  static inline bool at_birth = false;
  static inline int renamed = 0;   // renames done
  static inline int seen_at = -1;  // renames done when the signal took effect
  static inline std::string born;
  static inline bool born_left = false;
  static inline unsigned lock_bits = 0;  // of open/.kelp-save.lock; 0: not there
  // Another session's server lock takes a leftover's place just before it
  // is moved aside.
  static inline bool rival = false;
  Fd create_exclusive(const Place& at, unsigned mode) override {
    Fd fd = FileSystem::create_exclusive(at, mode);
    if (std::exchange(at_birth, false)) born = at.path(), ::raise(signal);
    return fd;
  }
  bool rename_at(const Place& from, const Place& to) override {
    if (from.leaf == kServerLockName && std::exchange(rival, false)) {
      fs::remove(from.path());
      testing::write_file(from.path(), "lap 77 aa\n");
    }
    if (renamed == 0 && seen_at < 0) ::raise(signal);
    return FileSystem::rename_at(from, to) && ++renamed > 0;
  }
};

TEST_F(FileReplace, AnEndingSignalTakesEffectOnlyAfterTheStepsItWouldCutInTwo) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(sig);
    Interrupting::signal = sig;
    Interrupting::renamed = 0;
    Interrupting::seen_at = -1;
    struct sigaction noting {};
    struct sigaction old {};
    noting.sa_handler = [](int) {
      Interrupting::seen_at = Interrupting::renamed;
      Interrupting::born_left = ::access(Interrupting::born.c_str(), F_OK) == 0;
    };
    ASSERT_EQ(::sigaction(sig, &noting, &old), 0);
    Interrupting files;
    LockBudget now{std::chrono::steady_clock::now(), 0};
    FileReplacement cascade(files);
    for (const char* name : {"LASTBAK", "RONDBAK", "RONDDAT"}) ASSERT_TRUE(cascade.stage(files.resolve(name), name));
    EXPECT_TRUE(cascade.commit());
    ::sigaction(sig, &old, nullptr);
    EXPECT_EQ(Interrupting::seen_at, 3);
    EXPECT_EQ(read("RONDDAT"), "RONDDAT");
    // So does the emptying of a run's earlier report, from the temporary's
    // creation to its rename.
    Interrupting::at_birth = true;
    Interrupting::renamed = 0;
    Interrupting::seen_at = -1;
    ASSERT_EQ(::sigaction(sig, &noting, &old), 0);
    ScriptedSession run;
    run.s.set_files(std::make_shared<Interrupting>());
    EXPECT_TRUE(run.s.open_staged(kSilentUnit, "RONDDAT", true));
    ::sigaction(sig, &old, nullptr);
    EXPECT_EQ(Interrupting::seen_at, 1);
    EXPECT_EQ(read("RONDDAT"), "");
    EXPECT_FALSE(Interrupting::born_left);
    // So does the birth of a folder's lock file, from its temporary's
    // creation to the removal of that name.
    Interrupting::at_birth = true;
    ASSERT_EQ(::sigaction(sig, &noting, &old), 0);
    EXPECT_TRUE(FolderLocker().lock(files, testing::folder_at(files, "."), now, {}, {}).lock);
    ::sigaction(sig, &old, nullptr);
    EXPECT_FALSE(Interrupting::born_left);
    // So does the birth of one that takes the place of a lock file this
    // user may not open, up to its rename over that one.
    Interrupting::at_birth = true;
    files.unwritable = {std::string(kLockFileName)};
    ASSERT_EQ(::sigaction(sig, &noting, &old), 0);
    EXPECT_TRUE(FolderLocker().lock(files, testing::folder_at(files, "."), now, {}, {}).lock);
    ::sigaction(sig, &old, nullptr);
    files.unwritable.clear();
    EXPECT_FALSE(Interrupting::born_left);
    EXPECT_TRUE(is_temporary_of(Interrupting::born, kLockFileName)) << Interrupting::born;
    fs::remove(kLockFileName);
    // And where links fail, over its birth at its name: the signal finds it
    // there with its bits.
    fs::create_directory("open");
    fs::permissions("open", fs::perms(0777));
    Interrupting::at_birth = true;
    files.link_error = EOPNOTSUPP;
    noting.sa_handler = [](int) {
      struct stat st {};
      Interrupting::lock_bits = ::stat("open/.kelp-save.lock", &st) == 0 ? st.st_mode & 07777 : 0;
    };
    ASSERT_EQ(::sigaction(sig, &noting, &old), 0);
    EXPECT_TRUE(FolderLocker().lock(files, testing::folder_at(files, "open"), now, {}, {}).lock);
    ::sigaction(sig, &old, nullptr);
    files.link_error = 0;
    EXPECT_EQ(Interrupting::lock_bits, 0666u);
    fs::remove_all("open");
    // So does the removal of a leftover server lock, from its move aside to
    // the putting back of another session's lock made in its place: the
    // signal finds that lock at its name, and nothing aside.
    fs::create_directory("left");
    const std::string held = "left/" + std::string(kServerLockName);
    testing::write_file(held, "desk 4242 9f3c\n");
    const auto long_ago = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - std::chrono::hours(1));
    const timespec times[2] = {{0, UTIME_OMIT}, {long_ago, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, held.c_str(), times, 0), 0);
    Interrupting::renamed = 0;
    Interrupting::seen_at = -1;
    Interrupting::rival = true;
    noting.sa_handler = [](int) {
      Interrupting::seen_at = Interrupting::renamed;
      Interrupting::born_left = testing::entries_of("left") != std::set<std::string>{std::string(kServerLockName)} ||
                                testing::slurp("left/" + std::string(kServerLockName)) != "lap 77 aa\n";
    };
    ASSERT_EQ(::sigaction(sig, &noting, &old), 0);
    EXPECT_EQ(take_server_lock(files, testing::folder_at(files, "left"), {}, std::chrono::steady_clock::now(), {})
                  .failure,
              ServerLockTry::Failure::kStillHeld);
    ::sigaction(sig, &old, nullptr);
    EXPECT_GE(Interrupting::seen_at, 1);
    EXPECT_FALSE(Interrupting::born_left);
    fs::remove_all("left");
  }
}

}  // namespace
}  // namespace kelp
