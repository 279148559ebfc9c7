#include "safefiles/file_replace.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>

#include "safefiles/held_signals.hpp"
#include "safefiles/server_lock.hpp"

namespace kelp {

namespace {

// Names tried for one temporary before giving up: each is taken only when
// nothing has it yet, so only a crowded or unwritable folder uses them up.
constexpr int kNameTries = 16;

// Copies the rest of `in` to `out`: false when a write fails or `in` meets a
// read error (read_failed is then set).
bool copy_stream(std::istream& in, std::ostream& out, bool& read_failed) {
  std::array<char, 65536> buffer{};
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize got = in.gcount();
    if (got > 0 && !out.write(buffer.data(), got)) return false;
  }
  read_failed = in.bad();
  return !read_failed;
}

// Whether a rename of the temporary `temp` failed with `error` because the
// temporary was gone: its folder is still there, so another session (whose
// clean-up took it for a killed session's) removed it.
bool temporary_removed(const Place& temp, int error) {
  struct stat folder {};
  return error == ENOENT && ::fstat(temp.folder->fd(), &folder) == 0 && folder.st_nlink > 0;
}

}  // namespace

FileReplacement::FileReplacement(FileSystem& fs) : fs_(fs), groups_(fs) {}

// A temporary is let go before it is removed: a server may refuse to
// remove a file open there (SMB).
FileReplacement::~FileReplacement() {
  for (auto& st : staged_) {
    st.in_use.reset();
    if (st.temp_there) fs_.remove_at(st.temp);
  }
}

bool FileReplacement::fail(const std::string& name, Refusal why) {
  failed_ = name;
  refusal_ = why;
  return false;
}

template <class Write>
bool FileReplacement::stage_with(const Resolution& to, FileSystem::ReadFile* from, const Resolution* from_at,
                                 Write&& write) {
  const std::string_view from_name = from_at != nullptr ? std::string_view(from_at->name()) : std::string_view();
  if (!to) return fail(to.name(), to.refused());
  const Place& target = to.at();
  const FileSystem::Kind kind = fs_.kind_at(target);
  if (kind == FileSystem::Kind::kOther || kind == FileSystem::Kind::kUnknown) {
    return fail(to.name(), fs_.refusal_at(target, FileStep::kWrite, errno));
  }
  // A folder this user may not write in says so first, before any word of
  // its file (another user's, which the user once could write). A file
  // this user could not write in place is not replaced either (the rename
  // would ask no permission of it), nor one the system would not let this
  // user rename over: every rename is checked before any moves.
  if (!may_write_in(*target.folder)) return fail(to.name(), refusal_of(errno, FileStep::kCreate));
  if (kind == FileSystem::Kind::kRegular) {
    if (!fs_.may_write_at(target)) return fail(to.name(), fs_.refusal_at(target, FileStep::kWrite, errno));
    if (!fs_.may_replace_at(target)) return fail(to.name(), Refusal::kNotRenamable);
  }

  // The new contents take the protection of the file they come from: the
  // file copied, else the file replaced; only a new name takes none.
  std::optional<FileSystem::Protection> model;
  if (from != nullptr) {
    model = from->protection();
    if (!model) return false;  // the caller names the file copied
    // What this user could do with the file copied, which it read.
    fs_.ask_rights(from_at->at(), *model);
    model->asked |= 4u, model->may |= 4u;
  } else if (kind == FileSystem::Kind::kRegular) {
    // Gone meanwhile (a mount's cache still showed it): a new name.
    errno = 0;
    model = fs_.protection_at(target);
    if (!model && errno != ENOENT) return fail(to.name(), Refusal::kNoProtection);
    if (model) fs_.ask_rights(target, *model);
  }
  Place temp;
  FileSystem::NewFile made;
  for (int k = 0; k < kNameTries; ++k) {
    temp = temporary_beside(target);
    made = fs_.create_new(temp, model ? &*model : nullptr);
    if (!made.taken) break;  // made, or failed for a reason another name would meet too
  }
  if (!made.out) return fail(to.name(), made.taken || made.why == Refusal::kNone ? Refusal::kFailed : made.why);
  // From here on the temporary is ours: it goes on every failure.
  staged_.push_back({to.name(), std::string(from_name), target, temp, true, std::move(made.held)});
  const bool written = write(*made.out);
  const bool closed = fs_.close(*made.out);
  const int error = errno;  // the first error of the writes, the flush or the close
  made.out.reset();
  if (!written || !closed) {
    staged_.pop_back();
    fs_.remove_at(temp);
    return fail(to.name(), refusal_of(error, FileStep::kWrite));
  }
  // Where record locks stay on this machine the hold tells another machine
  // nothing (there a temporary is a leftover by its age alone), and a
  // descriptor still open on the temporary would fail its rename where the
  // server refuses to rename an open file (SMB): it goes once written.
  if (locks_stay_here(fs_, *temp.folder)) staged_.back().in_use.reset();
  return true;
}

bool FileReplacement::stage(const Resolution& to, std::string_view bytes) {
  return stage_with(to, nullptr, nullptr, [&](std::ostream& out) {
    return static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
  });
}

bool FileReplacement::stage_copy(const Resolution& to, const Resolution& from) {
  if (!from) return fail(from.name(), from.refused());
  auto in = fs_.open_read_at(from.at());
  if (!in) return fail(from.name(), fs_.refusal_at(from.at(), FileStep::kRead, errno));
  // A read error, or a copied file whose protection cannot be read, is the
  // copied file's fault, and named so.
  bool read_failed = false;
  failed_.clear();
  const auto copy = [&](std::ostream& out) { return copy_stream(*in, out, read_failed); };
  if (stage_with(to, in.get(), &from, copy)) return true;
  if (read_failed) return fail(from.name(), Refusal::kReadError);
  if (failed_.empty()) return fail(from.name(), Refusal::kNoProtection);
  return false;
}

bool FileReplacement::commit(const std::function<void(std::size_t)>& in_place,
                             const std::function<Refusal()>& lost) {
  const HeldSignals held;
  for (std::size_t k = committed_; k < staged_.size(); ++k) {
    Staged& st = staged_[k];
    Refusal why = lost ? lost() : Refusal::kNone;
    if (why == Refusal::kNone && !fs_.rename_at(st.temp, st.target)) {
      why = temporary_removed(st.temp, errno) ? Refusal::kTemporaryRemoved
                                              : fs_.refusal_at(st.target, FileStep::kRename, errno);
    }
    if (why != Refusal::kNone) {
      for (std::size_t j = k; j < staged_.size(); ++j) {
        staged_[j].in_use.reset();
        fs_.remove_at(staged_[j].temp);
        staged_[j].temp_there = false;
      }
      return fail(st.name, why);
    }
    st.temp_there = false;
    st.in_use.reset();
    ++committed_;
    if (in_place) in_place(k);
  }
  return true;
}

std::vector<std::pair<std::string, std::string>> FileReplacement::put_in_place(std::size_t from,
                                                                              std::size_t to) const {
  std::vector<std::pair<std::string, std::string>> put;
  for (std::size_t k = from; k < std::min(to, committed_); ++k) put.emplace_back(staged_[k].name, staged_[k].copied_from);
  return put;
}

std::string FileReplacement::kept_as(std::string_view name) const {
  for (std::size_t k = 0; k < committed_; ++k) {
    if (staged_[k].copied_from == name) return staged_[k].name;
  }
  return {};
}

void remove_stale_temporaries(FileSystem& fs, const FolderRef& folder, const std::map<std::string, Writer>& names,
                              bool whole) {
  // Where record locks stay on this machine, a temporary another machine
  // holds in use shows no lock here: only its age tells a leftover, or the
  // folder's whole lock held for a file only a locked save writes.
  const bool elsewhere = locks_stay_here(fs, *folder);
  std::optional<ServerAges> by_age;
  const auto stale = [&](const Place& at) {
    if (!by_age) by_age.emplace(fs, folder, ServerLockTimes{}.stale_after);
    return by_age->stale(at);
  };
  for (const std::string& name : fs.regular_files_in(*folder)) {
    const auto of = std::ranges::find_if(names, [&](const auto& n) { return is_temporary_of(name, n.first); });
    if (of == names.end()) continue;
    const Place at{folder, name};
    if (of->second == Writer::kLock || elsewhere) {
      if ((of->second == Writer::kLockHolder && whole) || stale(at)) fs.remove_at(at);
    } else {
      fs.remove_unheld(at);
    }
  }
}

bool replace_at(FileSystem& fs, const Resolution& to, std::string_view bytes, Refusal* why) {
  FileReplacement replacement(fs);
  if (replacement.stage(to, bytes) && replacement.commit()) return true;
  if (why != nullptr) *why = replacement.refusal();
  return false;
}

bool replace_file(FileSystem& fs, const std::string& path, std::string_view bytes, Refusal* why) {
  return replace_at(fs, fs.resolve(path), bytes, why);
}

}  // namespace kelp
