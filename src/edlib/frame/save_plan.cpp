#include "edlib/frame/save_plan.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

#include "edlib/frame/kind_files.hpp"
#include "sysutl/diskio.hpp"
#include "safefiles/file_replace.hpp"
#include "sysutl/files_shell.hpp"
#include "safefiles/folder_locks.hpp"
#include "sysutl/session.hpp"
#include "sysutl/terminal.hpp"
#include "sysutl/text.hpp"

namespace kelp {

namespace {

// What happened to a lock that ends a save.
constexpr std::string_view kStillHeld = "is still held by another session";
constexpr std::string_view kTaken = "was taken from this save";
constexpr std::string_view kTakenTooOften = "was taken from this save again and again";

// A message of the save: an empty line, then `text` in lines of at most 80
// columns (message_lines), the first starting " ++> ".
void say(Session& s, int out, std::string_view text) {
  s.write_line(out, "");
  s.write_line(out, message_lines(text));
  s.unit(out).flush();
}

// The folder as the messages name it: "this directory" for the working
// directory, else "the folder" and its full name, control characters
// escaped.
std::string folder_words(FileSystem& fs, const Folder& folder) {
  const FolderRef here = fs.working_folder();
  if (here && here->id() && here->id() == folder.id()) return "this directory";
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(folder.name(), ec);
  return "the folder " + shown_name(ec ? folder.name() : full.lexically_normal().string());
}

std::string capitalized(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// Those who may remove a lock file that this user may not: its owner (in a
// sticky folder), the folder's owner and root, as "a, b or c".
std::string who_may_remove(const LockFileOwners& owners) {
  std::vector<unsigned> ids;
  if (owners.sticky) ids.push_back(owners.file);
  ids.push_back(owners.folder);
  ids.push_back(0);
  std::vector<std::string> names;
  for (const unsigned id : ids) {
    const std::string name = user_name(id);
    if (std::ranges::find(names, name) == names.end()) names.push_back(name);
  }
  std::string words = names.front();
  for (std::size_t k = 1; k < names.size(); ++k) words += (k + 1 == names.size() ? " or " : ", ") + names[k];
  return words;
}

// What a name that should hold a lock file holds instead, by its file type
// bits.
std::string_view type_words(unsigned type) {
  switch (type) {
    case S_IFDIR:
      return "a directory";
    case S_IFIFO:
      return "a FIFO";
    case S_IFSOCK:
      return "a socket";
    case S_IFCHR:
    case S_IFBLK:
      return "a device";
    case S_IFLNK:
      return "a symbolic link";
    default:
      return "something else";
  }
}

std::string why_unlocked(const LockFault& fault) {
  const std::string file = "its lock file " + std::string(kLockFileName);
  switch (fault.failure) {
    case LockFailure::kCannotOpen:
      if (fault.owners && fault.owners->file != ::geteuid()) {
        std::string why = "no permission to open " + file + ", which belongs to " + user_name(fault.owners->file) +
                          "; removing that file while no one saves there restores locking";
        if (!fault.owners->removable) why += ", which only " + who_may_remove(*fault.owners) + " may do";
        return why;
      }
      if (fault.owners) return "no permission to open " + file;
      return file + " cannot be opened: " + std::string(refusal_words(fault.why));
    case LockFailure::kCannotCreate:
      return file + " cannot be created: " + std::string(refusal_words(fault.why));
    case LockFailure::kNotPlainFile:
      return "the name of its lock file holds " + std::string(type_words(fault.type)) + ", not a plain file";
    case LockFailure::kGoneEachTime:
      return file + " was removed each time before it could be opened";
    case LockFailure::kNoIdentity:
      return "its device and inode numbers cannot be read";
    case LockFailure::kRefused:
      return "its file system refuses locks";
    case LockFailure::kServerLockRefused:
      return "its lock file " + std::string(kServerLockName) + " cannot be created: " +
             std::string(refusal_words(fault.why));
    case LockFailure::kServerLockLeft:
      if (fault.owners && !fault.owners->removable) {
        return "its lock file " + std::string(kServerLockName) + ", left by a session that ended, belongs to " +
               user_name(fault.owners->file) + "; removing that file restores locking, which only " +
               who_may_remove(*fault.owners) + " may do";
      }
      return "its lock file " + std::string(kServerLockName) + ", left by a session that ended, cannot be removed: " +
             std::string(refusal_words(fault.why));
    case LockFailure::kServerLockNotPlainFile:
      return "the name of its lock file " + std::string(kServerLockName) + " holds " +
             std::string(type_words(fault.type)) + ", not a plain file";
    default:
      return std::string(refusal_words(Refusal::kFailed));
  }
}

void say_removed(Session& s, int out, const FolderLocks::Removed& left) {
  const LockHolder& holder = left.leftover.holder;
  const std::string whose = holder.host.empty() ? std::string("a session that cannot be named")
                                                : "process " + holder.process + " on host " + shown_name(holder.host);
  say(s, out,
      "The save lock that " + whose + " left in " + folder_words(s.files(), *left.folder) + " was removed: " +
          (left.leftover.process_ended ? "that process is no longer running."
                                       : "it was not renewed for 20 seconds by the server's clock, so that session "
                                         "is overtaken."));
}

void say_unlocked(Session& s, int out, const FolderLocks::Unlocked& folder) {
  const std::string where = capitalized(folder_words(s.files(), *folder.folder));
  if (folder.record_lock) {
    say(s, out,
        where + " cannot be locked against sessions through network mounts: " + why_unlocked(folder.fault) +
            ". A session saving in it through a network mount at the same moment could replace this save.");
    return;
  }
  say(s, out,
      where + " cannot be locked: " + why_unlocked(folder.fault) +
          ". Another session saving in it at the same moment could replace this save.");
}

// What stopped a save, said on the unit the user reads and, in a silent
// run, in its report first: the report keeps it however the wait that
// follows on the screen ends.
void say_stopped(Session& s, const SaveSetup& setup, std::string_view text) {
  if (setup.report != setup.out) say(s, setup.report, text);
  say(s, setup.out, text);
}

// Says that the save gives up on the lock of `folder`: `what` happened to
// it. Waits for RETURN.
SaveOutcome end_for_lock(Session& s, const SaveSetup& setup, const Folder& folder, std::string_view what) {
  say_stopped(s, setup,
              "The save lock of " + folder_words(s.files(), folder) + " " + std::string(what) +
                  ": nothing was saved, and the edits of this session are kept.");
  int reply = 0;
  prsret(s, setup.out, kKeyboard, reply);
  return SaveOutcome::kLockHeld;
}

// The three names of one cascade, resolved.
struct Resolved {
  Resolution data;
  Resolution backup;
  Resolution oldest;
};

// A file that stopped the save, with the cascade it belongs to.
struct Stop {
  StageFailure file;
  std::size_t cascade = 0;
  // The files a rename that failed left gone from the disk, with where what
  // each held is kept ("" where nowhere).
  std::vector<std::pair<std::string, std::string>> gone = {};
  // What the backups of the cascade that stopped hold now that they moved,
  // or where its lock was lost what it gave them, in words (moved_words);
  // "" where none moved.
  std::string moved = {};
  // Overtaken: another session took its lock over, and may have saved since.
  bool overtaken = false;
};

// Step 1: every name resolved once. The first that cannot be, when one
// cannot.
std::optional<Stop> resolve_all(FileSystem& fs, const std::vector<SaveFile>& files, std::vector<Resolved>& names) {
  for (std::size_t k = 0; k < files.size(); ++k) {
    const SaveFile& f = files[k];
    Resolved r{fs.resolve(f.data), fs.resolve(f.backup), fs.resolve(f.oldest)};
    for (const Resolution* n : {&r.data, &r.backup, &r.oldest}) {
      if (!*n) return Stop{{n->name(), n->refused()}, k};
    }
    names.push_back(std::move(r));
  }
  return std::nullopt;
}

std::vector<FolderRef> folders_of(const std::vector<Resolved>& names) {
  std::vector<FolderRef> folders;
  for (const Resolved& r : names) {
    for (const Resolution* n : {&r.data, &r.backup, &r.oldest}) folders.push_back(n->at().folder);
  }
  return folders;
}

// Step 3: the data files that are no longer what this session loaded or
// last saved (or cannot be compared with it), but for those the user has
// already let this save replace; with, for each, whether it could be read,
// and the stamp of what the warning is about.
struct Changed {
  std::size_t file;
  bool compared;
  std::optional<DiskStamp> seen;
};
std::vector<Changed> changed_on_disk(FileSystem& fs, const std::vector<SaveFile>& files,
                                     const std::vector<Resolved>& names, const std::vector<bool>& accepted) {
  std::vector<Changed> changed;
  for (std::size_t k = 0; k < files.size(); ++k) {
    const Place& at = names[k].data.at();
    // Gone since: saved as a new file, the backups left as they are.
    if (!files[k].on_disk || accepted[k] || fs.kind_at(at) == FileSystem::Kind::kAbsent) continue;
    const auto same = still_holds(fs, at, *files[k].on_disk);
    if (!same) changed.push_back({k, false, std::nullopt});
    if (same && !*same) changed.push_back({k, true, stamp_at(fs, at)});
  }
  return changed;
}

// Names each data file that another session may have saved since this one
// loaded or last saved it.
void name_changed(Session& s, int out, const std::vector<SaveFile>& files, const std::vector<Changed>& changed) {
  for (const Changed& c : changed) {
    const SaveFile& f = files[c.file];
    if (c.compared) {
      s.write_line(out, " " + f.data + " was changed on disk after this session loaded or last saved it:");
      s.write_line(out, " another session may have saved it. Saving keeps that version as " + f.backup + ".");
    } else {
      s.write_line(out, " " + f.data + " on disk cannot be read to compare it with what this session");
      s.write_line(out, " loaded or last saved: another session may have saved it.");
    }
  }
}

// The warning of name_changed, and whether to go on. true: go on.
bool confirm_replacing(Session& s, int out, const std::vector<SaveFile>& files, const std::vector<Changed>& changed) {
  clear(s, out);
  s.write_line(out, at_column(25, ">>> WARNING <<<"));
  name_changed(s, out, files, changed);
  s.write_line(out, " If you wish to \"Abort\" this save and reinspect your data, enter \"A\" below.");
  int reply = 0;
  abort0(s, out, kKeyboard, reply);
  return reply != -1;
}

// After the user let the save replace them: what the warning was about is
// what the session knows of those files, so that a change made after the
// warning was shown is asked about again.
void take_as_seen(std::vector<SaveFile>& files, const std::vector<Changed>& changed, std::vector<bool>& accepted) {
  for (const Changed& c : changed) {
    if (c.seen) {
      files[c.file].on_disk = *c.seen;
    } else {
      accepted[c.file] = true;  // unreadable: not asked about again in this save
    }
  }
}

// Step 4: no other save can be writing in a folder this one holds locked.
// The temporaries of every name the editors write (written_file_names) go
// where they are leftovers; those of the names this save resolved are
// written only by a save holding the lock, the others (GUSTRDAT, the
// listings, the reports) by any session.
void clean_up(FileSystem& fs, const FolderLocks& locks, const std::vector<Resolved>& names) {
  std::map<std::string, Writer> written;
  for (const std::string& name : written_file_names()) written.emplace(name, Writer::kAnySession);
  for (const Resolved& r : names) {
    for (const Resolution* n : {&r.data, &r.backup, &r.oldest}) written[n->at().leaf] = Writer::kLockHolder;
  }
  // So do those of lock files that a killed session was making, of server
  // locks a session moved aside to remove, and of the files a save made to
  // read a server's clock.
  written[std::string(kLockFileName)] = Writer::kLock;
  written[std::string(kServerLockName)] = Writer::kLock;
  for (const FolderLock& lock : locks.held()) remove_stale_temporaries(fs, lock.folder(), written, lock.whole());
}

// Step 5: both cascades checked and staged before the first file moves;
// `ends` receives where each cascade's staged files end, and `kept` the
// cascades whose backups had moved already.
std::optional<Stop> stage_all(FileSystem& fs, const std::vector<SaveFile>& files, const std::vector<Resolved>& names,
                              FileReplacement& cascade, std::vector<std::size_t>& ends, std::vector<std::size_t>& kept) {
  for (std::size_t k = 0; k < files.size(); ++k) {
    bool moved = false;
    const auto failed = backit(fs, files[k].words, names[k].data, names[k].backup, names[k].oldest, cascade, &moved);
    if (failed) return Stop{*failed, k};
    if (moved) kept.push_back(k);
    ends.push_back(cascade.staged());
  }
  return std::nullopt;
}

// What the files a commit put in place hold, where it stopped before the
// data file of their cascade (`put`: each with the file it copies, in the
// order staged), newest first: "RONDBAK now holds what RONDDAT holds;
// LASTBAK what RONDBAK held" (what a file held that moved since, or is
// gone, as `gone` names); "" where none moved. A save that lost its lock
// (`lost`) says only what it did, "RONDBAK was given what RONDDAT held;
// LASTBAK what RONDBAK held": another session may have saved since.
std::string moved_words(const std::vector<std::pair<std::string, std::string>>& put,
                        const std::vector<std::pair<std::string, std::string>>& gone, bool lost) {
  std::string words;
  for (auto it = put.rbegin(); it != put.rend(); ++it) {
    const auto& [name, from] = *it;
    const auto named = [&](const auto& p) { return p.first == from; };
    const bool held = lost || std::ranges::any_of(put, named) || std::ranges::any_of(gone, named);
    const char* verb = !words.empty() ? " what " : lost ? " was given what " : " now holds what ";
    words += (words.empty() ? "" : "; ") + shown_name(name) + verb + shown_name(from) + (held ? " held" : " holds");
  }
  return words;
}

// The names of the save that hold a file now.
std::vector<bool> there(FileSystem& fs, const std::vector<Resolved>& names) {
  std::vector<bool> found;
  for (const Resolved& r : names) {
    for (const Resolution* n : {&r.data, &r.backup, &r.oldest}) {
      found.push_back(fs.kind_at(n->at()) != FileSystem::Kind::kAbsent);
    }
  }
  return found;
}

// Step 6: the commit. A file is saved, and the session notes it at once,
// when the last of its cascade, the data file, is renamed into place: an end
// that comes before the save returns (end of input at a failure's message)
// names it. A cascade whose backups moved but whose data file did not
// leaves the data file in the backup, which a retry must not move on again.
// After a rename that fails every name of the save is looked at again: a
// server may remove a rename's target before it refuses the rename
// (smbnetfs), and a file gone is said and noted, with where what it held is
// kept.
std::optional<Stop> commit_all(Session& s, FileSystem& fs, std::vector<SaveFile>& files,
                               const std::vector<Resolved>& names, FileReplacement& cascade,
                               const std::vector<std::size_t>& ends, const FolderLocks& locks) {
  const auto in_place = [&](std::size_t staged) {
    const auto end = std::ranges::find(ends, staged + 1);
    if (end != ends.end()) s.note_saved(files[static_cast<std::size_t>(end - ends.begin())].data);
  };
  const std::vector<bool> before = there(fs, names);
  std::optional<Stop> stop;
  if (!cascade.commit(in_place, [&] { return locks.lost(); })) {
    const auto end = std::ranges::find_if(ends, [&](std::size_t e) { return cascade.committed() < e; });
    stop = Stop{{cascade.failed(), cascade.refusal()}, static_cast<std::size_t>(end - ends.begin())};
  }
  const std::vector<bool> after = there(fs, names);
  for (std::size_t k = 0, at = 0; k < names.size(); ++k) {
    for (const Resolution* n : {&names[k].data, &names[k].backup, &names[k].oldest}) {
      if (after[at]) {
        s.note_there(n->name());
      } else if (before[at] && stop) {
        stop->gone.emplace_back(n->name(), cascade.kept_as(n->name()));
        s.note_gone(n->name(), stop->gone.back().second);
      }
      ++at;
    }
  }
  if (stop) {
    const std::size_t k = stop->cascade;
    const Refusal why = stop->file.why.kind;
    stop->overtaken = why == Refusal::kOvertaken || why == Refusal::kTemporaryRemoved;
    const bool lost = stop->overtaken || why == Refusal::kConnectionLost;
    stop->moved = moved_words(cascade.put_in_place(k == 0 ? 0 : ends[k - 1], ends[k]), stop->gone, lost);
    if (!stop->moved.empty()) s.note_moved(files[k].data, stop->moved, stop->overtaken);
  }
  for (std::size_t k = 0; k < files.size(); ++k) {
    SaveFile& f = files[k];
    if (cascade.committed() >= ends[k]) {
      f.saved = true;
      f.on_disk = stamp_of(encode_record(f.words));
    }
  }
  return stop;
}

// What a failed save left gone, and what it moved before it stopped, in
// words: each file gone, and where what it held is kept; "" when nothing
// is gone and nothing moved.
std::string gone_words(const Stop& stop) {
  std::string words;
  for (const auto& [name, kept_as] : stop.gone) {
    words += shown_name(name) + " is gone from the disk: what it held is " +
             (kept_as.empty() ? std::string("lost") : "kept as " + shown_name(kept_as)) + ". ";
  }
  if (!stop.moved.empty()) {
    words += std::string(stop.overtaken ? "Before it was overtaken" : "Before it stopped") +
             ", this save moved the backups: " + stop.moved + ". ";
  }
  return words.empty() ? words : words + "The edits of this session are kept.";
}

// Says that the backups of each cascade of `kept` hold its data file
// already, so that the save leaves them as they are: a save that stopped
// between its renames left them so (one of this session's has said so), or
// the same record was saved twice.
void say_already_moved(Session& s, int out, const std::vector<SaveFile>& files, const std::vector<std::size_t>& kept) {
  for (const std::size_t k : kept) {
    const SaveFile& f = files[k];
    if (s.moved_noted(f.data)) continue;
    say(s, out,
        f.backup + " already holds what " + f.data + " holds, as a save that stopped part way or the same record "
        "saved twice leaves them: this save puts the new data in " + f.data + " and keeps " + f.backup + " and " +
        f.oldest + " as they are.");
  }
}

}  // namespace

std::optional<StageFailure> backit(FileSystem& fs, std::span<const std::int32_t> words, const Resolution& data,
                                   const Resolution& backup, const Resolution& oldest, FileReplacement& cascade,
                                   bool* already_moved) {
  // Whether a file of the cascade is there: one found gone when it is
  // opened (a mount's cache still showed it, or another program removed
  // it) is not; one there that cannot be opened for reading stops the save.
  std::optional<StageFailure> failed;
  const auto there = [&](const Resolution& file) {
    if (fs.kind_at(file.at()) == FileSystem::Kind::kAbsent) return false;
    if (fs.open_read(file)) return true;
    if (errno == ENOENT) return false;
    failed = StageFailure{file.name(), fs.refusal_at(file.at(), FileStep::kRead, errno)};
    return true;
  };
  const auto not_read_whole = [](const Resolution& file) { return StageFailure{file.name(), Refusal::kReadError}; };
  // What is on disk now decides, whatever the load saw: a data file there
  // is always kept as the backup (another session may have created it, or
  // written it since). Only with no data file there do the backups stay as
  // they are: moved on without a data file behind them they would cost the
  // oldest generation and leave two copies of one.
  const bool data_there = there(data);
  if (failed) return failed;
  const bool backup_there = data_there && there(backup);
  if (failed) return failed;
  // A backup that holds exactly the data file's bytes is the data file kept
  // already: a save that moved the backups on but did not put its data file
  // in place (a rename refused, a session stopped or killed between its
  // renames) left them so, and the next save, of any session, only puts
  // the data file in place.
  bool kept = false;
  if (backup_there) {
    const auto now = stamp_at(fs, data);
    if (!now) return not_read_whole(data);
    const auto kept_copy = stamp_at(fs, backup);
    if (!kept_copy) return not_read_whole(backup);
    kept = kept_copy == now;
  }
  if (already_moved != nullptr) *already_moved = kept;
  const bool rotate = data_there && !kept;
  const bool backup_moves = rotate && backup_there;

  // Every generation is staged beside its target: the new data file written
  // whole, the backups as whole-file copies of the files they follow (never
  // a re-read, which would shift a file without a count word). Oldest
  // generation first, the data file last, so that a rename that fails part
  // way never costs the data file and the backups move at most once.
  const bool staged = (!backup_moves || cascade.stage_copy(oldest, backup)) &&
                      (!rotate || cascade.stage_copy(backup, data)) && !words.empty() &&
                      words.size() <= kDiskioStagingWords && cascade.stage(data, encode_record(words));
  if (staged) return std::nullopt;
  if (cascade.failed().empty()) return StageFailure{data.name(), words.empty() ? Refusal::kFailed : Refusal::kTooLarge};
  return StageFailure{cascade.failed(), cascade.refusal()};
}

SaveOutcome save_files(Session& s, std::vector<SaveFile>& files, const SaveSetup& setup) {
  FileSystem& fs = s.files();
  // The file-access message for the file that stopped the save, with why,
  // in a silent run's report first (as say_stopped).
  // What a failed rename left gone follows it, said before the wait.
  const auto refuse = [&](const Stop& stop) {
    const std::string gone = gone_words(stop);
    const std::string then = gone.empty() ? gone : message_lines(gone);
    if (setup.report != setup.out) {
      acerr_lines(s, setup.caller, stop.file.name, setup.report, stop.file.why);
      if (!then.empty()) s.write_line(setup.report, then + "\n ");
    }
    acerr_report(s, setup.caller, stop.file.name, setup.out, stop.file.why, then);
    return SaveOutcome::kFailed;
  };
  // A notice that a folder goes unlocked, said since the user last waited:
  // it waits for RETURN before a screen that would clear it.
  bool unread = false;
  const auto let_read = [&] {
    int reply = 0;
    if (std::exchange(unread, false)) prsret(s, setup.out, kKeyboard, reply);
  };
  // Each folder waited on is named once in each wait.
  FolderLocks locks(
      fs, setup.lock_wait,
      [&](const Folder& folder) {
        say(s, setup.out, "Another session is saving in " + folder_words(fs, folder) + ": waiting for it to finish.");
      },
      setup.locker);
  std::vector<bool> accepted(files.size(), false);  // unreadable files the user let this save replace
  for (;;) {
    std::vector<Resolved> names;
    if (const auto stop = resolve_all(fs, files, names)) return refuse(*stop);

    // Held from the first look at the disk to the last rename.
    switch (locks.take(folders_of(names))) {
      case FolderLocks::Outcome::kStillHeld:
        return end_for_lock(s, setup, *locks.failed(), kStillHeld);
      case FolderLocks::Outcome::kTakenTooOften:
        return end_for_lock(s, setup, *locks.failed(), kTakenTooOften);
      case FolderLocks::Outcome::kTaken:
        return end_for_lock(s, setup, *locks.failed(), kTaken);
      case FolderLocks::Outcome::kDone:
        break;
    }
    for (const auto& folder : locks.unlocked()) {
      if (setup.report != setup.out) say_unlocked(s, setup.report, folder);
      say_unlocked(s, setup.out, folder);
      unread = true;
    }
    for (const auto& left : locks.removed()) {
      if (setup.report != setup.out) say_removed(s, setup.report, left);
      say_removed(s, setup.out, left);
      unread = true;
    }

    // Another session's save is replaced only when the user says so.
    if (const auto changed = changed_on_disk(fs, files, names, accepted); !changed.empty()) {
      locks.let_go();
      let_read();
      if (!confirm_replacing(s, setup.out, files, changed)) {
        if (setup.report != setup.out) {
          s.write_line(setup.report, "");
          name_changed(s, setup.report, files, changed);
          say(s, setup.report,
              "The save was aborted at this warning: nothing was saved, and the edits of this session are kept.");
        }
        return SaveOutcome::kAborted;
      }
      take_as_seen(files, changed, accepted);
      locks.wait_anew();
      continue;
    }

    clean_up(fs, locks, names);
    std::optional<Stop> stop;
    FolderRef taken;
    {
      FileReplacement cascade(fs);
      std::vector<std::size_t> ends;
      std::vector<std::size_t> kept;
      stop = stage_all(fs, files, names, cascade, ends, kept);
      // A staging that failed under a lock another session took over (this
      // one stopped past the server lock's age, and overtaken): that session
      // removed what this one had staged, whatever step met it first. One
      // that failed as the folder could no longer be reached says so.
      if (const Refusal lost = stop ? locks.lost() : Refusal::kNone; lost != Refusal::kNone) {
        stop->file.why = lost == Refusal::kOvertaken ? Refusal::kTemporaryRemoved : lost;
      }
      if (!stop) {
        say_already_moved(s, setup.out, files, kept);
        if (setup.report != setup.out) say_already_moved(s, setup.report, files, kept);
        unread = unread || !kept.empty();
        stop = commit_all(s, fs, files, names, cascade, ends, locks);
      }
      // A lock taken from this save (its lock file removed or replaced,
      // its server lock taken over) before any file moved no longer keeps
      // another session out: the locks are taken again, and the save
      // begins anew.
      if (stop && stop->file.why == Refusal::kOvertaken && cascade.committed() == 0) {
        taken = locks.taken();
        if (!taken && !locks.held().empty()) taken = locks.held().front().folder();
        if (taken) stop.reset();
      }
    }  // the temporaries of a staging that failed go here, before any message
    if (taken) {
      if (!locks.let_go_to_take_again()) return end_for_lock(s, setup, *taken, kTakenTooOften);
      continue;
    }
    locks.let_go();
    if (stop) return refuse(*stop);
    if (setup.notice_unread != nullptr) *setup.notice_unread = unread;
    return SaveOutcome::kSaved;
  }
}

}  // namespace kelp
