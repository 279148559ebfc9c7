#include "safefiles/file_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ios>
#include <random>
#include <sstream>
#include <streambuf>
#include <thread>

#include "safefiles/access_lists.hpp"

namespace kelp {

namespace {

constexpr std::size_t kBufferBytes = 65536;

// Reads a descriptor it owns through a buffer. A read error throws out of
// underflow; the stream's read call catches it and sets its badbit, as it
// does for any file stream.
class FdInBuf : public std::streambuf {
 public:
  explicit FdInBuf(Fd fd) : fd_(std::move(fd)) {}
  const Fd& fd() const { return fd_; }

 protected:
  int_type underflow() override {
    for (;;) {
      const ssize_t got = ::read(fd_.get(), buf_.data(), buf_.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw std::ios_base::failure("read error");
      if (got == 0) return traits_type::eof();
      setg(buf_.data(), buf_.data(), buf_.data() + got);
      return traits_type::to_int_type(buf_[0]);
    }
  }
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    // The descriptor stands past what the buffer holds unread.
    if (dir == std::ios_base::cur) off -= egptr() - gptr();
    const int whence = dir == std::ios_base::beg ? SEEK_SET : dir == std::ios_base::cur ? SEEK_CUR : SEEK_END;
    const off_t at = ::lseek(fd_.get(), off, whence);
    setg(nullptr, nullptr, nullptr);
    return at < 0 ? pos_type(off_type(-1)) : pos_type(at);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
    return seekoff(off_type(pos), std::ios_base::beg, which);
  }

 private:
  Fd fd_;
  std::array<char, kBufferBytes> buf_{};
};

// Writes to a descriptor it owns through a buffer. A write that fails (a
// full disk) fails the stream when the buffer is written out, at the latest
// at its close.
class FdOutBuf : public std::streambuf {
 public:
  explicit FdOutBuf(Fd fd) : fd_(std::move(fd)) { setp(buf_.data(), buf_.data() + buf_.size()); }
  ~FdOutBuf() override { drain(); }
  FdOutBuf(const FdOutBuf&) = delete;
  FdOutBuf& operator=(const FdOutBuf&) = delete;

  // Writes out what is buffered, puts the file on the disk when `to_disk`,
  // and closes it. false when any of that failed, with errno set to the
  // first error.
  bool finish(bool to_disk) {
    if (!fd_) return false;
    drain();
    if (to_disk && ::fsync(fd_.get()) != 0) note(errno);
    if (!fd_.close()) note(errno);
    errno = error_;
    return error_ == 0;
  }

 protected:
  int_type overflow(int_type ch) override {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  // Writes the buffer out. After one failure nothing more is written.
  bool drain() {
    const char* data = pbase();
    std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    setp(buf_.data(), buf_.data() + buf_.size());
    while (n > 0 && error_ == 0 && fd_) {
      const ssize_t done = ::write(fd_.get(), data, n);
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) note(done < 0 ? errno : ENOSPC);  // nothing written: no room
      data += std::max<ssize_t>(done, 0);
      n -= static_cast<std::size_t>(std::max<ssize_t>(done, 0));
    }
    return error_ == 0 && fd_;
  }
  void note(int error) {
    if (error_ == 0) error_ = error;
  }

  Fd fd_;
  std::array<char, kBufferBytes> buf_{};
  int error_ = 0;  // the first write, flush or close that failed
};

// A file open for writing. `to_disk`: its close puts it on the disk first
// (a file made new, which is renamed into place).
class FdOut : public std::ostream {
 public:
  FdOut(Fd fd, bool to_disk) : std::ostream(nullptr), buf_(std::move(fd)), to_disk_(to_disk) { rdbuf(&buf_); }
  bool finish() { return buf_.finish(to_disk_); }

 private:
  FdOutBuf buf_;
  bool to_disk_;
};

std::optional<FileSystem::Protection> protection_of_fd(int fd);

// A file open for reading; its descriptor stays at hand for its protection.
class FdReadFile : public FileSystem::ReadFile {
 public:
  explicit FdReadFile(Fd fd) : buf_(std::move(fd)) { rdbuf(&buf_); }
  std::optional<FileSystem::Protection> protection() override { return protection_of_fd(buf_.fd().get()); }
  std::optional<std::pair<std::uint64_t, std::uint64_t>> id() override {
    struct stat st {};
    if (::fstat(buf_.fd().get(), &st) != 0) return std::nullopt;
    return std::pair<std::uint64_t, std::uint64_t>(st.st_dev, st.st_ino);
  }

 private:
  FdInBuf buf_;
};

// A record lock held through an open file, let go when its descriptor
// closes.
class RecordLock : public FileSystem::Lock {
 public:
  explicit RecordLock(Fd fd) : fd_(std::move(fd)) {}

 private:
  Fd fd_;
};

constexpr int kPathFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// The folder open on `fd` as a Folder named `name`; nullptr when fd is not
// open.
FolderRef folder_of(Fd fd, std::string name) {
  if (!fd) return nullptr;
  return std::make_shared<const Folder>(std::move(fd), std::move(name));
}

FolderRef root_folder() { return folder_of(Fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)), "/"); }

// The components of a path pushed onto `todo` so that the first is walked
// first (taken from the back).
void push_components(std::vector<std::string>& todo, const std::filesystem::path& p) {
  std::vector<std::string> parts;
  for (const auto& part : p.relative_path()) parts.push_back(part.string());
  todo.insert(todo.end(), parts.rbegin(), parts.rend());
}

// The name of the folder `part` in the folder named `name`, as walked. ".."
// takes the last component off, because the walk holds no link and so that
// is where ".." leads; "/.." stays "/".
std::string child_name(const std::string& name, const std::string& part) {
  namespace stdfs = std::filesystem;
  const stdfs::path p = name == "." ? stdfs::path() : stdfs::path(name);
  if (part != "..") return (p / part).string();
  if (p.has_filename() && p.filename() != "..") {
    const stdfs::path up = p.parent_path();
    return up.empty() ? std::string(".") : up.string();
  }
  return p.has_root_directory() ? p.string() : (p / "..").string();
}

// Whether a user other than this one, root aside, may write in the folder
// open on `folder` whose status is `st`, and so could have planted a link
// there: its owner, where that is another user; its group, or others, by
// the bits (or by the list's entries); a user or group its access list
// names with write.
bool others_may_write(int folder, const struct stat& st) {
  const uid_t me = ::geteuid();
  if (st.st_uid != me && st.st_uid != 0) return true;
  const FolderWriters writers = writers_in(folder, st);
  return writers.group || writers.others ||
         std::ranges::any_of(writers.users, [&](const NamedEntry& e) { return e.writes && e.id != me; }) ||
         std::ranges::any_of(writers.groups, &NamedEntry::writes);
}

// Whether the link whose status is `link`, met in `folder`, is followed as
// it is: a link of this user's or of root's, or one in a folder no one else
// may write. Any other is followed only to a file of its own owner's.
bool link_trusted(const struct stat& link, const Folder& folder) {
  if (link.st_uid == ::geteuid() || link.st_uid == 0) return true;
  struct stat here {};
  return ::fstat(folder.fd(), &here) == 0 && !others_may_write(folder.fd(), here);
}

// The target of the link open on fd (O_PATH); nullopt when it cannot be
// read.
std::optional<std::string> link_target(int fd) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t got = ::readlinkat(fd, "", target.data(), target.size());
    if (got < 0) return std::nullopt;
    if (static_cast<std::size_t>(got) < target.size()) {
      target.resize(static_cast<std::size_t>(got));
      return target;
    }
    target.resize(2 * target.size());  // perhaps cut: read again with room
  }
}

int fstat_at(const Place& at, struct stat& st) {
  return ::fstatat(at.folder->fd(), at.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW);
}

Fd open_at(const Place& at, int flags, unsigned mode = 0) {
  return Fd(::openat(at.folder->fd(), at.leaf.c_str(), flags, static_cast<mode_t>(mode)));
}

bool too_many_files(int error) { return error == EMFILE || error == ENFILE; }

// A temporary's name: the file's, this suffix, and this many characters
// of kTempChars.
constexpr std::string_view kTempSuffix = ".kelp";
constexpr std::size_t kTempRandom = 6;
constexpr std::string_view kTempChars = "abcdefghijklmnopqrstuvwxyz0123456789";

// Linux follows at most 40 links in one name; a longer chain is a loop.
constexpr int kMostLinks = 40;

// What a walk found: the place a name leads to, or why it leads nowhere.
using Walked = std::variant<Place, Refusal>;

// Walks `path` from `folder` (an absolute path from the root), counting the
// links it follows in `links`. Where another user's link might have been
// planted (link_trusted), the link's own target is walked to its end first,
// further links followed, and the walk goes on from what it found only
// where that is the link's owner's: the place examined is the place the
// walk goes on from.
Walked walk(FolderRef folder, const std::string& path, int& links) {
  if (!path.empty() && path.front() == '/') folder = root_folder();
  if (!folder) return Refusal::kUnreachable;
  // The components still to walk, the next one last.
  std::vector<std::string> todo;
  push_components(todo, path);
  while (!todo.empty()) {
    std::string part = std::move(todo.back());
    todo.pop_back();
    const bool last = todo.empty();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      folder = folder_of(Fd(::openat(folder->fd(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC)),
                         child_name(folder->name(), part));
      if (!folder) return Refusal::kUnreachable;
      continue;
    }
    Fd fd(::openat(folder->fd(), part.c_str(), kPathFlags));
    if (!fd) {
      if (errno == EACCES) return Refusal::kFolderNotSearchable;
      if (too_many_files(errno)) return Refusal::kTooManyFiles;
      if (errno != ENOENT) return Refusal::kUnreachable;
      return last ? Walked(Place{folder, part}) : Walked(Refusal::kNoFolder);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Refusal::kUnreachable;
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMostLinks) return Refusal::kUnreachable;
      // The link read is the link examined: both through one descriptor.
      const auto to = link_target(fd.get());
      if (!to || to->empty()) return Refusal::kUnreachable;
      if (link_trusted(st, *folder)) {
        push_components(todo, *to);
        if (to->front() == '/' && !(folder = root_folder())) return Refusal::kUnreachable;
        continue;
      }
      // Followed only to a file (or folder) its owner owns: a link that
      // leads to nothing, or to another user's, may have been planted to
      // lead this user's save into it.
      Walked end = walk(folder, *to, links);
      if (const auto* why = std::get_if<Refusal>(&end)) {
        return *why == Refusal::kNoFolder ? Refusal::kForeignLink : *why;
      }
      const Place& at = std::get<Place>(end);
      Fd there(at.leaf == "." ? ::openat(at.folder->fd(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC)
                              : ::openat(at.folder->fd(), at.leaf.c_str(), kPathFlags));
      struct stat target {};
      if (!there) {
        if (too_many_files(errno)) return Refusal::kTooManyFiles;
        return errno == ENOENT ? Refusal::kForeignLink : Refusal::kUnreachable;
      }
      if (::fstat(there.get(), &target) != 0) return Refusal::kUnreachable;
      if (target.st_uid != st.st_uid) return Refusal::kForeignLink;
      if (last) return end;
      if (!S_ISDIR(target.st_mode)) return Refusal::kNoFolder;
      folder = at.leaf == "." ? at.folder : folder_of(std::move(there), child_name(at.folder->name(), at.leaf));
      continue;
    }
    if (last) return Place{folder, part};
    if (!S_ISDIR(st.st_mode)) return Refusal::kNoFolder;
    folder = folder_of(std::move(fd), child_name(folder->name(), part));
  }
  // A name that ends in "." or ".." (or a link to a folder) names the
  // folder itself.
  return Place{folder, "."};
}

}  // namespace

std::optional<std::pair<std::uint64_t, std::uint64_t>> Folder::id() const {
  struct stat st {};
  if (::fstat(fd(), &st) != 0) return std::nullopt;
  return std::pair<std::uint64_t, std::uint64_t>{st.st_dev, st.st_ino};
}

bool holds(const Place& at, const Fd& fd) {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd.get(), &open) == 0 && fstat_at(at, named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

bool may_write_in(const Folder& folder) {
  if (::faccessat(folder.fd(), ".", W_OK | X_OK, AT_EACCESS) == 0) return true;
  return errno != EACCES && errno != EPERM && errno != EROFS;
}

std::string mount_type(std::string_view mount_info, std::uint64_t dev) {
  const std::string device = std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
  std::istringstream lines{std::string(mount_info)};
  for (std::string line; std::getline(lines, line);) {
    // id, parent, major:minor, root, mount point, options, optional
    // fields, "-", type, source, options.
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    if (fields.size() < 9 || fields[2] != device) continue;
    const auto dash = std::find(fields.begin() + 6, fields.end(), "-");
    if (dash != fields.end() && dash + 1 != fields.end()) return dash[1];
  }
  return {};
}

bool smb_client(std::string_view type) { return type.starts_with("fuse.") && type.find("smb") != std::string_view::npos; }

bool served_over_network(std::string_view type) {
  return type == "fuse" || type.starts_with("fuse.") || type.starts_with("nfs") || type == "cifs" || type == "smb3";
}

Place temporary_beside(const Place& target) {
  static std::mt19937 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  std::uniform_int_distribution<std::size_t> pick(0, kTempChars.size() - 1);
  std::string name = target.leaf + std::string(kTempSuffix);
  for (std::size_t k = 0; k < kTempRandom; ++k) name += kTempChars[pick(random)];
  return {target.folder, std::move(name)};
}

bool is_temporary_of(std::string_view name, std::string_view target) {
  if (name.size() != target.size() + kTempSuffix.size() + kTempRandom || !name.starts_with(target)) return false;
  name.remove_prefix(target.size());
  if (!name.starts_with(kTempSuffix)) return false;
  name.remove_prefix(kTempSuffix.size());
  return std::ranges::all_of(name, [](char c) { return kTempChars.find(c) != std::string_view::npos; });
}

std::string Place::path() const {
  if (folder->name() == ".") return leaf;
  return (std::filesystem::path(folder->name()) / leaf).string();
}

FolderRef FileSystem::working_folder() { return folder_of(Fd(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)), "."); }

Resolution FileSystem::resolve(const std::string& path) {
  int links = 0;
  const bool absolute = !path.empty() && path.front() == '/';
  Walked end = walk(absolute ? nullptr : working_folder(), path, links);
  if (auto* at = std::get_if<Place>(&end)) return {path, std::move(*at)};
  return {path, std::get<Refusal>(end)};
}

FileSystem::Kind FileSystem::kind_at(const Place& at) {
  struct stat st {};
  if (fstat_at(at, st) != 0) return errno == ENOENT || errno == ENOTDIR ? Kind::kAbsent : Kind::kUnknown;
  return S_ISREG(st.st_mode) ? Kind::kRegular : Kind::kOther;
}

Refusal refusal_of(int error, FileStep step) {
  switch (error) {
    case EACCES:
    case EPERM:
      switch (step) {
        case FileStep::kRead:
          return Refusal::kNotReadable;
        case FileStep::kWrite:
          return Refusal::kWriteProtected;
        case FileStep::kCreate:
        case FileStep::kRename:
          return Refusal::kFolderNotWritable;
      }
      break;
    case ENOENT:
      return step == FileStep::kRead ? Refusal::kMissing : Refusal::kNoFolder;
    case ENOTDIR:
      return Refusal::kNoFolder;
    case ENOSPC:
    case EDQUOT:
      return Refusal::kNoRoom;
    case EROFS:
      return Refusal::kReadOnly;
    case EFBIG:
      return Refusal::kTooLarge;
    case EIO:
      return Refusal::kIoError;
    case EBUSY:
      return Refusal::kInUse;
    case EMFILE:
    case ENFILE:
      return Refusal::kTooManyFiles;
    case ELOOP:
    case EISDIR:
    case ENXIO:
    case ENODEV:
    case ETXTBSY:
      return Refusal::kNotRegular;
    default:
      break;
  }
  return step == FileStep::kRead ? Refusal::kReadError : Refusal::kFailed;
}

Refusal FileSystem::refusal_at(const Place& at, FileStep step, int error) {
  struct stat st {};
  if (fstat_at(at, st) != 0) {
    if (errno == EACCES) return Refusal::kFolderNotSearchable;
    if (errno != ENOENT && errno != ENOTDIR) return Refusal::kUnreachable;
    // Nothing there: a permission error is the folder's.
    if (step == FileStep::kRead) return Refusal::kMissing;
    if (error == EACCES || error == EPERM) return Refusal::kFolderNotWritable;
  } else if (!S_ISREG(st.st_mode)) {
    return Refusal::kNotRegular;
  } else if (step == FileStep::kRename && (error == EEXIST || error == EACCES || error == EPERM) &&
             smb_client(mount_type(mount_info(), st.st_dev)) && may_write_in(*at.folder)) {
    // An SMB server refuses to rename or remove a file another client
    // holds open (a sharing violation), and a FUSE client may answer it
    // with a permission error, or with the error of the removal of the
    // target it tried first: in a folder this user may write, the file is
    // in use.
    return Refusal::kInUse;
  } else if (step == FileStep::kRename && error == EPERM) {
    // A sticky folder's rule; in a folder without it that this user may
    // write, the file itself refuses (marked immutable or append-only).
    struct stat folder {};
    const bool sticky = ::fstat(at.folder->fd(), &folder) != 0 || (folder.st_mode & S_ISVTX) != 0;
    return sticky || !may_write_in(*at.folder) ? Refusal::kNotRenamable : Refusal::kFailed;
  } else if (step == FileStep::kWrite && (error == EACCES || error == EPERM) &&
             smb_client(mount_type(mount_info(), st.st_dev))) {
    // Through an SMB client every file shows as the user's who mounted it,
    // whoever owns it on the server: neither the owner nor the bits it
    // shows say why its server refused the write.
    return Refusal::refused_by_server();
  } else if (step == FileStep::kWrite && (error == EACCES || error == EPERM) && st.st_uid != ::geteuid() &&
             (st.st_mode & S_IWUSR) != 0) {
    // Its owner may write it: not protected, only not this user's to write.
    return Refusal::others_file(st.st_uid);
  }
  return refusal_of(error, step);
}

namespace {

// The name of the extended attribute that holds a file's access list.
constexpr const char* kAccessAclName = "system.posix_acl_access";

bool no_acl_here(int error) { return error == ENODATA || error == ENOTSUP || error == EOPNOTSUPP; }

// The access list of a file through `get` (fgetxattr or getxattr): none
// when the file has none or its file system keeps none; false when it
// cannot be read.
template <class Get>
bool read_acl(Get&& get, std::optional<std::string>& acl) {
  acl.reset();
  for (int tries = 0; tries < 4; ++tries) {
    const ssize_t size = get(nullptr, 0);
    if (size < 0) return no_acl_here(errno);
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t got = get(value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      acl = std::move(value);
      return true;
    }
    if (errno != ERANGE) return no_acl_here(errno);  // ERANGE: it grew meanwhile
  }
  return false;
}

// The access list of the file open on fd, as read_acl reads it.
bool read_acl_of(int fd, std::optional<std::string>& acl) {
  return read_acl([fd](char* v, std::size_t n) { return ::fgetxattr(fd, kAccessAclName, v, n); }, acl);
}

std::optional<FileSystem::Protection> protection_of(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  return FileSystem::Protection{st.st_mode & 0777u, st.st_uid, st.st_gid, std::nullopt};
}

std::optional<FileSystem::Protection> protection_of_fd(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  auto p = protection_of(st);
  return p && read_acl_of(fd, p->acl) ? p : std::nullopt;
}

// The model has no access list, so one that the folder's default gave the
// new file on fd must go. Only a list the file has is removed: a file
// system that keeps none, or a file that has none, leaves nothing to
// remove, whatever a removal would answer. A list read on the file (or one
// that could not be read) that cannot be removed, whatever the error (a
// file system may show lists and refuse their removal as unsupported),
// stays: false, unless it was gone meanwhile (ENODATA).
bool without_acl(FileSystem& fs, const Fd& fd) {
  std::optional<std::string> acl;
  if (fs.read_acl_on(fd, acl) && !acl) return true;
  return fs.remove_acl(fd) || errno == ENODATA;
}

// Whether the folder open on `folder` is reached through a network mount
// (served_over_network).
bool reached_over_network(FileSystem& fs, int folder) {
  struct stat st {};
  return ::fstat(folder, &st) == 0 && served_over_network(mount_type(fs.mount_info(), st.st_dev));
}

// Gives the new file open on fd, made in the folder open on `folder`, the
// owner, group, access list and permission bits of the model, as far as
// this process may: only root can give a file away, and a group can be set
// by its members. An owner or a group that stays another than the model's
// must neither open the file to anyone nor shut out those the model let
// in: this user, its owner now, keeps what the model's file system let it
// do (its answers in the model); where the file system keeps access lists,
// the model's owner and group keep their rights by named entries while the
// folder lets them write in it, and the file's own group gets no more than
// its members had (keep_previous_holders); where it keeps none, the
// group's bits and others' become what both had, so no one gains access,
// except through a network mount: its server may go by lists the mount
// does not show, and gives each new file the folder's default list, whose
// mask is the group bits, so those stay the model's.
// false when the file would end up wider open than its model: an access
// list that cannot be given or taken away, or bits that cannot be set on a
// file system that keeps permissions.
bool take_protection(FileSystem& fs, const Fd& fd, int folder, const FileSystem::Protection& from) {
  if (!fs.change_owner(fd, from.uid, from.gid) && !fs.change_owner(fd, static_cast<unsigned>(-1), from.gid)) {
    // Owner and group stay this process's; the list or the bits below decide.
  }
  struct stat now {};
  if (::fstat(fd.get(), &now) != 0) return false;
  PreviousHolders lost;
  if (now.st_uid != from.uid) lost.owner = from.uid;
  if (now.st_gid != from.gid) lost.group = from.gid;
  lost.saver_may = from.may;
  lost.saver_asked = from.asked;
  const bool kept = !lost.owner && !lost.group;
  if (!kept) {
    // Who may write in the folder today: one who left gets nothing of its
    // own. A folder that cannot be examined says nothing of anyone.
    struct stat dir {};
    const bool seen = ::fstat(folder, &dir) == 0;
    const FolderWriters writers = seen ? writers_in(folder, dir) : FolderWriters{};
    lost.owner_writes =
        !seen || !lost.owner || user_may_write(writers, dir, *lost.owner, fs.known_groups_of(*lost.owner));
    // A group the folder lets write by any of its members, one by one where
    // they can be listed.
    if (seen && lost.group) {
      const std::vector<unsigned> members = fs.known_members_of(*lost.group);
      lost.group_writes = members.empty() ? group_may_write(writers, dir, *lost.group)
                                          : std::ranges::any_of(members, [&](unsigned uid) {
                                              return user_may_write(writers, dir, uid, fs.known_groups_of(uid));
                                            });
    }
  }
  mode_t mode = from.mode & 0777;
  if (from.acl) {
    if (::fsetxattr(fd.get(), kAccessAclName, from.acl->data(), from.acl->size(), 0) != 0) return false;
    // The list's own bits: its mask is what its entries now need.
    return kept || fs.keep_holders(fd, std::nullopt, lost);
  }
  if (!kept && fs.keep_holders(fd, mode, lost)) return true;
  // This user, its owner now, keeps what it could do before.
  if (lost.owner) {
    const unsigned had = with_answers(own_rights_by_bits(from.mode, from.uid, from.gid), from.asked, from.may);
    mode = (mode & ~0700u) | (had << 6);
  }
  // Another group, and the previous group's members now others, have what
  // both had: neither had more before. Not through a network mount, whose
  // server keeps the lists: there the group bits are the mask of the list
  // it gave the new file from the folder's default, which must let each
  // named member through as the old file's mask did.
  if (lost.group && !reached_over_network(fs, folder)) {
    const mode_t both = (mode >> 3) & mode & 07;
    mode = (mode & 0700) | (both << 3) | both;
  }
  if (!without_acl(fs, fd)) return false;
  // A file system without permissions of its own shows the same bits for
  // every file: good enough when they open it no wider than wanted.
  return fs.give_mode(fd, mode) == 0u;
}

}  // namespace

std::unique_ptr<FileSystem::ReadFile> FileSystem::open_read_at(const Place& at) {
  // Not blocking at the open: a FIFO put in the file's place meanwhile is
  // refused below instead of waiting for a writer.
  Fd fd = open_at(at, kReadFlags);
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd.get(), F_SETFL, 0) != 0) return nullptr;
  return std::make_unique<FdReadFile>(std::move(fd));
}

std::optional<FileSystem::Protection> FileSystem::protection_at(const Place& at) {
  // The file is held without being opened for reading, which its bits may
  // not allow; its access list is read through the descriptor's own name.
  Fd fd = open_at(at, kPathFlags);
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0) return std::nullopt;
  auto p = protection_of(st);
  if (!p) return std::nullopt;
  const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
  const auto by_self = [&](char* v, std::size_t n) { return ::getxattr(self.c_str(), kAccessAclName, v, n); };
  if (read_acl(by_self, p->acl)) return p;
  // Without /proc: all of it through the file opened for reading.
  Fd readable = open_at(at, kReadFlags);
  return readable ? protection_of_fd(readable.get()) : std::nullopt;
}

FileSystem::NewFile FileSystem::create_new(const Place& at, const Protection* like) {
  NewFile made;
  // A file that will hold an existing file's content is born private and
  // widened only to its model's protection: no one can open it meanwhile.
  Fd fd = create_exclusive(at, like != nullptr ? 0600 : 0666);
  if (!fd) {
    const int error = errno;
    // A network file system may answer a name another machine took
    // meanwhile with another error (its server's failure of any kind): a
    // name that holds something now is taken all the same.
    const Kind there = kind_at(at);
    made.taken = error == EEXIST || there == Kind::kRegular || there == Kind::kOther;
    made.why = refusal_at(at, FileStep::kCreate, error);
    return made;
  }
  const auto unmake = [&](Refusal why) {
    made.why = why;
    ::unlinkat(at.folder->fd(), at.leaf.c_str(), 0);
  };
  if (like != nullptr && !take_protection(*this, fd, at.folder->fd(), *like)) {
    unmake(Refusal::kNoProtection);
    return made;
  }
  // The file is held in use from here on. A clean-up may have taken its
  // write lock before this hold was had: it then removes the file, and the
  // link count shows it.
  Fd hold(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
  if (!hold) {
    unmake(refusal_of(errno, FileStep::kCreate));
    return made;
  }
  const bool held = record_lock(hold, /*exclusive=*/false) == 0;
  struct stat st {};
  if ((!held && lock_busy(errno)) || ::fstat(fd.get(), &st) != 0 || st.st_nlink == 0) {
    made.taken = true;
    return made;
  }
  // A file system without record locks holds nothing: the file is still
  // written, unguarded.
  made.held = held ? std::make_unique<RecordLock>(std::move(hold)) : std::make_unique<Lock>();
  made.out = std::make_unique<FdOut>(std::move(fd), /*to_disk=*/true);
  return made;
}

Fd FileSystem::create_exclusive(const Place& at, unsigned mode) {
  return open_at(at, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

Fd FileSystem::open_existing(const Place& at, int flags) { return open_at(at, flags & ~O_CREAT); }

std::unique_ptr<std::ostream> FileSystem::open_write_at(const Place& at, bool /*binary*/, bool append) {
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (append ? O_APPEND : 0);
  Fd fd = open_at(at, flags, 0666);
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd.get(), F_SETFL, append ? O_APPEND : 0) != 0) {
    return nullptr;
  }
  if (!append && ::ftruncate(fd.get(), 0) != 0) return nullptr;
  return std::make_unique<FdOut>(std::move(fd), /*to_disk=*/false);
}

std::optional<unsigned> FileSystem::give_mode(const Fd& fd, unsigned mode) {
  change_mode(fd, mode);  // refused where the file system keeps no permissions
  struct stat now {};
  if (::fstat(fd.get(), &now) != 0) return std::nullopt;
  return static_cast<unsigned>(now.st_mode) & 0666u & ~mode;
}

bool FileSystem::change_mode(const Fd& fd, unsigned mode) { return ::fchmod(fd.get(), static_cast<mode_t>(mode)) == 0; }

bool FileSystem::change_owner(const Fd& fd, unsigned uid, unsigned gid) {
  return ::fchown(fd.get(), static_cast<uid_t>(uid), static_cast<gid_t>(gid)) == 0;
}

bool FileSystem::remove_acl(const Fd& fd) { return ::fremovexattr(fd.get(), kAccessAclName) == 0; }

bool FileSystem::read_acl_on(const Fd& fd, std::optional<std::string>& acl) { return read_acl_of(fd.get(), acl); }

bool FileSystem::give_access_list(const Fd& fd, const AccessList& list) { return set_access_list(fd.get(), list); }

bool FileSystem::keep_holders(const Fd& fd, std::optional<unsigned> mode, const PreviousHolders& lost) {
  return keep_previous_holders(fd.get(), mode, lost, [this](unsigned uid) { return known_groups_of(uid); });
}

void FileSystem::ask_rights(const Place& at, Protection& p) {
  for (const auto& [flags, right] : {std::pair{O_RDONLY, 4u}, std::pair{O_WRONLY, 2u}}) {
    const Fd fd = open_existing(at, flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd || errno == EACCES || errno == EPERM || errno == EROFS) p.asked |= right;
    if (fd) p.may |= right;
  }
}

FileSystem::GroupsRemembered::~GroupsRemembered() {
  if (--fs_.remembering_ > 0) return;
  fs_.groups_known_.clear();
  fs_.members_known_.clear();
}

std::optional<std::vector<unsigned>> FileSystem::known_groups_of(unsigned uid) {
  if (remembering_ == 0) return groups_of(uid);
  const auto it = groups_known_.find(uid);
  return it != groups_known_.end() ? it->second : groups_known_[uid] = groups_of(uid);
}

std::vector<unsigned> FileSystem::known_members_of(unsigned gid) {
  if (remembering_ == 0) return members_of(gid);
  const auto it = members_known_.find(gid);
  return it != members_known_.end() ? it->second : members_known_[gid] = members_of(gid);
}

std::optional<std::vector<unsigned>> FileSystem::groups_of(unsigned uid) { return groups_in_databases(uid); }

std::vector<unsigned> FileSystem::members_of(unsigned gid) { return members_in_databases(gid); }

bool FileSystem::examine_at(const Place& at, struct stat& st) { return fstat_at(at, st) == 0; }

int FileSystem::record_lock(const Fd& fd, bool exclusive) { return try_record_lock(fd, exclusive); }

std::string FileSystem::mount_info() {
  std::ifstream in("/proc/self/mountinfo");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool FileSystem::close(std::ostream& out) {
  out.flush();
  const bool ok = !out.fail();
  if (auto* f = dynamic_cast<FdOut*>(&out)) return f->finish() && ok;
  // A stream of another kind says nothing of why it failed.
  if (!ok) errno = EIO;
  return ok;
}

bool FileSystem::may_write_at(const Place& at) {
  struct stat st {};
  if (fstat_at(at, st) != 0) return errno == ENOENT;
  // No write bit at all: protected on purpose, for root too.
  if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) return errno = EACCES, false;
  // Asked of the file system that judges a write: the client's kernel of a
  // network mount may answer yes where its server refuses (sshfs checks
  // nothing here and lets the server judge each open). The open neither
  // creates nor truncates, waits for nothing (a lease, a FIFO put there
  // meanwhile), takes no terminal, and is closed at once: nothing is read,
  // written or locked.
  const Fd fd = open_existing(at, O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd) return true;
  // Only a refusal to write is an answer; any other failure (the file in
  // use, a lease, a network error) is left to the steps that follow, as
  // far as this machine's kernel lets this user write.
  const int error = errno;
  if (error == EACCES || error == EPERM || error == EROFS) return errno = error, false;
  if (error == ENOENT) return true;  // gone meanwhile: nothing there to refuse
  if (::faccessat(at.folder->fd(), at.leaf.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0) return true;
  if (errno != EPERM && errno != EROFS) errno = EACCES;
  return false;
}

bool FileSystem::may_replace_at(const Place& at) {
  struct stat st {};
  if (fstat_at(at, st) != 0) return errno == ENOENT;
  struct stat folder {};
  if (::fstat(at.folder->fd(), &folder) != 0) return false;
  const uid_t me = ::geteuid();
  return (folder.st_mode & S_ISVTX) == 0 || me == 0 || st.st_uid == me || folder.st_uid == me;
}

std::vector<std::string> FileSystem::regular_files_in(const Folder& folder) {
  std::vector<std::string> names;
  Fd fd(::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return names;
  DIR* dir = ::fdopendir(fd.get());
  if (dir == nullptr) return names;
  // The listing owns the descriptor now, and closedir closes it.
  const int at = fd.release();
  while (const dirent* e = ::readdir(dir)) {
    struct stat st {};
    if (::fstatat(at, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) names.emplace_back(e->d_name);
  }
  ::closedir(dir);
  return names;
}

bool FileSystem::remove_at(const Place& at) { return ::unlinkat(at.folder->fd(), at.leaf.c_str(), 0) == 0; }

bool FileSystem::remove_closed(const Place& at) {
  constexpr int kMostTries = 50;
  for (int k = 1;; ++k) {
    if (remove_at(at)) return true;
    if (errno != EBUSY || k == kMostTries) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool FileSystem::rename_at(const Place& from, const Place& to) {
  return ::renameat(from.folder->fd(), from.leaf.c_str(), to.folder->fd(), to.leaf.c_str()) == 0;
}

bool FileSystem::link_at(const Place& from, const Place& to) {
  return ::linkat(from.folder->fd(), from.leaf.c_str(), to.folder->fd(), to.leaf.c_str(), 0) == 0;
}

bool FileSystem::remove_unheld(const Place& at) {
  // A write lock needs a descriptor open for writing; a file this user may
  // not open so is not this user's to remove.
  Fd fd = open_at(at, O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || record_lock(fd, /*exclusive=*/true) != 0) {
    return false;
  }
  return holds(at, fd) && remove_at(at);
}

// ---- By name ----

std::unique_ptr<FileSystem::ReadFile> FileSystem::open_read(const std::string& path) { return open_read(resolve(path)); }

std::unique_ptr<FileSystem::ReadFile> FileSystem::open_read(const Resolution& name) {
  return name ? open_read_at(name.at()) : nullptr;
}

bool FileSystem::exists(const std::string& path) {
  const Resolution r = resolve(path);
  return r && kind_at(r.at()) != Kind::kAbsent;
}

}  // namespace kelp
