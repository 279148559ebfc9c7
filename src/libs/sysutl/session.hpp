#pragma once
// The session of one editor run: the shared records, the numbered output and
// input units, the terminal, the file layer and the state that the old
// routines kept in saved local variables.
#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "safefiles/file_system.hpp"
#include "sysutl/disk_stamp.hpp"
#include "sysutl/record.hpp"

namespace kelp {

// Unit numbers of the system.
inline constexpr int kErrorUnit = 0;       // error stream (program pause, chaining notes)
inline constexpr int kListingUnit = 1;     // data files and the print-pass listing
inline constexpr int kKeyboard = 5;        // replies
inline constexpr int kScreen = 6;          // the terminal
inline constexpr int kWarningUnit = 21;    // "DATUPWRN.stxt" while loading
inline constexpr int kSpectrumUnit = 31;   // user wave spectrum file
inline constexpr int kSilentUnit = 41;     // "Diagnostics.stxt" of a silent run
inline constexpr int kScratchUnit = 73;    // date and time scratch files
inline constexpr int kOptionsUnit = 1233;  // "GUSTRDAT"

// The report of a silent run, written on kSilentUnit.
inline constexpr std::string_view kSilentReportFile = "Diagnostics.stxt";

// The rules of the silent-run report unit: on it nothing is prompted, cleared,
// paged or waited for. Every routine asks here instead of comparing with 41.
inline bool is_silent(int out) { return out == kSilentUnit; }

// Ends the program: thrown by every stop and caught in main after the streams
// are flushed. status 0 is a normal end.
class ProgramStop : public std::exception {
 public:
  explicit ProgramStop(int status) : status_(status) {}
  int status() const { return status_; }
  const char* what() const noexcept override { return "program stop"; }

 private:
  int status_;
};

// The stop at the end of the replies: a ProgramStop of status 1 that the
// file work can tell from the program's own stops. Every file is then left
// as it was, and a report kept in memory is dropped, all but the load's
// warning report: the loader writes what it found however the load ends.
class EndOfInput : public ProgramStop {
 public:
  EndOfInput() : ProgramStop(1) {}
};

// The text shown when the replies run out.
inline constexpr std::string_view kEndOfInputMessage =
    " ++> End of input: session ended, nothing saved.";

// The lines of a text with every line end a line feed: a carriage return
// right before a line feed is dropped. The options file is compared as its
// lines, so one that a tool gave CRLF line ends holds the same options.
std::string with_lf_line_ends(std::string_view bytes);
// The stamp of an options file's bytes, whatever their line ends: the stamp
// of with_lf_line_ends.
DiskStamp options_stamp_of(std::string_view bytes);

class Session {
 public:
  // in: the keyboard (unit 5); screen: the terminal (unit 6); errors: unit 0.
  // screen_is_terminal decides whether a screen clear is written at all.
  Session(std::istream& in, std::ostream& screen, std::ostream& errors, bool screen_is_terminal = false);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // ---- Output units ----
  // The stream of an output unit: 6 the screen, 0 the error stream, others as
  // opened; a unit that is not open swallows what is written to it.
  std::ostream& unit(int u);
  void write(int u, std::string_view text);
  void write_line(int u, std::string_view line);
  // Opens a text or binary file on a unit (replacing it, or appending).
  // false when it cannot be opened; `why`, where given, then says why.
  bool open_output(int u, const std::string& path, bool append = false, bool binary = false, Refusal* why = nullptr);
  // Opens a report written in one pass on a unit. Its name is resolved now,
  // once. Its text is kept in memory, and the file is replaced only when
  // the unit is closed, whole, through a temporary beside it
  // (safefiles/file_replace.hpp): a report that cannot be written whole leaves
  // the old one as it was. A unit never closed (the session stopped part
  // way) writes nothing.
  // A run's own report (`run_report`, a silent run's) differs twice: an
  // earlier report at that place is replaced by an empty one at once, with
  // the ending signals held (HeldSignals), so that no run leaves an earlier
  // run's report behind; and the report is
  // written also when the session ends with the unit still open.
  // false, with nothing opened, when the name is refused, holds anything but
  // a regular file, or (a run's report) cannot be emptied; `why`, where
  // given, then says why.
  bool open_staged(int u, const std::string& path, bool run_report = false, Refusal* why = nullptr);
  // Opens an existing file for reading on a unit; `why` as above.
  bool open_input(int u, const std::string& path, Refusal* why = nullptr);
  bool is_open(int u) const;
  // Flushes and closes a unit (a staged report is written now); false when
  // a write, the flush or the replacement failed, `why` then saying why.
  bool close_unit(int u, Refusal* why = nullptr);
  // The units open on a run's own report (open_staged).
  std::vector<int> run_report_units() const;
  // What a staged report holds so far, not yet written ("" for a unit that
  // holds none).
  std::string staged_text(int u) const;
  // Writes text on a staged report that the session shows on the screen
  // itself (the stop line of a silent run, the end-of-input line): the
  // report holds it, the findings do not.
  void write_shown(int u, std::string_view text);
  // What a staged report holds so far but the text written by write_shown:
  // the findings shown on the screen in the place of a run's report that
  // cannot be written, so that the screen shows each line once.
  std::string findings(int u) const;
  // Name of the file open on a unit ("" when none).
  std::string unit_file(int u) const;

  // ---- Terminal ----
  // A prompt: one blank and the text on the screen, no line end, flushed.
  // Nothing on the silent unit.
  void prompt(int out, std::string_view text);
  // Clears the screen (directly, only on a real terminal, never on unit 41).
  void clear_screen(int out);
  bool screen_is_terminal() const { return screen_is_terminal_; }

  // ---- Input units ----
  // One line from an input unit, without its line end. End of input on the
  // keyboard ends the session (end_of_input()).
  std::string read_line(int in);
  // The first `width` characters of a line, blank-padded (Fortran "(Aw)").
  std::string read_field(int in, std::size_t width);
  // One line from a file unit; nullopt at its end or on a read error.
  std::optional<std::string> try_read_line(int in);
  // Prints the end-of-input line and stops with status 1. The line names the
  // files this session has already saved, if any, each file a failed save
  // left gone (gone_words), and the options file that does not hold the
  // session's options (options_words).
  [[noreturn]] void end_of_input();
  // Records that a file was written for good (named by end_of_input()).
  void note_saved(const std::string& name);
  // Records that a save which failed left the file `name` gone from the
  // disk, what it held kept as `kept_as` ("": nowhere); note_there forgets
  // it again once a file stands at that name.
  void note_gone(const std::string& name, const std::string& kept_as);
  void note_there(const std::string& name);
  // The files a failed save left gone, in words: "a failed save left
  // LASTBAK gone", "... left RONDDAT gone (kept as RONDBAK)"; "" when none.
  std::string gone_words() const;
  // Records that a save which stopped before it put the data file `data` in
  // place had moved its backups, in `words` what each now holds ("RONDBAK
  // now holds what RONDDAT holds; LASTBAK what RONDBAK held") or, where the
  // save lost its lock, what it gave each ("RONDBAK was given what RONDDAT
  // held"); `overtaken`: another session took that lock over. note_saved of
  // that data file forgets it.
  void note_moved(const std::string& data, const std::string& words, bool overtaken = false);
  bool moved_noted(const std::string& data) const;
  // What a save left on disk that a later line must say instead of
  // "nothing saved": the files a failed save left gone (gone_words), and
  // the backups a save that stopped part way moved ("a save that stopped
  // part way moved the backups (RONDBAK now holds ...)", "a save that was
  // overtaken part way moved the backups (RONDBAK was given ...)"), joined
  // by "; "; "" when neither.
  std::string left_words() const;

  // ---- The options of gustrcom ----
  // A refused write of the file that hands gustrcom on ("GUSTRDAT") leaves
  // the session's options unwritten: the file holds older ones until a
  // write succeeds, or until the session no longer prepares that file
  // (note_options_dropped). While they are unwritten, the end-of-input line
  // says so.
  void note_options_unwritten(std::string_view file) { unwritten_options_ = file; }
  void note_options_settled() { unwritten_options_.clear(); }
  // The file that holds older options than the session's; "" when none.
  const std::string& unwritten_options() const { return unwritten_options_; }
  // What the file held when this session last wrote it or read it (or the
  // version a question about it was answered on): its stamp as options
  // (options_stamp_of), nullopt where there was no file to read. From then
  // on the session prepares that file.
  void note_options_seen(std::string_view file, std::optional<DiskStamp> held);
  // The session no longer prepares the file: no options wait for it, and
  // the end of input names it no longer. What it held is still known, so
  // that the file is compared again once the session prepares it anew.
  void note_options_dropped();
  // The file on disk against what this session last saw of it, as options
  // (options_stamp_at): as seen (also where the session has not seen it
  // yet), other lines (changed), a file that cannot be read to compare it
  // (unreadable), or no file (gone). `now`: the stamp of what is there now.
  enum class OptionsOnDisk { kAsSeen, kChanged, kUnreadable, kGone };
  struct OptionsLook {
    OptionsOnDisk is = OptionsOnDisk::kAsSeen;
    std::optional<DiskStamp> now;
  };
  OptionsLook look_at_options();
  // What the session leaves in the file it prepares, in words, where that
  // is not its options: "GUSTRDAT holds older options" (a refused write),
  // "GUSTRDAT was changed on disk" (not as this session last saw it); ""
  // otherwise.
  std::string options_words();

  // The options file at `file` stamped as options_stamp_of stamps its
  // bytes; nullopt as stamp_at (sysutl/disk_stamp.hpp). A file larger than
  // any record is never read to its end: its stamp is stamp_at's, which no
  // smaller file shares.
  std::optional<DiskStamp> options_stamp_at(std::string_view file);

  // ---- Files ----
  FileSystem& files() { return *files_; }
  void set_files(std::shared_ptr<FileSystem> fs) { files_ = std::move(fs); }

  // ---- Shared records ----
  Tpcm tpcm;
  Lowcof lowcof;
  Gustrcom gustrcom;

  // ---- Saved state ----
  // One object per module type, created on first use and living as long as
  // the session: warn-once flags, load-time copies, cached names.
  template <class T>
  T& state() {
    auto& slot = saved_[std::type_index(typeid(T))];
    if (!slot.has_value()) slot = std::make_shared<T>();
    return *std::any_cast<std::shared_ptr<T>&>(slot);
  }

 private:
  struct OutUnit;
  struct InUnit;
  std::istream& in_;
  std::ostream* screen_;
  std::ostream& errors_;
  bool screen_is_terminal_;
  std::unique_ptr<std::ostream> null_;
  std::unique_ptr<std::streambuf> screen_tracker_;
  std::unique_ptr<std::ostream> tracked_screen_;
  std::map<int, std::unique_ptr<OutUnit>> out_units_;
  std::map<int, std::unique_ptr<InUnit>> in_units_;
  std::shared_ptr<FileSystem> files_;
  std::unordered_map<std::type_index, std::any> saved_;
  std::vector<std::string> saved_files_;
  struct Moved {
    std::string data;   // the data file of the cascade
    std::string words;  // what its backups hold, or were given
    bool overtaken = false;
  };
  std::vector<Moved> moved_files_;
  std::vector<std::pair<std::string, std::string>> gone_files_;  // name, kept as
  std::string unwritten_options_;
  std::string options_file_;  // the options file this session has seen ("" none)
  std::optional<DiskStamp> options_seen_;
  bool options_prepared_ = false;
  bool at_line_start() const;
};

}  // namespace kelp
