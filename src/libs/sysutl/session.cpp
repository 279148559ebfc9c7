/*
 * Keeps the session's numbered units and the notes its closing message is built from. The screen
 * goes through a buffer that remembers its last character. Output units either write a file
 * directly or, when staged, collect text in memory and replace the file whole when the unit
 * closes. Input units and the keyboard feed read_line. Saves, gone files, moved backups and the
 * options file's stamp are noted as the session goes, and end_of_input joins them into one line
 * for each open run report and the screen before it throws EndOfInput.
 */
#include "sysutl/session.hpp"
#include "sysutl/text.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <streambuf>
#include <utility>
#include <vector>

#include "safefiles/file_replace.hpp"
#include "safefiles/held_signals.hpp"
#include "sysutl/diskio.hpp"

namespace kelp {

namespace {

// Forwards to another stream buffer and remembers the last character, so the
// session knows whether the cursor stands at the start of a line.
class TrackingBuf : public std::streambuf {
 public:
  // last_ starts as '\n', so a session that has written nothing counts as standing at the start of
  // a line.
  explicit TrackingBuf(std::streambuf* target) : target_(target) {}
  char last() const { return last_; }

 protected:
  // An eof character is a flush request and is not forwarded; any other character's result comes
  // from the target, so a failing screen fails the stream.
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    last_ = traits_type::to_char_type(ch);
    return target_->sputc(last_);
  }
  // Only the last byte of a bulk write matters; an empty write leaves last_ as it was.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n > 0) last_ = s[n - 1];
    return target_->sputn(s, n);
  }
  // Without this forwarding, a flush of the session's screen stream would not reach the real
  // screen.
  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
  char last_ = '\n';
};

}  // namespace

// ---- Session ----

struct Session::OutUnit {
  std::string path;
  // For a staged unit this is always a std::ostringstream, and the casts below depend on it.
  std::unique_ptr<std::ostream> stream;
  // A staged report: an std::ostringstream written at close to the name
  // resolved when it was opened.
  std::optional<Resolution> staged;
  bool run_report = false;  // also written when the session ends with it open
  // Where the text written by write_shown begins and ends in a staged
  // report, in order.
  std::vector<std::pair<std::size_t, std::size_t>> shown = {};
};

// path is kept only so that unit_file can name the file.
struct Session::InUnit {
  std::string path;
  std::unique_ptr<std::istream> stream;
};

Session::Session(std::istream& in, std::ostream& screen, std::ostream& errors, bool screen_is_terminal)
    : in_(in),
      screen_(&screen),
      errors_(errors),
      screen_is_terminal_(screen_is_terminal),
      files_(std::make_shared<FileSystem>()) {
  // Only text written through unit(kScreen) passes the tracker, so at_line_start knows nothing of
  // writes made straight to the screen stream.
  screen_tracker_ = std::make_unique<TrackingBuf>(screen.rdbuf());
  tracked_screen_ = std::make_unique<std::ostream>(screen_tracker_.get());
  // A stream built on a null buffer starts with badbit set, so every write to it fails without
  // effect.
  null_ = std::make_unique<std::ostream>(nullptr);
}

// A staged report that is not a run's report is dropped here, since flushing a string stream
// writes nothing to disk; a direct file is only flushed.
Session::~Session() {
  for (auto& [u, unit] : out_units_) {
    if (unit->run_report) {
      // Nothing can be told of a failure now (close_run_reports, which the
      // program's end calls, tells it): the report is as the file layer
      // left it.
      replace_at(*files_, *unit->staged, static_cast<std::ostringstream&>(*unit->stream).view());
    } else if (unit->stream) {
      unit->stream->flush();
    }
  }
  tracked_screen_->flush();
}

// Looked up in the order screen, error unit, open output; an input unit or a unit never opened
// gets the null stream, cleared each time because an earlier write left it failed.
std::ostream& Session::unit(int u) {
  if (u == kScreen) return *tracked_screen_;
  if (u == kErrorUnit) return errors_;
  auto it = out_units_.find(u);
  if (it != out_units_.end() && it->second->stream) return *it->second->stream;
  // A stream without a buffer fails every write quietly.
  null_->clear();
  return *null_;
}

void Session::write(int u, std::string_view text) { unit(u) << text; }

void Session::write_line(int u, std::string_view line) { unit(u) << line << '\n'; }

namespace {

// Lets every refusal return false in one statement and still report why, when the caller asked.
bool refused(Refusal* why, Refusal what) {
  if (why != nullptr) *why = what;
  return false;
}

}  // namespace

// Any earlier file on u is closed first, and a failure of that close is not reported; when the new
// open is refused, u is left with nothing open.
bool Session::open_output(int u, const std::string& path, bool append, bool binary, Refusal* why) {
  close_unit(u);
  const Resolution target = files_->resolve(path);
  if (!target) return refused(why, target.refused());
  auto stream = files_->open_write_at(target.at(), binary, append);
  if (!stream) return refused(why, files_->refusal_at(target.at(), FileStep::kWrite, errno));
  out_units_[u] = std::make_unique<OutUnit>(OutUnit{path, std::move(stream), std::nullopt, false});
  return true;
}

// Only the kinds other than kOther and kUnknown are accepted, an absent file among them; a report
// that is not a run's report leaves the old file untouched until close_unit.
bool Session::open_staged(int u, const std::string& path, bool run_report, Refusal* why) {
  close_unit(u);
  Resolution target = files_->resolve(path);
  if (!target) return refused(why, target.refused());
  const FileSystem::Kind kind = files_->kind_at(target.at());
  if (kind == FileSystem::Kind::kOther || kind == FileSystem::Kind::kUnknown) {
    return refused(why, files_->refusal_at(target.at(), FileStep::kWrite, errno));
  }
  if (run_report) {
    // Emptied with the ending signals held from the temporary's creation to
    // its rename: a run that a signal ends leaves neither the earlier report
    // nor a temporary.
    const HeldSignals held;
    Refusal emptied = Refusal::kNone;
    // When emptying fails, nothing is opened on u.
    if (!replace_at(*files_, target, "", &emptied)) return refused(why, emptied);
  }
  // The resolved target is kept, so close_unit writes to the name resolved now and does not
  // resolve the path again.
  out_units_[u] =
      std::make_unique<OutUnit>(OutUnit{path, std::make_unique<std::ostringstream>(), std::move(target), run_report});
  return true;
}

bool Session::open_input(int u, const std::string& path, Refusal* why) {
  close_unit(u);
  const Resolution source = files_->resolve(path);
  if (!source) return refused(why, source.refused());
  auto stream = files_->open_read_at(source.at());
  if (!stream) return refused(why, files_->refusal_at(source.at(), FileStep::kRead, errno));
  in_units_[u] = std::make_unique<InUnit>(InUnit{path, std::move(stream)});
  return true;
}

bool Session::is_open(int u) const { return out_units_.count(u) != 0 || in_units_.count(u) != 0; }

// Returns true for a unit that was not open; why is only written on failure.
bool Session::close_unit(int u, Refusal* why) {
  bool ok = true;
  if (auto it = out_units_.find(u); it != out_units_.end()) {
    // Taken off the unit first: nothing written while the file is replaced
    // can land in it.
    const std::unique_ptr<OutUnit> unit = std::move(it->second);
    out_units_.erase(it);
    if (unit->staged) {
      ok = replace_at(*files_, *unit->staged, static_cast<std::ostringstream&>(*unit->stream).view(), why);
    } else if (!files_->close(*unit->stream)) {
      // errno is read straight after the failed close, before any other call can change it.
      ok = refused(why, refusal_of(errno, FileStep::kWrite));
    }
  }
  in_units_.erase(u);
  return ok;
}

std::vector<int> Session::run_report_units() const {
  std::vector<int> units;
  for (const auto& [u, unit] : out_units_) {
    if (unit->run_report) units.push_back(u);
  }
  return units;
}

std::string Session::staged_text(int u) const {
  const auto it = out_units_.find(u);
  if (it == out_units_.end() || !it->second->staged) return {};
  return std::string(static_cast<const std::ostringstream&>(*it->second->stream).view());
}

// Records the byte range of the text, so findings can leave it out. For example, a report of 10
// bytes given 5 more records (10, 15); a unit that is not staged records nothing.
void Session::write_shown(int u, std::string_view text) {
  const auto it = out_units_.find(u);
  if (it == out_units_.end() || !it->second->staged) return write(u, text);
  auto& report = static_cast<std::ostringstream&>(*it->second->stream);
  const std::size_t begin = report.view().size();
  report << text;
  it->second->shown.emplace_back(begin, report.view().size());
}

// Copies the text outside the recorded ranges. For example, with 20 bytes and range (10, 15),
// bytes 0 to 9 and 15 to 19 are kept; this works because write_shown appends ranges in order and
// never overlapping.
std::string Session::findings(int u) const {
  const auto it = out_units_.find(u);
  if (it == out_units_.end() || !it->second->staged) return {};
  const std::string_view text = static_cast<const std::ostringstream&>(*it->second->stream).view();
  std::string kept;
  std::size_t from = 0;
  for (const auto& [begin, end] : it->second->shown) {
    kept.append(text.substr(from, begin - from));
    from = end;
  }
  return kept.append(text.substr(from));
}

std::string Session::unit_file(int u) const {
  if (auto it = out_units_.find(u); it != out_units_.end()) return it->second->path;
  if (auto it = in_units_.find(u); it != in_units_.end()) return it->second->path;
  return {};
}

// The cast holds because the constructor always stores a TrackingBuf here.
bool Session::at_line_start() const {
  return static_cast<const TrackingBuf*>(screen_tracker_.get())->last() == '\n';
}

void Session::prompt(int out, std::string_view text) {
  if (is_silent(out)) return;
  auto& s = unit(kScreen);
  s << ' ' << text;
  s.flush();
}

// The codes move the cursor home and erase the display, and are sent only to a terminal.
void Session::clear_screen(int out) {
  if (is_silent(out) || !screen_is_terminal_) return;
  auto& s = unit(kScreen);
  s << "\x1b[H\x1b[2J";
  s.flush();
}

// The flush makes a pending prompt visible before the wait. A unit not open reads the keyboard, a
// trailing '\r' is cut from CRLF text, and at the end of input the call throws instead of
// returning.
std::string Session::read_line(int in) {
  unit(kScreen).flush();
  if (in == kKeyboard || !in_units_.count(in)) {
    std::string line;
    if (!std::getline(in_, line)) end_of_input();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  auto line = try_read_line(in);
  if (!line) end_of_input();
  return *line;
}

std::string Session::read_field(int in, std::size_t width) {
  return fixed(read_line(in), width);
}

// Unlike read_line, the end gives nullopt; a unit not open falls back to the keyboard stream.
std::optional<std::string> Session::try_read_line(int in) {
  auto it = in_units_.find(in);
  std::istream& s = it != in_units_.end() ? *it->second->stream : in_;
  std::string line;
  if (!std::getline(s, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// A name is listed once, in the order of its first save; saving a data file drops its
// moved-backups note.
void Session::note_saved(const std::string& name) {
  if (std::find(saved_files_.begin(), saved_files_.end(), name) == saved_files_.end()) saved_files_.push_back(name);
  std::erase_if(moved_files_, [&](const Moved& moved) { return moved.data == name; });
}

// A newer note for the same data file replaces the old one and goes to the end.
void Session::note_moved(const std::string& data, const std::string& words, bool overtaken) {
  std::erase_if(moved_files_, [&](const Moved& moved) { return moved.data == data; });
  moved_files_.push_back({data, words, overtaken});
}

bool Session::moved_noted(const std::string& data) const {
  return std::any_of(moved_files_.begin(), moved_files_.end(), [&](const Moved& moved) { return moved.data == data; });
}

std::string Session::left_words() const {
  std::string words = gone_words();
  for (const Moved& moved : moved_files_) {
    words.append(words.empty() ? "" : "; ")
        .append(moved.overtaken ? "a save that was overtaken part way" : "a save that stopped part way")
        .append(" moved the backups (" + moved.words + ")");
  }
  return words;
}

// note_there first, so a name is listed once, at its latest place.
void Session::note_gone(const std::string& name, const std::string& kept_as) {
  note_there(name);
  gone_files_.emplace_back(name, kept_as);
}

void Session::note_there(const std::string& name) {
  std::erase_if(gone_files_, [&](const auto& gone) { return gone.first == name; });
}

// With three files the result reads "a failed save left A gone, B gone and C gone (kept as D)"; k
// == 0 is tested first, so a single file gets " " and not " and ".
std::string Session::gone_words() const {
  if (gone_files_.empty()) return {};
  std::string words = "a failed save left";
  for (std::size_t k = 0; k < gone_files_.size(); ++k) {
    const auto& [name, kept_as] = gone_files_[k];
    words.append(k == 0 ? " " : k + 1 == gone_files_.size() ? " and " : ", ").append(name).append(" gone");
    if (!kept_as.empty()) words.append(" (kept as ").append(kept_as).append(")");
  }
  return words;
}

void Session::note_options_seen(std::string_view file, std::optional<DiskStamp> held) {
  options_file_ = file;
  options_seen_ = held;
  options_prepared_ = true;
}

void Session::note_options_dropped() {
  unwritten_options_.clear();
  options_prepared_ = false;
}

// A '\r' is dropped only before '\n': "a\r\nb\r" becomes "a\nb\r".
std::string with_lf_line_ends(std::string_view bytes) {
  std::string lines;
  lines.reserve(bytes.size());
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    if (bytes[k] != '\r' || k + 1 == bytes.size() || bytes[k + 1] != '\n') lines += bytes[k];
  }
  return lines;
}

DiskStamp options_stamp_of(std::string_view bytes) { return stamp_of(with_lf_line_ends(bytes)); }

namespace {

// Gives nullopt for a name that cannot be resolved, opened or read; a file larger than
// kLargestRecordBytes is stamped by stamp_at instead of by its contents.
std::optional<DiskStamp> options_stamp(FileSystem& fs, const Resolution& name) {
  if (!name) return std::nullopt;
  const auto in = fs.open_read_at(name.at());
  if (!in) return std::nullopt;
  // Read in pieces; one byte beyond the largest record tells a file too
  // large to read.
  std::string bytes;
  std::array<char, 4096> piece{};
  do {
    in->read(piece.data(), static_cast<std::streamsize>(piece.size()));
    // The last short read counts, since gcount gives the bytes it did read.
    bytes.append(piece.data(), static_cast<std::size_t>(std::max<std::streamsize>(in->gcount(), 0)));
  } while (*in && bytes.size() <= kLargestRecordBytes);
  if (in->bad()) return std::nullopt;
  if (bytes.size() > kLargestRecordBytes) return stamp_at(fs, name);
  return options_stamp_of(bytes);
}

}  // namespace

std::optional<DiskStamp> Session::options_stamp_at(std::string_view file) {
  return options_stamp(*files_, files_->resolve(std::string(file)));
}

Session::OptionsLook Session::look_at_options() {
  if (options_file_.empty()) return {};
  const Resolution name = files_->resolve(options_file_);
  // An unresolved name counts as absent only when its folder is missing.
  const bool absent = name ? files_->kind_at(name.at()) == FileSystem::Kind::kAbsent : name.folder_missing();
  OptionsLook look{OptionsOnDisk::kAsSeen, absent ? std::nullopt : options_stamp(*files_, name)};
  // A stamp equal to the one seen counts as unchanged; a file that was unreadable when seen and is
  // now absent compares as nullopt to nullopt and so stays kAsSeen.
  if (look.now == options_seen_) return look;
  look.is = absent ? OptionsOnDisk::kGone : look.now ? OptionsOnDisk::kChanged : OptionsOnDisk::kUnreadable;
  return look;
}

std::string Session::options_words() {
  // Unwritten options are told first, and the disk is not looked at then.
  if (!unwritten_options_.empty()) return unwritten_options_ + " holds older options";
  if (!options_prepared_ || look_at_options().is == OptionsOnDisk::kAsSeen) return {};
  return options_file_ + " was changed on disk";
}

void Session::end_of_input() {
  std::string line(kEndOfInputMessage);
  if (!saved_files_.empty()) {
    line = " ++> End of input: session ended; saved before it:";
    for (const auto& name : saved_files_) line.append(" ").append(name);
  }
  // Never "nothing saved" while a failed save left a file gone, or one that
  // stopped part way had moved the backups.
  if (const std::string left = left_words(); !left.empty()) {
    if (saved_files_.empty()) line = " ++> End of input: session ended";
    line.append("; ").append(left).append(".");
  }
  if (const std::string options = options_words(); !options.empty()) {
    // The final '.' is taken off, so the clauses are joined by "; " and the line ends with a
    // single period.
    if (line.ends_with('.')) line.pop_back();
    line.append("; ").append(options).append(".");
  }
  // A run's report that ends here says so in its last line; the screen
  // shows it once, also where the report cannot be written.
  for (const int u : run_report_units()) write_shown(u, "\n" + line + "\n");
  auto& s = unit(kScreen);
  if (!at_line_start()) s << '\n';
  s << line << '\n';
  s.flush();
  throw EndOfInput();
}

}  // namespace kelp
