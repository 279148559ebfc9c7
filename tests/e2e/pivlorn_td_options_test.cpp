// pivlorn end to end on page 22, the time-domain options: the options file
// "GUSTRDAT" made at the first display with the support files on, read back
// by the next run, rebuilt from planted files of another layout or of no
// layout at all, the page-4 alert, the page's help, and two sessions that
// write it in turn.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_util.hpp"
#include "edlib/record/data_record.hpp"

namespace kelp::e2e {
namespace {

namespace fs = std::filesystem;

using testing::kSelect;

const std::string kHeader = " ********************  Page 22:  Time-Domain Options  ********************\n";

// The page of a new record once item 1 is switched on, without a file.
const std::string kNewPage =
    kHeader +
    "\n"
    " 1) Prepare Gustrevan support files? ...................   Yes\n"
    "\n"
    "          >>> GUSTRDAT not found; loading defaults <<<\n"
    "\n"
    " 2) Restore default settings\n"
    "\n"
    "  3) Diameter of L-F excursion disc (0 for default) .....      0.00 ft    \n"
    "\n"
    "  4) Time step for time history output (seconds) ........      0.50       \n"
    "\n"
    "  5) Initial condition .................................. Quiescent Mean\n"
    "\n"
    "  6) Force-rebuild all support data? ....................   No \n"
    "\n"
    "  7) Include run-time progress reports? .................   Yes\n"
    "\n"
    "  8) Activate debugging stream? .........................   No \n"
    "\n"
    "  9) Random seed choices reproduce time histories? ......   Yes\n"
    "\n"
    " 10) Include damping from W-F line motions? .............   Yes\n"
    "\n"
    " 11) Apply supplemental stillwater linear damping? ......   Yes\n"
    " 12) Use Brenvik stillwater linear damping estimates? ...   Yes\n"
    "\n"
    " 13) User supplies zero-frequency virtual mass coeffs? ..   No \n"
    "\n"
    " 14) Include low-frequency wave variability? ............   Yes\n"
    "\n"
    " 15) Ignore wave drag variability to low-frequency force?   No \n"
    "\n"
    " 16) Analyze wind squall? ...............................   No \n"
    "\n"
    " 20) Analyze current eddy? ..............................   No \n"
    "\n"
    " 24) Interpolation option ...............................  Cubic Spline\n"
    "\n"
    " 25) Over-ride specified storm duration? ................   No \n"
    "\n"
    " 27) Over-ride default fairlead report selection? .......   No \n"
    "\n"
    " 30) Include Brenvik supplemental sway-yaw damping? .....   Yes\n"
    "\n"
    " 31) Emulate Orcaflex? ..................................   No \n"
    "\n"
    " 36) Use legacy sway-yaw damping model? .................   No \n"
    "\n"
    " 37) Output ............................................. Everything\n"
    "\n"
    " 38) Create auxiliary support files (Brenvik only)? .....   No \n"
    "\n"
    " 39) Use Brenvik motion model? ..........................   Yes\n"
    "\n"
    " 40) Solver relative tolerance factor ...................      1.00       \n"
    "\n"
    " 41) Solver absolute tolerance factor ...................      1.00       \n"
    "\n"
    " 42) Freefloating vessel (no moorings)? .................   No \n"
    "\n"
    " 43) Skip background equilibrium search? ................   No \n"
    "\n"
    " 44) Mooring map uses cylindrical coordinates? ..........   No \n"
    "\n"
    " 46) Execute in batch mode? .............................   No \n" +
    kSelect;

const std::string kFormatBox = " | >>> Changes to GUSTRDAT version structure!         |\n";
const std::string kForeignBox = " |   >>> Incompatible GUSTRDAT file found           |\n";
const std::string kNotFound = "          >>> GUSTRDAT not found; loading defaults <<<\n";

// Line n (from 1) of a text file, without its end.
std::string line_of(const std::string& text, int n) {
  std::size_t from = 0;
  for (int k = 1; k < n; ++k) from = text.find('\n', from) + 1;
  return text.substr(from, text.find('\n', from) - from);
}

class PivlornOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(program_path("pivlorn"))) FAIL() << "pivlorn is not built: " << program_path("pivlorn");
  }
  RunResult run(const std::vector<std::string>& replies) { return e2e::run(dir_, "pivlorn", script(replies)); }
  // A new record saved with the support files switched on on page 22, and
  // an empty "LOWDAT" beside it; returns the options file of that run.
  std::string create_with_options() {
    const RunResult r = run({"C", "J22", "1", "", "1"});
    EXPECT_EQ(r.status, 0) << r.screen;
    write_file(dir_ / "LOWDAT", encode_record(std::vector<std::int32_t>(680, 0)));
    return slurp(dir_ / "GUSTRDAT");
  }
  // Sets words of the saved data file.
  void set_data_words(const std::vector<std::pair<std::size_t, std::int32_t>>& words) {
    std::string data = slurp(dir_ / "PIVADAT");
    for (const auto& [n, v] : words) data.replace(4 + 4 * n, 4, be32(static_cast<std::uint32_t>(v)));
    write_file(dir_ / "PIVADAT", data);
  }
  // Opens the saved record, shows page 22, leaves it and ends without
  // saving.
  RunResult visit_page22(const std::vector<std::string>& on_page = {}) {
    std::vector<std::string> replies = {"M", "J22"};
    replies.insert(replies.end(), on_page.begin(), on_page.end());
    for (const char* r : {"", "2", ""}) replies.emplace_back(r);
    return run(replies);
  }

  TempDir dir_;
};

TEST_F(PivlornOptions, SwitchingTheSupportFilesOnWritesTheFileAndTheNextRunReadsIt) {
  const RunResult r = run({"C", "J22", "1", "", "1"});
  ASSERT_EQ(r.status, 0) << r.screen;
  // The page with item 1 off shows item 1 alone; switched on, the whole page.
  EXPECT_NE(r.screen.find(kHeader + "\n 1) Prepare Gustrevan support files? ...................   No \n" + kSelect),
            std::string::npos);
  const std::size_t page = r.screen.find(kNewPage);
  ASSERT_NE(page, std::string::npos) << r.screen;
  EXPECT_EQ(count_of(r.screen, kNotFound), 1);

  const std::string file = slurp(dir_ / "GUSTRDAT");
  EXPECT_EQ(line_of(file, 2), "GUSTRDAT Ver [1.25.02];\t Brenvik Ver [6.80.00]");
  EXPECT_EQ(line_of(file, 3), "\t 53\t 32\t 52");
  EXPECT_EQ(count_of(line_of(file, 5), "\t"), 53);
  EXPECT_EQ(count_of(line_of(file, 6), "\t"), 32);
  EXPECT_EQ(count_of(line_of(file, 9), "\t"), 52);
  EXPECT_EQ(line_of(file, 7), line_of(file, 8));  // the picks are page 4's

  // The next run reads the file without a box and writes the same bytes.
  write_file(dir_ / "LOWDAT", encode_record(std::vector<std::int32_t>(680, 0)));
  const RunResult again = visit_page22();
  EXPECT_EQ(again.status, 0) << again.screen;
  EXPECT_NE(again.screen.find(kHeader), std::string::npos);
  for (const std::string& text : {kNotFound, kFormatBox, kForeignBox, std::string("+----")}) {
    EXPECT_EQ(again.screen.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(slurp(dir_ / "GUSTRDAT"), file);
}

TEST_F(PivlornOptions, WithTheSupportFilesOffNoFileIsWritten) {
  const RunResult r = run({"C", "J22", "", "2", ""});
  EXPECT_EQ(r.status, 0) << r.screen;
  EXPECT_FALSE(fs::exists(dir_ / "GUSTRDAT"));
}

TEST_F(PivlornOptions, PlantedFilesOfAnotherLayoutShowTheirBox) {
  const std::string good = create_with_options();
  // A shorter logical group, as an older program wrote it.
  std::string older = good;
  older.replace(older.find("\t 53\t"), 5, "\t 50\t");
  const std::size_t logicals = older.find("\tF", older.find("\t 32\t"));
  older.erase(logicals, 6);
  struct Planted {
    const char* name;
    std::string file;
    std::string box;
  };
  for (const Planted& p : {Planted{"older layout", older, kFormatBox},
                           Planted{"no layout", "not an options file\n", kForeignBox}}) {
    SCOPED_TRACE(p.name);
    write_file(dir_ / "GUSTRDAT", p.file);
    const RunResult r = visit_page22();
    EXPECT_EQ(r.status, 0) << r.screen;
    EXPECT_EQ(count_of(r.screen, p.box), 1) << r.screen;
    EXPECT_EQ(r.screen.find(p.box == kFormatBox ? kForeignBox : kFormatBox), std::string::npos);
    // Leaving the page writes the file in this program's layout again.
    EXPECT_EQ(line_of(slurp(dir_ / "GUSTRDAT"), 3), "\t 53\t 32\t 52");
  }
}

TEST_F(PivlornOptions, APage4CountAboveWhatTheProgramReportsIsCutWithOneAlertPerRun) {
  create_with_options();
  std::vector<std::pair<std::size_t, std::int32_t>> words = {{kDynamicLines.n, 45}, {kMooringLegs.n, 50}};
  for (int k = 1; k <= 45; ++k) words.emplace_back(*dynamic_line_word(k), k);
  set_data_words(words);
  std::remove((dir_ / "GUSTRDAT").c_str());
  // Page 22, then page 23 and back to page 22.
  const RunResult r = visit_page22({"", "J22"});
  EXPECT_EQ(r.status, 0) << r.screen;
  EXPECT_EQ(count_of(r.screen, kHeader), 2);
  EXPECT_EQ(count_of(r.screen,
                     "\n >>> Alert: The Page 4 fairlead reporting number ( 45) was greater\n"
                     "            than that provisioned for time domain analysis ( 39);\n"
                     "            the time domain default has been reduced to  39.\n"),
            1);
  const std::string file = slurp(dir_ / "GUSTRDAT");
  EXPECT_EQ(line_of(file, 4), "\t   3600.00\t 39");
  EXPECT_EQ(count_of(line_of(file, 8), "\t"), 39);
  EXPECT_TRUE(line_of(file, 8).ends_with("\t 39"));
}

TEST_F(PivlornOptions, HelpOnItemsShownAndHidden) {
  create_with_options();
  const RunResult r = visit_page22({"?5", "", "?24", "", "?26", "?32"});
  EXPECT_EQ(r.status, 0) << r.screen;
  EXPECT_NE(r.screen.find("                     ****  Output Definition Notes  ****\n\n ++> Item Number 5\n"),
            std::string::npos);
  EXPECT_NE(r.screen.find("\n ++> Item Number 24\n     Time histories are interpolated"), std::string::npos);
  // Item 26 is hidden while the storm duration is not overridden, and so is
  // item 32 while Orcaflex is not emulated: only the page again.
  EXPECT_EQ(r.screen.find("Item Number 26"), std::string::npos);
  EXPECT_EQ(r.screen.find("Item Number 32"), std::string::npos);
  EXPECT_EQ(count_of(r.screen, kHeader), 5);
}

// pivlorn started in a directory with its replies typed one batch at a
// time through a pipe, as a user at a terminal types them: it waits at its
// prompt until the test types more.
class Typed {
 public:
  explicit Typed(const fs::path& dir) : out_(std::tmpfile()) {
    int pipe_fds[2] = {-1, -1};
    if (out_ == nullptr || ::pipe(pipe_fds) != 0) throw std::runtime_error("no pipe for the replies");
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::dup2(pipe_fds[0], 0);
      ::dup2(::fileno(out_), 1);
      ::close(pipe_fds[1]);
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      ::alarm(60);
      const std::string program = program_path("pivlorn");
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipe_fds[0]);
    in_ = pipe_fds[1];
  }
  ~Typed() {
    ended();
    std::fclose(out_);
  }
  Typed(const Typed&) = delete;
  Typed& operator=(const Typed&) = delete;

  // Types the replies, then waits until the screen shows `landmark` after
  // what it showed before and stands at a prompt ending in `prompt`; false
  // when it does not within the run's bound.
  bool type(const std::vector<std::string>& replies, const std::string& landmark, const std::string& prompt) {
    const std::size_t before = shown().size();
    const std::string text = script(replies);
    if (::write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
    for (int k = 0; k < 3000; ++k) {
      const std::string now = shown();
      if (now.size() > before && now.find(landmark, before) != std::string::npos && now.ends_with(prompt)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::string shown() const {
    std::string out;
    char buf[4096];
    for (ssize_t n = 0; (n = ::pread(::fileno(out_), buf, sizeof buf, static_cast<off_t>(out.size()))) > 0;) {
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
  // Types the last replies and waits for the end; the exit status.
  int ended(const std::vector<std::string>& replies = {}) {
    const std::string text = script(replies);
    if (in_ >= 0 && ::write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1;
    if (in_ >= 0) ::close(std::exchange(in_, -1));
    int status = 0;
    if (pid_ > 0 && ::waitpid(std::exchange(pid_, -1), &status, 0) > 0) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return status_;
  }

 private:
  std::FILE* out_;
  pid_t pid_ = -1;
  int in_ = -1;
  int status_ = -1;
};

TEST_F(PivlornOptions, TwoSessionsAreToldOfTheOthersOptionsBeforeWritingOverThem) {
  // B shows page 22; A shows it, sets the time step to 0.25 and leaves; B
  // leaves and is told, writes its options over A's (RETURN) and ends; A's
  // item 1 is told in turn and writes A's options again (RETURN).
  create_with_options();
  const std::string told = " GUSTRDAT was changed on disk after this session last wrote or read it:\n";
  const std::string end_of_session = "Page 23: End of Session";
  const std::string a_step = "\t 0.2500000E+00";
  Typed b(dir_.path());
  ASSERT_TRUE(b.type({"M", "J22"}, kHeader, kSelect)) << b.shown();
  Typed a(dir_.path());
  ASSERT_TRUE(a.type({"M", "J22", "4", "0.25", ""}, end_of_session, kSelect)) << a.shown();
  EXPECT_EQ(count_of(slurp(dir_ / "GUSTRDAT"), a_step), 1);
  ASSERT_TRUE(b.type({""}, told, testing::kAbortAsk)) << b.shown();
  ASSERT_TRUE(b.type({""}, end_of_session, kSelect)) << b.shown();
  EXPECT_EQ(count_of(slurp(dir_ / "GUSTRDAT"), a_step), 0);
  EXPECT_EQ(b.ended({"2"}), 0) << b.shown();
  ASSERT_TRUE(a.type({"1"}, told, testing::kAbortAsk)) << a.shown();
  EXPECT_EQ(a.ended({""}), 0) << a.shown();
  EXPECT_EQ(count_of(slurp(dir_ / "GUSTRDAT"), a_step), 1);
  EXPECT_EQ(count_of(a.shown(), told), 1);
  EXPECT_EQ(count_of(b.shown(), told), 1);
}

}  // namespace
}  // namespace kelp::e2e
