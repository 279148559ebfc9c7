#pragma once
// Private temporary directories, small file helpers, the big-endian bytes of
// data files, and file layers (one in a directory of its own, one that
// fails a chosen step), for tests.
#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "safefiles/folder_locks.hpp"
#include "sysutl/session.hpp"

namespace kelp::testing {

// A fresh directory of its own (mkdtemp) under the system's temporary
// directory, or `in`; throws when none can be made.
inline std::filesystem::path make_temp_dir(std::string_view prefix = "kelp",
                                           const std::filesystem::path& in = std::filesystem::temp_directory_path()) {
  std::string templ = (in / (std::string(prefix) + "-XXXXXX")).string();
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("cannot create a temporary directory");
  return templ;
}

// The whole contents of a file ("" when it cannot be read).
inline std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Replaces a file by the given bytes.
inline void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The big-endian bytes of a 32-bit word, and the word at a byte offset.
inline std::string be32(std::uint32_t v) {
  std::string b(4, '\0');
  for (std::size_t k = 0; k < 4; ++k) b[k] = static_cast<char>((v >> (24 - 8 * k)) & 0xFFu);
  return b;
}
inline std::uint32_t get_be32(const std::string& bytes, std::size_t offset) {
  std::uint32_t v = 0;
  for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(bytes.at(offset + k));
  return v;
}

// A disc-buoy record (1,987 words) whose word 300 says whose it is, and
// whose the record in the file `path` is (nullopt where it holds none of
// that size): two sessions' saves told apart on disk.
inline std::vector<std::int32_t> record_of(int whose) {
  std::vector<std::int32_t> words(1987, 0);
  words[0] = 1987;
  words[1] = 4;
  words[300] = whose;
  return words;
}
inline std::optional<int> whose(const std::string& path) {
  const std::string bytes = slurp(path);
  if (bytes.size() != 7956) return std::nullopt;
  return static_cast<int>(get_be32(bytes, 4 + 4 * 300));
}

// The names a directory holds, but the empty lock file that every save and
// every replaced file leave in the folders they write in (tested on its
// own).
inline std::set<std::string> entries_of(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  names.erase(std::string(kLockFileName));
  return names;
}

// Gives `path` the access list written as `text` ("u::rwx,u:65533:rwx,
// g::r-x,m::rwx,o::---"), as its own or as its folder's default for new
// files; false when its file system keeps no lists.
inline bool set_list(const std::string& path, const char* text, bool as_default = false) {
  acl_t acl = acl_from_text(text);
  if (acl == nullptr) throw std::invalid_argument(text);
  const bool set = acl_set_file(path.c_str(), as_default ? ACL_TYPE_DEFAULT : ACL_TYPE_ACCESS, acl) == 0;
  acl_free(acl);
  return set;
}

// The access list of `path` in that form, with numeric ids; "" when none
// can be read.
inline std::string list_of(const std::string& path) {
  acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
  if (acl == nullptr) return {};
  char* text = acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
  std::string list = text != nullptr ? text : "";
  acl_free(text);
  acl_free(acl);
  return list;
}

// Acts as the user `uid` of the group `gid` (effective ids), and of the
// supplementary groups `also` where given, else of that group alone, for as
// long as it lives, root's again after: for tests run as root.
class AsUser {
 public:
  AsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& also = {})
      : groups_(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0))) {
    EXPECT_GE(::getgroups(static_cast<int>(groups_.size()), groups_.data()), 0);
    EXPECT_EQ(::setgroups(also.size(), also.data()), 0);
    EXPECT_EQ(::setegid(gid), 0);
    EXPECT_EQ(::seteuid(uid), 0);
  }
  explicit AsUser(uid_t id) : AsUser(id, id) {}
  ~AsUser() {
    EXPECT_EQ(::seteuid(0), 0);
    EXPECT_EQ(::setegid(0), 0);
    EXPECT_EQ(::setgroups(groups_.size(), groups_.data()), 0);
  }
  AsUser(const AsUser&) = delete;
  AsUser& operator=(const AsUser&) = delete;

 private:
  std::vector<gid_t> groups_;
};

// A temporary directory removed with all it holds when the object goes.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "kelp") : path_(make_temp_dir(prefix)) {}
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of a file in the directory.
  std::string file(std::string_view name) const { return (path_ / name).string(); }
  std::string operator/(std::string_view name) const { return file(name); }

 private:
  std::filesystem::path path_;
};

// Test fixture: each test runs with a fresh temporary directory as its
// working directory (the editors open their files by bare name).
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    dir_ = make_temp_dir("kelp-test");
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  static std::string read(const std::string& name) { return slurp(name); }
  static void write(const std::string& name, const std::string& bytes) { write_file(name, bytes); }

  std::filesystem::path old_;
  std::filesystem::path dir_;
};

// A file open for reading whose every read fails (a disk's read error),
// with the protection of the real file it stands for, if any.
class FailingReadFile : public FileSystem::ReadFile {
 public:
  explicit FailingReadFile(std::unique_ptr<ReadFile> real = nullptr) : real_(std::move(real)) { rdbuf(&buf_); }
  std::optional<FileSystem::Protection> protection() override {
    return real_ ? real_->protection() : std::nullopt;
  }

 private:
  struct Buf : std::streambuf {
    int_type underflow() override { throw std::ios_base::failure("read error"); }
  };
  Buf buf_;
  std::unique_ptr<ReadFile> real_;
};

// A file open for reading that reads the real one and shows its protection
// with another owner and group, or without its access list.
class OwnedAsFile : public FileSystem::ReadFile {
 public:
  OwnedAsFile(std::unique_ptr<ReadFile> real, std::optional<std::pair<unsigned, unsigned>> owner, bool no_list)
      : real_(std::move(real)), owner_(owner), no_list_(no_list) {
    rdbuf(real_->rdbuf());
  }
  std::optional<FileSystem::Protection> protection() override {
    auto p = real_->protection();
    if (p && owner_) p->uid = owner_->first, p->gid = owner_->second;
    if (p && no_list_) p->acl.reset();
    return p;
  }

 private:
  std::unique_ptr<ReadFile> real_;
  std::optional<std::pair<unsigned, unsigned>> owner_;
  bool no_list_;
};

// A line of the mount table (/proc/self/mountinfo) for a mount of the type
// `type` on the device of the folder `dir`.
inline std::string mount_line(const std::string& dir, std::string_view type = "fuse.sshfs") {
  struct stat st {};
  EXPECT_EQ(::stat(dir.c_str(), &st), 0) << dir;
  return "99 1 " + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev)) +
         " / /mnt/share rw,nosuid,nodev,relatime - " + std::string(type) + " user@server:/srv rw\n";
}

// A file layer that keeps every file of the session in a fresh directory of
// its own, removed with the object: relative names start there instead of
// in the working directory.
class DirFiles : public FileSystem {
 public:
  DirFiles() : dir_("kelp-files") {}
  std::string at(const std::string& p) const { return dir_.file(p); }
  FolderRef working_folder() override {
    Fd fd(::open(dir_.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return fd ? std::make_shared<const Folder>(std::move(fd), ".") : nullptr;
  }

  void put(const std::string& name, const std::string& bytes) { write_file(at(name), bytes); }
  std::string get(const std::string& name) const { return slurp(at(name)); }

 private:
  TempDir dir_;
};

// The folder `dir` opened as a save's walk would find it.
inline FolderRef folder_at(FileSystem& fs, const std::string& dir) {
  const Resolution r = fs.resolve(dir + "/.");
  return r ? r.at().folder : nullptr;
}

// The save lock of the folder `dir`, taken at once (none when another
// holds it or it cannot be had).
inline std::optional<FolderLock> lock_of(const std::string& dir) {
  static FileSystem fs;  // outlives every lock it gives (a lock's server lock works through it)
  const FolderRef folder = folder_at(fs, dir);
  LockBudget now{std::chrono::steady_clock::now(), 0};
  return folder ? FolderLocker().lock(fs, folder, now, {}, {}).lock : std::nullopt;
}

// Holds the file `path` in use as a live replacement holds its temporary
// (a shared record lock of its own) until the object goes.
class HeldInUse {
 public:
  explicit HeldInUse(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)) {
    struct flock whole {};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
    EXPECT_EQ(::fcntl(fd_, F_OFD_SETLK, &whole), 0) << path;
  }
  ~HeldInUse() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldInUse(const HeldInUse&) = delete;
  HeldInUse& operator=(const HeldInUse&) = delete;

 private:
  int fd_;
};

// A file layer that fails one step of the file work, for every file or for
// one target and its temporaries ("<target>.kelp..."), files named as a
// walk from the working directory names them: kCreate, no new file can be
// made; kWrite, a new file is made but nothing written reaches it (a full
// disk: /dev/full); kOpenWrite, a file opened for writing in place fails at
// its first byte; kRename, nothing is renamed onto the target; kSnatched,
// another session removes the temporary just before its rename; kOvertaken,
// the save stood still past its server lock's age as the target's temporary
// was made, and another session took the lock over (its server lock in
// place of this save's) and removed that temporary, so its protection
// cannot be given (as through sshfs, which gives it by name); kTakenOver,
// the save stood still just after its rename onto the target, and another
// session took its lock over (its server lock in place of this save's) and
// removed the save's other temporaries, as a session holding the whole
// lock does; kCutOff, the connection to the folder is lost as the target's
// temporary is made: that create fails, and so does every later open or
// look at a name there (ENOTCONN); kBusy, a
// rename onto the target is refused (EBUSY) while this process holds a
// descriptor open on the file renamed or on the target, as an SMB server
// refuses it; kBusyRemoving, the same after the target, where it is not
// open, was removed first, as smbnetfs removes it before a rename it then
// cannot do. The names in
// `unreadable` and `unwritable` are refused as a user without read or
// write permission meets them (the tests run as root, who meets none); those
// in `unexaminable` give no protection to copy; those in `read_errors` open
// but fail at their first read; those in `gone_at_open` are found gone when
// they are opened to be read (a mount's cache still shows a file removed); a `no_lock` layer cannot lock, as some file
// systems cannot (pass it as the save's locker). `mounts`, where given, is
// the mount table it shows (mount_line), and `held_error` fails the
// exclusive create of a server lock so. `groups`, where not empty, says
// who is in which group in place of the group databases (a user it does
// not name is known to no one). `born` records the
// permission bits of every new file as it is created, before anything
// widens them.
struct FaultyFiles : FileSystem, FolderLocker {
  enum Step {
    kNone, kCreate, kWrite, kOpenWrite, kRename, kSnatched, kOvertaken, kTakenOver, kCutOff, kBusy, kBusyRemoving
  };
  explicit FaultyFiles(Step step = kNone, std::string target = {}) : step(step), target(std::move(target)) {}
  Step step;
  std::string target;  // empty: every file
  std::set<std::string> unreadable;
  std::set<std::string> unwritable;
  std::set<std::string> unexaminable;
  std::set<std::string> read_errors;
  std::set<std::string> gone_at_open;
  int rename_error = EIO;  // kRename: how a rename onto the target fails
  bool cut_off = false;  // kCutOff: the connection is lost
  bool no_lock = false;
  std::map<std::string, unsigned> born;
  // A file system that keeps no permissions: every new file shows these
  // bits, and no bits, owner or group can be set.
  std::optional<unsigned> fixed_mode;
  bool no_owners = false;     // one that gives no file another owner or group
  // Every file shows this owner and group (uid, gid) as the protection a
  // file written in its place is to take: another user's file.
  std::optional<std::pair<unsigned, unsigned>> shown_owner;
  int acl_removal_error = 0;  // every access list's removal fails with this error (ENODATA: gone meanwhile)
  int acl_read_error = 0;     // every access list of a new file fails to be read so
  bool no_lists_given = false;  // every access list to be given is refused (EOPNOTSUPP)
  // A mount that shows no access lists (sshfs): every file reads as having
  // none, none can be given or removed; the real file system behind it, as
  // its server, still keeps them and gives each new file its folder's
  // default list.
  bool lists_hidden = false;
  int link_error = 0;         // one without hard links: every link fails so (EPERM on FAT)
  // The lock file of a folder: its birth (or its temporary's) fails with
  // this error; its name is found taken at so many of its links (another
  // session's lock file came first, and was gone when looked for).
  int lock_birth_error = 0;
  int lock_name_taken = 0;
  std::string mounts;
  int held_error = 0;
  // An SMB server behind the mount: a file this process holds open may not
  // be removed (EBUSY), nor any other the first `late_closes` times it is
  // tried (one just closed, whose close the server has not heard of yet).
  bool smb = false;
  int late_closes = 0;
  std::map<std::string, int> removals_tried;
  std::map<unsigned, std::vector<unsigned>> groups;  // each user's groups, its own first
  std::map<std::pair<bool, unsigned>, int> looked_up;  // how often a user's groups (false) or members (true)

  std::optional<std::vector<unsigned>> groups_of(unsigned uid) override {
    ++looked_up[{false, uid}];
    if (groups.empty()) return FileSystem::groups_of(uid);
    const auto it = groups.find(uid);
    return it == groups.end() ? std::nullopt : std::optional(it->second);
  }
  std::vector<unsigned> members_of(unsigned gid) override {
    ++looked_up[{true, gid}];
    if (groups.empty()) return FileSystem::members_of(gid);
    std::vector<unsigned> members;
    for (const auto& [uid, of] : groups) {
      if (std::ranges::find(of, gid) != of.end()) members.push_back(uid);
    }
    return members;
  }

  std::string mount_info() override { return mounts.empty() ? FileSystem::mount_info() : mounts; }
  bool examine_at(const Place& at, struct stat& st) override {
    return cut_off ? (errno = ENOTCONN, false) : FileSystem::examine_at(at, st);
  }

  bool aims_at_temporary(const Place& at) const {
    return target.empty() || at.path().starts_with(target + ".kelp");
  }
  // Another session takes over the save's server lock in the folder of
  // `at`: its own in place of this save's.
  static void take_over(const Place& at) {
    const std::string held(kServerLockName);
    ::unlinkat(at.folder->fd(), held.c_str(), 0);
    const int fd = ::openat(at.folder->fd(), held.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    EXPECT_EQ(::write(fd, "lap 77 aa\n", 10), 10);
    ::close(fd);
  }
  NewFile create_new(const Place& at, const Protection* like) override {
    const bool hit = aims_at_temporary(at);
    if (hit && step == kCreate) return {nullptr, nullptr, false, Refusal::kFolderNotWritable};
    if (hit && step == kOvertaken) {
      take_over(at);
      return {nullptr, nullptr, false, Refusal::kNoProtection};
    }
    if (hit && step == kCutOff) {
      cut_off = true;
      return {nullptr, nullptr, false, Refusal::kIoError};
    }
    NewFile made = FileSystem::create_new(at, like);
    if (made.out && hit && step == kWrite) made.out = std::make_unique<std::ofstream>("/dev/full", std::ios::binary);
    return made;
  }
  std::unique_ptr<std::ostream> open_write_at(const Place& at, bool binary, bool append) override {
    if (step != kOpenWrite || !(target.empty() || at.path() == target)) {
      return FileSystem::open_write_at(at, binary, append);
    }
    struct Broken : std::streambuf {
      int_type overflow(int_type) override { return traits_type::eof(); }
    };
    struct Holder : std::ostream {
      Holder() : std::ostream(nullptr) { rdbuf(&buf); }
      Broken buf;
    };
    return std::make_unique<Holder>();
  }
  std::unique_ptr<ReadFile> open_read_at(const Place& at) override {
    if (unreadable.contains(at.path())) {
      errno = EACCES;
      return nullptr;
    }
    if (gone_at_open.contains(at.path())) {
      errno = ENOENT;
      return nullptr;
    }
    auto real = FileSystem::open_read_at(at);
    if (real && read_errors.contains(at.path())) return std::make_unique<FailingReadFile>(std::move(real));
    if (real && (shown_owner || lists_hidden)) {
      return std::make_unique<OwnedAsFile>(std::move(real), shown_owner, lists_hidden);
    }
    return real;
  }
  static bool is_lock_file(const Place& at) {
    return at.leaf == kLockFileName || is_temporary_of(at.leaf, kLockFileName);
  }
  Fd create_exclusive(const Place& at, unsigned mode) override {
    if (lock_birth_error != 0 && is_lock_file(at)) return errno = lock_birth_error, Fd();
    if (held_error != 0 && at.leaf == kServerLockName) return errno = held_error, Fd();
    Fd fd = FileSystem::create_exclusive(at, mode);
    struct stat st {};
    if (fd && ::fstat(fd.get(), &st) == 0) born[at.path()] = st.st_mode & 07777;
    if (fd && fixed_mode) ::fchmod(fd.get(), *fixed_mode);
    return fd;
  }
  bool change_mode(const Fd& fd, unsigned mode) override {
    return fixed_mode ? (errno = EPERM, false) : FileSystem::change_mode(fd, mode);
  }
  bool change_owner(const Fd& fd, unsigned uid, unsigned gid) override {
    return fixed_mode || no_owners ? (errno = EPERM, false) : FileSystem::change_owner(fd, uid, gid);
  }
  bool remove_acl(const Fd& fd) override {
    if (lists_hidden) return errno = EOPNOTSUPP, false;
    if (acl_removal_error == ENODATA) FileSystem::remove_acl(fd);
    return acl_removal_error != 0 ? (errno = acl_removal_error, false) : FileSystem::remove_acl(fd);
  }
  bool give_access_list(const Fd& fd, const AccessList& list) override {
    return no_lists_given || lists_hidden ? (errno = EOPNOTSUPP, false) : FileSystem::give_access_list(fd, list);
  }
  bool keep_holders(const Fd& fd, std::optional<unsigned> mode, const PreviousHolders& lost) override {
    return no_lists_given || lists_hidden ? (errno = EOPNOTSUPP, false) : FileSystem::keep_holders(fd, mode, lost);
  }
  bool read_acl_on(const Fd& fd, std::optional<std::string>& acl) override {
    if (lists_hidden) return acl.reset(), true;
    return acl_read_error != 0 ? (errno = acl_read_error, false) : FileSystem::read_acl_on(fd, acl);
  }
  Fd open_existing(const Place& at, int flags) override {
    if (cut_off) return errno = ENOTCONN, Fd();
    if (unwritable.contains(at.path()) && (flags & O_ACCMODE) != O_RDONLY) return errno = EACCES, Fd();
    return FileSystem::open_existing(at, flags);
  }
  std::optional<Protection> protection_at(const Place& at) override {
    if (unexaminable.contains(at.path())) return std::nullopt;
    auto p = FileSystem::protection_at(at);
    if (p && shown_owner) p->uid = shown_owner->first, p->gid = shown_owner->second;
    if (p && lists_hidden) p->acl.reset();
    return p;
  }
  // Whether this process holds a descriptor open on the file at `at` (an
  // O_PATH one opens nothing on a server, and does not count).
  static bool open_here(const Place& at) {
    struct stat file {};
    if (::fstatat(at.folder->fd(), at.leaf.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0) return false;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
      struct stat st {};
      if (::stat(fd.path().c_str(), &st) != 0 || st.st_dev != file.st_dev || st.st_ino != file.st_ino) continue;
      std::ifstream info("/proc/self/fdinfo/" + fd.path().filename().string());
      unsigned long flags = 0;
      for (std::string key; info >> key;) {
        if (key == "flags:" && info >> std::oct >> flags) break;
      }
      if ((flags & O_PATH) == 0) return true;
    }
    return false;
  }
  bool rename_at(const Place& from, const Place& to) override {
    if (step == kRename && (target.empty() || to.path() == target)) {
      errno = rename_error;
      return false;
    }
    if ((step == kBusy || step == kBusyRemoving) && (target.empty() || to.path() == target)) {
      if (step == kBusyRemoving && !open_here(to)) remove_at(to);
      if (open_here(from) || open_here(to)) return errno = EBUSY, false;
    }
    if (step == kSnatched && (target.empty() || to.path() == target)) remove_at(from);
    if (!FileSystem::rename_at(from, to)) return false;
    if (step == kTakenOver && (target.empty() || to.path() == target)) {
      take_over(to);
      for (const auto& e : std::filesystem::directory_iterator(to.folder->name())) {
        const std::string name = e.path().filename().string();
        if (name.find(".kelp") != std::string::npos && !name.starts_with(".kelp-save")) remove_at({to.folder, name});
      }
    }
    return true;
  }
  bool remove_at(const Place& at) override {
    if (smb && (open_here(at) || removals_tried[at.path()]++ < late_closes)) return errno = EBUSY, false;
    return FileSystem::remove_at(at);
  }
  bool link_at(const Place& from, const Place& to) override {
    if (to.leaf == kLockFileName && lock_name_taken > 0 && lock_name_taken--) return errno = EEXIST, false;
    return link_error != 0 ? (errno = link_error, false) : FileSystem::link_at(from, to);
  }
  Locked lock(FileSystem& fs, const FolderRef& folder, LockBudget& budget, std::span<const FolderLock> held,
              const std::function<void()>& on_wait) override {
    if (no_lock) return {std::nullopt, {LockFailure::kRefused, Refusal::kNone, 0, std::nullopt}};
    return FolderLocker::lock(fs, folder, budget, held, on_wait);
  }
};

}  // namespace kelp::testing
