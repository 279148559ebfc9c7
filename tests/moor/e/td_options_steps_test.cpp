// The options of page 22 that a refused write left unwritten, in pivlorn run
// whole: each step that ends the session or hands its files on writes
// "GUSTRDAT" first; where it is still refused, the step names it again (a
// silent run's report too), items 1 and 2 end saying that the file holds
// older options, an execute saves but is not called ready and a chain does
// not start Gustrevan, both showing the page again, and the end-of-input line
// says it; a refused file holding the session's options is as one written.
// Another session's options written over the session's: asked about right
// before the leave of page 22 and each step writes over them or acts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "edlib/frame/kind_dispatch.hpp"
#include "edlib/record/data_record.hpp"
#include "moor/e/mooring_finish.hpp"
#include "moor/e/moored.hpp"
#include "test_identity.hpp"
#include "test_session.hpp"
#include "test_tempdir.hpp"

namespace kelp {
namespace {

namespace fs = std::filesystem;
using testing::count_of;
using testing::kReturn;
using testing::kSelect;
using testing::slurp;
using Replies = std::vector<std::string>;

const std::string kRefused =
    "++> I/O Error in WRITE_TD_OPTS; GUSTRDAT not written, the session continues...\n"
    "     File name: GUSTRDAT\n     Reason: write-protected\n";
const std::string kOlder = "\n ++> Session ended; GUSTRDAT holds older options than the session's.\n";
const std::string kNotStarted =
    "\n ++> Gustrevan not started: GUSTRDAT holds older options than the session's;\n     the edits are kept.\n" +
    kReturn;
const std::string kNotReady =
    "GUSTRDAT holds older options than the session's;\n     PIVADAT is saved but not ready for submission.\n";
const std::string kSilentStop = "\n ++> The silent run stopped after its save";
const std::string kSilentNotReady = kSilentStop + ": see \"Diagnostics.stxt\";\n     " + kNotReady + kReturn;
const std::string kEndOfSession = "****  Page 23: End of Session  ****";

// The stand-in for Gustrevan first on the PATH while it lives.
class StandInOnPath {
 public:
  StandInOnPath() : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    const std::string bin = std::string(KELP_BINARY_DIR) + "/bin";
    EXPECT_TRUE(fs::exists(bin + "/Gustrevan")) << "the stand-in is not built";
    ::setenv("PATH", (bin + ":" + old_).c_str(), 1);
  }
  ~StandInOnPath() { ::setenv("PATH", old_.c_str(), 1); }
  StandInOnPath(const StandInOnPath&) = delete;
  StandInOnPath& operator=(const StandInOnPath&) = delete;

 private:
  std::string old_;
};

struct Ran {
  std::string shown;
  bool ended = true;  // by itself, not at the end of the replies
};

// pivlorn run whole in the working directory with `replies`, its checks
// left out, `hooks[k]` before reply k.
Ran run(const Replies& replies, const std::shared_ptr<testing::FaultyFiles>& files,
        const std::map<std::size_t, std::function<void()>>& hooks = {}) {
  std::string script;
  for (const std::string& r : replies) script += r + "\n";
  testing::ScriptedSession t(script);
  for (const auto& [k, hook] : hooks) t.before_reply(k, hook);
  t.s.set_files(files);
  kind_dispatch(t.s).set_identity(15, [](Session&, Identity& id) { id = testing::pivlorn_identity(); });
  t.s.tpcm.i(kProgramKind) = 15;
  t.s.state<MorfinState>().checks = [](Session&, int&, int&) {};
  Ran r;
  try {
    moored(t.s);
  } catch (const EndOfInput&) {
    r.ended = false;
  }
  r.shown = t.shown();
  return r;
}

using OptionsSteps = testing::InTempDir;

TEST_F(OptionsSteps, EachStepWritesTheUnwrittenOptionsFirstOrSaysTheyAreOlder) {
  const StandInOnPath stand_in;
  struct Row {
    const char* what;
    Replies step;       // after the page's refusal has been answered
    bool refused;       // the file is still refused at the step
    std::string after;  // on the screen after the last End of Session prompt
    bool ends = true;   // the session ends by itself, not at the end of the replies
    // The file refused from the start, page 22 first shown in the step's
    // own print pass: named there, once.
    bool first_in_pass = false;
    std::string said = "";   // why the step showed the page again
    bool holds = false;      // the refused file holds the session's options at the step
    std::size_t lifted = 0;  // the cause is lifted before this reply of the step
    bool edited_header = false;  // ... under a first line edited by hand
  };
  // The submission note of an execute goes to the error unit, its wait to
  // the screen.
  const std::string note = " Press <RETURN> to continue: ";
  const std::string end = "\n ++> End of input: session ended, nothing saved";
  const std::string end_older = end + "; GUSTRDAT holds older options.\n";
  const Row rows[] = {
      {"item 1, written", {"1"}, false, ""},
      {"item 1, still refused", {"1", ""}, true, kRefused + kReturn + kOlder},
      {"item 2, written", {"2"}, false, ""},
      {"item 2, still refused", {"2", ""}, true, kRefused + kReturn + kOlder},
      {"item 3, written", {"3", ""}, false, note},
      {"item 3, still refused", {"3", "", ""}, true, end_older, false, false, "\n ++> " + kNotReady + kReturn},
      {"item 3, still refused, then lifted", {"3", "", "", "3", ""}, true, note, true, false, kNotReady, false, 3},
      {"item 4, written", {"4", ""}, false, note},
      {"item 4, still refused", {"4", "", ""}, true, end_older, false, false, kSilentNotReady},
      {"item 10, written", {"10"}, false, ""},
      {"item 10, still refused", {"10", "", ""}, true, end_older, false, false, kNotStarted},
      {"end of input, written", {"3"}, false, note + end + ".\n", false},
      {"end of input, still refused", {"3"}, true, kRefused + kReturn + end_older, false},
      {"item 1, refused in its own print pass", {"1", ""}, true, kRefused + kReturn + kOlder, true, true},
      {"item 1, refused, holding the session's options", {"1", ""}, true, kRefused + kReturn, true, false, "", true},
      {"item 10, refused, holding the session's options", {"10", ""}, true, kRefused + kReturn, true, false, "", true},
      {.what = "item 3, refused, holding the session's options under another first line",
       .step = {"3", "", ""},
       .refused = true,
       .after = kRefused + kReturn + note,
       .holds = true,
       .edited_header = true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry);
    auto files = std::make_shared<testing::FaultyFiles>();
    // A record with the support files on, saved with its tables and its
    // options file.
    ASSERT_TRUE(run({"C", "J22", "1", "", "1"}, files).ended);
    const auto refuse = [&files](bool on) {
      if (on) {
        files->unwritable.insert("GUSTRDAT");
      } else {
        files->unwritable.erase("GUSTRDAT");
      }
    };
    // The session's options, as a write that is not refused leaves them.
    const std::string kept = slurp("GUSTRDAT");
    ASSERT_TRUE(!row.holds || run({"M", "J22", "4", "2", "", "2"}, files).ended);
    std::string options = slurp("GUSTRDAT");
    if (row.edited_header) options.replace(0, options.find('\n'), "Mooring options, checked by hand");
    testing::write_file("GUSTRDAT", kept);
    Replies replies = {"M"};
    std::map<std::size_t, std::function<void()>> hooks;
    if (row.first_in_pass) {
      // A duration the data record no longer gives: the first display has
      // other options to write.
      std::string file = slurp("GUSTRDAT");
      file.replace(file.find("\n\t", file.find("\t 53\t")) + 2, 10, "   7200.00");
      testing::write_file("GUSTRDAT", file);
      refuse(true);
      replies.push_back("L");
    } else {
      // The time step edited on page 22; leaving the page is refused, and
      // the user answers its wait with the cause lifted, or not.
      replies.insert(replies.end(), {"J22", "4", "2"});
      hooks[replies.size()] = [&] { refuse(true); };
      replies.push_back("");
      hooks[replies.size()] = [&] { refuse(row.refused); };
      replies.push_back("");
    }
    // Put back write-protected before the step; or the cause lifted in it.
    if (row.holds) hooks[replies.size()] = [&] { testing::write_file("GUSTRDAT", options); };
    if (row.lifted != 0) hooks[replies.size() + row.lifted] = [&] { refuse(false); };
    const std::string before = slurp("GUSTRDAT");
    replies.insert(replies.end(), row.step.begin(), row.step.end());
    const Ran r = run(replies, files, hooks);
    EXPECT_EQ(r.ended, row.ends) << r.shown;
    EXPECT_EQ(r.shown.substr(r.shown.rfind(kSelect) + kSelect.size()), row.after);
    EXPECT_EQ(count_of(r.shown, kRefused), row.refused && !row.first_in_pass ? 2 : 1) << r.shown;
    const bool older = row.refused && !row.holds && row.lifted == 0;
    EXPECT_EQ(slurp("GUSTRDAT") == before, older);
    const bool chain = row.step.front() == "10";
    // A chain that did not start and an execute not ready show the page
    // again; a chain that did start ran Gustrevan on the options written.
    EXPECT_EQ(count_of(r.shown, kEndOfSession), row.said.empty() ? 1 : 2);
    EXPECT_EQ(count_of(r.shown, row.said.empty() ? kNotReady : row.said), row.said.empty() ? 0 : 1);
    EXPECT_EQ(slurp("Gustrevan.log"),
              chain && !older ? "Gustrevan stand-in\nLOWDAT: 2728 bytes, marker 2720\n"
                                      "PIVADAT: 314548 bytes, marker 314540, 78635 words, kind 15\nGUSTRDAT " +
                                          std::to_string(slurp("GUSTRDAT").size()) + " bytes\n"
                                    : "");
    // A silent run's report names the file as the screen does, and the run
    // not ready.
    if (row.step.front() == "4") {
      EXPECT_EQ(count_of(slurp("Diagnostics.stxt"), kRefused), row.refused ? 1 : 0);
      EXPECT_EQ(slurp("Diagnostics.stxt").ends_with(kSilentStop + ";\n     " + kNotReady), row.refused);
    }
  }
}

TEST_F(OptionsSteps, AnotherSessionsOptionsAreAskedAboutBeforeThisSessionWritesOverThem) {
  // Another session writes GUSTRDAT after this session's leave of page 22
  // (before a step, or while the step waits at its own prompt), or between
  // its first display of the page and its leave. RETURN writes this
  // session's options over it, "A" keeps the file and takes its options; a
  // silent run asks nothing, writes them and says so in its report; a file
  // gone is written again, one holding this session's very options under
  // another first line, whatever its line ends, is as seen.
  const StandInOnPath stand_in;
  enum class Other { kTheirs, kHeader, kHeaderCrlf, kGone, kUnreadable };
  enum class Left { kMine, kTheirs, kHeader };  // kHeader: as the other session wrote it
  struct Row {
    const char* what;
    Other other;
    bool at_leave;   // written before the leave, else before the step
    Replies step;    // after the leave, from the End of Session page on
    Left left;       // what GUSTRDAT holds at the end
    std::string after;  // on the screen after the last End of Session prompt
    bool ends = true;   // the session ends by itself, not at the end of the replies
    bool refused = false;  // this session's write is refused from the other's write on
    // Written while the step waits at this reply of its own (0: before the
    // step): this session changed the water depth, and the step asks first
    // whether to save over another session's PIVADAT (items 1 and 3) or to
    // lose the change (item 10).
    std::size_t at_prompt = 0;
  };
  const std::string asked =
      "                        >>> WARNING <<<\n"
      " GUSTRDAT was changed on disk after this session last wrote or read it:\n"
      " another session may have written its options there. Continuing writes\n"
      " this session's options over them.\n"
      " If you wish to \"Abort\" this write and take those options for this session,\n"
      " enter \"A\" below.\n" +
      testing::kAbortAsk;
  const std::string asked_unread =
      "                        >>> WARNING <<<\n"
      " GUSTRDAT on disk cannot be read to compare it with what this session last\n"
      " wrote or read: another session may have written it. Continuing writes this\n"
      " session's options over it.\n"
      " If you wish to \"Abort\" this write and keep that file, enter \"A\" below.\n" +
      testing::kAbortAsk;
  const std::string silently =
      "\n ++> GUSTRDAT was changed on disk after this session last wrote or read it:\n"
      "     another session may have written its options there. The silent run writes\n"
      "     this session's options over them.\n";
  const std::string note = " Press <RETURN> to continue: ";
  const std::string end = "\n ++> End of input: session ended, nothing saved; GUSTRDAT was changed on disk.\n";
  const std::string data_asked =
      "                        >>> WARNING <<<\n"
      " PIVADAT was changed on disk after this session loaded or last saved it:\n"
      " another session may have saved it. Saving keeps that version as PIVABAK.\n"
      " If you wish to \"Abort\" this save and reinspect your data, enter \"A\" below.\n" +
      testing::kAbortAsk;
  const std::string lost =
      "                        >>> WARNING <<<\n"
      " Changes to PIVADAT, or LOWDAT, or the Gustrevan excursion disk diameter\n"
      " were detected during this editing session.\n"
      " Chaining to Gustrevan is a VERY bad idea without first rebuilding your support\n"
      " files with a normal \"Execute\" (i.e., without chaining directly to Gustrevan).\n"
      " If you wish to Abort this bad decision and review your options, enter \"A\" below.\n"
      " If you choose *not* to Abort, the PIVADAT, etc., changes you made will be lost,\n"
      " and your simulation output will likely be seriously compromised.\n" +
      testing::kAbortAsk;
  const Row rows[] = {
      {"item 1, RETURN", Other::kTheirs, false, {"1", ""}, Left::kMine, asked},
      {"item 1, A", Other::kTheirs, false, {"1", "A"}, Left::kTheirs, asked},
      {"item 2, RETURN", Other::kTheirs, false, {"2", ""}, Left::kMine, asked},
      {"item 2, A", Other::kTheirs, false, {"2", "A"}, Left::kTheirs, asked},
      {"item 3, RETURN", Other::kTheirs, false, {"3", "", ""}, Left::kMine, asked + note},
      {"item 3, A", Other::kTheirs, false, {"3", "A", ""}, Left::kTheirs, asked + note},
      {"item 3, RETURN, the write refused", Other::kTheirs, false, {"3", "", "", ""}, Left::kTheirs,
       "\n ++> End of input: session ended, nothing saved; GUSTRDAT holds older options.\n", false, true},
      {"item 4", Other::kTheirs, false, {"4", ""}, Left::kMine, note},
      {"item 10, RETURN", Other::kTheirs, false, {"10", ""}, Left::kMine, asked},
      {"item 10, A", Other::kTheirs, false, {"10", "A"}, Left::kTheirs, asked},
      {"end of input", Other::kTheirs, false, {}, Left::kTheirs, end, false},
      {"item 3, the file gone", Other::kGone, false, {"3", ""}, Left::kMine, note},
      {"item 3, the file unreadable", Other::kUnreadable, false, {"3", "", ""}, Left::kMine, asked_unread + note},
      {"item 3, the options under another first line", Other::kHeader, false, {"3", ""}, Left::kHeader, note},
      {"item 10, the options under another first line, CRLF line ends", Other::kHeaderCrlf, false, {"10"},
       Left::kHeader, ""},
      {.what = "item 1, while the data file's question waits", .other = Other::kTheirs, .at_leave = false,
       .step = {"1", "", ""}, .left = Left::kMine, .after = data_asked + asked, .at_prompt = 1},
      {.what = "item 3, while the data file's question waits", .other = Other::kTheirs, .at_leave = false,
       .step = {"3", "", "A", ""}, .left = Left::kTheirs, .after = data_asked + asked + note, .at_prompt = 1},
      {.what = "item 10, while the warning of lost changes waits", .other = Other::kTheirs, .at_leave = false,
       .step = {"10", "", ""}, .left = Left::kMine, .after = lost + asked + " >>> Chaining to Gustrevan\n",
       .at_prompt = 1},
      {"the leave, RETURN", Other::kTheirs, true, {"1"}, Left::kMine, ""},
      // Page 22 shown again with the options taken, and left unasked.
      {"the leave, A", Other::kTheirs, true, {"J22", "", "1"}, Left::kTheirs, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry);
    auto files = std::make_shared<testing::FaultyFiles>();
    // A record with the support files on, saved with its tables and this
    // session's options; the other session's differ in their time step.
    ASSERT_TRUE(run({"C", "J22", "1", "", "1"}, files).ended);
    const std::string mine = slurp("GUSTRDAT");
    ASSERT_TRUE(run({"M", "J22", "4", "2", "", "2"}, files).ended);
    const std::string theirs = slurp("GUSTRDAT");
    std::string header = "Options of the mooring, edited by hand" + mine.substr(mine.find('\n'));
    if (row.other == Other::kHeaderCrlf) {
      for (auto k = header.find('\n'); k != std::string::npos; k = header.find('\n', k + 2)) header.insert(k, "\r");
    }
    testing::write_file("GUSTRDAT", mine);
    const auto other = [&] {
      switch (row.other) {
        case Other::kTheirs: testing::write_file("GUSTRDAT", theirs); break;
        case Other::kHeader:
        case Other::kHeaderCrlf: testing::write_file("GUSTRDAT", header); break;
        case Other::kGone: fs::remove("GUSTRDAT"); break;
        case Other::kUnreadable:
          testing::write_file("GUSTRDAT", theirs);
          files->unreadable.insert("GUSTRDAT");
          break;
      }
      if (row.refused) files->unwritable.insert("GUSTRDAT");
    };
    // Page 22 shown, then left; the other session writes before the leave
    // (the leave then asks, answered RETURN or "A") or before the step.
    Replies replies = {"M", "J22"};
    if (row.at_prompt != 0) replies = {"M", "4", "150", "J22"};
    std::map<std::size_t, std::function<void()>> hooks;
    if (row.at_leave) hooks[replies.size()] = other;
    replies.push_back("");
    if (row.at_leave) replies.push_back(row.what == std::string("the leave, A") ? "A" : "");
    // Another session's save of PIVADAT before the step.
    std::string data = slurp("PIVADAT");
    data[100] ^= 1;
    if (row.at_prompt != 0 && row.step.front() != "10") {
      hooks[replies.size()] = [&] { testing::write_file("PIVADAT", data); };
    }
    if (!row.at_leave) hooks[replies.size() + row.at_prompt] = other;
    replies.insert(replies.end(), row.step.begin(), row.step.end());
    const Ran r = run(replies, files, hooks);
    files->unreadable.clear();
    EXPECT_EQ(r.ended, row.ends) << r.shown;
    EXPECT_EQ(r.shown.substr(r.shown.rfind(kSelect) + kSelect.size()), row.after);
    const std::string item = row.step.empty() ? "" : row.step.front();
    const bool unread = row.other == Other::kUnreadable;
    // Asked once where the user is there to answer; never where this
    // session's very options stand under another first line, or none.
    const bool asks = unread || (row.other == Other::kTheirs && !item.empty() && item != "4");
    EXPECT_EQ(count_of(r.shown, unread ? asked_unread : asked), asks ? 1 : 0) << r.shown;
    EXPECT_EQ(slurp("GUSTRDAT"), row.left == Left::kMine ? mine : row.left == Left::kTheirs ? theirs : header);
    // A chain started Gustrevan on what GUSTRDAT holds.
    EXPECT_EQ(slurp("Gustrevan.log").ends_with("\nGUSTRDAT " + std::to_string(slurp("GUSTRDAT").size()) + " bytes\n"),
              item == "10");
    // A silent run says in its report that it wrote over them.
    if (item == "4") {
      EXPECT_EQ(count_of(slurp("Diagnostics.stxt"), silently), 1) << slurp("Diagnostics.stxt");
    }
    // Taken at the leave: shown as this session's on page 22.
    if (row.left == Left::kTheirs && row.at_leave) {
      EXPECT_EQ(count_of(r.shown, "  4) Time step for time history output (seconds) ........      2.00"), 1);
    }
  }
}

}  // namespace
}  // namespace kelp
