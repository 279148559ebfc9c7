#pragma once
// Replacing the whole contents of files without ever losing the old ones.
//
// Every step works at the place the walk found (FileSystem::resolve), so the
// links on the way are followed once and a name swapped meanwhile changes
// nothing.
//
// New contents go first to a temporary beside the file. When the name is a
// symbolic link, the temporary goes beside the file the link points to: the
// link stays a link, and its file gets the data. The temporary is named
// "<name>.kelp" and six random lower-case letters or digits, and is created
// exclusively. When anything already has that name (a user's file, a
// directory, a symbolic link), another name is tried; so no temporary is
// ever written through a link or over someone else's file. The temporary is
// held in use from its creation until it is renamed or removed, so that no
// other session's clean-up takes it for one that a killed session left. It
// is written whole, flushed to the disk and checked, and only then renamed
// over the file in one step. Where record locks stay on this machine
// (server_lock.hpp: sshfs, smbnetfs and their kin) the temporary is held in
// use only while it is written: no descriptor of it is open at its rename,
// which a server that refuses to rename an open file (SMB) would fail. On
// every failure the temporaries this process made are removed, and nothing
// else is touched.
//
// The new file takes the permission bits, the access list and, where the
// process may set them, the owner and group of the file whose contents it
// now holds. A copy takes them from the file it copies, read through the
// descriptor it reads. New contents take them from the file they replace.
// A name new to its folder gets 0666 less the umask (FileSystem::create_new).
// A temporary that will hold an existing file's contents is born private.
// When the model cannot be examined, the replacement fails: no file falls
// back to wider bits.
//
// Only a name that holds nothing, or a regular file that this user may
// write in place (FileSystem::may_write_at) and rename over
// (FileSystem::may_replace_at), is replaced. Anything else makes the
// replacement fail before anything is written: a directory, a FIFO or a
// device of that name, a write-protected file, another user's file in a
// sticky folder, a name the walk refused, or a file to copy that cannot be
// read whole.
#include <cstddef>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "safefiles/file_system.hpp"

namespace kelp {

// A set of files replaced together: each is staged (written whole to its
// temporary) and only when every one is ready are they renamed into place,
// in the order staged. This is how the backup cascade moves its
// generations: a failure while staging leaves every file as it was. The
// destructor removes every temporary not renamed into place, also when an
// exception (the end of input, a stop) leaves the caller early.
class FileReplacement {
 public:
  explicit FileReplacement(FileSystem& fs);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Writes `bytes` as the new contents of `to` to a temporary beside it.
  // false, with nothing staged for it, when the name was refused, the file
  // is neither absent nor a regular file this user may write and rename
  // over, or the temporary cannot be created, written whole, flushed or
  // closed.
  bool stage(const Resolution& to, std::string_view bytes);
  // The same with the contents of the regular file `from`, copied byte for
  // byte (a backup generation). false also when `from` cannot be examined
  // or read whole; failed() then names `from`.
  bool stage_copy(const Resolution& to, const Resolution& from);
  // Renames the staged files into place in the order they were staged, with
  // the signals that would end the program (interrupt, quit, hang-up,
  // termination) held back until the last: a save is never left half moved
  // by them. On a rename that fails it stops: the files before it are in
  // place, that one and the rest keep their old contents and their
  // temporaries are removed. true when every file is in place. `in_place`,
  // where given, hears of each file as soon as its rename is done: its
  // number in the order staged (from 0). `lost`, where given, is asked
  // before each rename why the lock the renames are made under no longer
  // holds (Refusal::kNone while it does): the commit stops there, for that
  // reason, so that a save overtaken while it stood still between two
  // renames puts nothing more in place.
  bool commit(const std::function<void(std::size_t)>& in_place = {}, const std::function<Refusal()>& lost = {});

  // The name (as given) of the file whose step failed last, "" when none,
  // and why.
  const std::string& failed() const { return failed_; }
  Refusal refusal() const { return refusal_; }
  // How many staged files commit has put in place, and how many are staged.
  std::size_t committed() const { return committed_; }
  std::size_t staged() const { return staged_.size(); }
  // The name (as given) of a file this commit put in place as a copy of
  // the file named `name` (stage_copy): where what `name` held is kept; ""
  // when none.
  std::string kept_as(std::string_view name) const;
  // The files this commit put in place from the staged file `from` (in the
  // order staged) up to the one before `to`, each with the name of the file
  // it is a copy of ("" for new contents).
  std::vector<std::pair<std::string, std::string>> put_in_place(std::size_t from, std::size_t to) const;

 private:
  struct Staged {
    std::string name;         // as given
    std::string copied_from;  // the name (as given) of the file copied; "" for new contents
    Place target;
    Place temp;
    bool temp_there = true;                    // until renamed into place or removed
    // The temporary held in use until then; where record locks stay on this
    // machine, only until it is written.
    std::unique_ptr<FileSystem::Lock> in_use;
  };
  // from: the file whose protection a copy takes, open for reading, found
  // at `from_at`; nullptr for new contents, which take the target's.
  template <class Write>
  bool stage_with(const Resolution& to, FileSystem::ReadFile* from, const Resolution* from_at, Write&& write);
  bool fail(const std::string& name, Refusal why);

  FileSystem& fs_;
  // Who is in which group, looked up once for the files staged together.
  FileSystem::GroupsRemembered groups_;
  std::vector<Staged> staged_;
  std::size_t committed_ = 0;
  std::string failed_;
  Refusal refusal_ = Refusal::kNone;
};

// Who writes a file, as a save's clean-up tells a live temporary of it from
// one a session left.
enum class Writer {
  // Any session, also without the folder's lock (GUSTRDAT, the listings,
  // the reports): a live temporary is held in use.
  kAnySession,
  // Only a save holding the folder's lock (the data files and their
  // backups): as kAnySession, and no temporary is live while this save
  // holds the folder's whole lock.
  kLockHolder,
  // The lock's own files (the lock file, made under a temporary name, and
  // a held file moved aside while a leftover is removed): a session holds
  // such a name a moment only, so one unchanged for a server lock's age is
  // its gone session's, whoever's it is.
  kLock,
};

// Removes from `folder` the temporaries of the files named in `names`
// (without folder) that a session left behind: regular files only; every
// other name is left alone. A temporary of a file any session writes, or
// only a locked save, goes where no replacement holds it in use
// (FileSystem::remove_unheld). Where record locks stay on one machine
// (server_lock.hpp) such a lock tells nothing of another machine's
// sessions: such a temporary goes by its age alone (a server lock's, by
// the server's clock), unless it is a locked save's and this save holds
// the folder's whole lock (`whole`: its record lock and its server lock),
// which no session writing one still holds: then each goes, whatever its
// age (one of a session that stood still and was overtaken among them,
// which must never land). The lock's own temporaries go by their age alone
// on every file system, where this user may remove them. Only for a save
// that holds the folder's lock.
void remove_stale_temporaries(FileSystem& fs, const FolderRef& folder, const std::map<std::string, Writer>& names,
                              bool whole = false);

// Replaces the whole contents of the file `to` (resolved once) by `bytes`,
// as above. true on success; on failure the file is as it was and no
// temporary remains.
// `why`, where given, receives why it failed.
bool replace_at(FileSystem& fs, const Resolution& to, std::string_view bytes, Refusal* why = nullptr);
// The same for a name not yet resolved.
bool replace_file(FileSystem& fs, const std::string& path, std::string_view bytes, Refusal* why = nullptr);

}  // namespace kelp
