/*
 * Tests the Session that scripted tests drive: it reads padded keyboard fields and lines, writes
 * to numbered units, and stops the program when input runs out. Each test builds a ScriptedSession
 * whose reply script feeds the keyboard and whose shown() returns what reached the screen. The
 * note_* calls record saves, failed saves and the state of the options file in the session. When
 * read_line finds no input, it builds the end-of-input line from those notes and throws
 * ProgramStop. The last test checks how the Tpcm record packs text into words and how it guards
 * its word index.
 */
#include "sysutl/session.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "sysutl/files_shell.hpp"
#include "test_session.hpp"
#include "test_tempdir.hpp"

namespace kelp {
namespace {

using testing::ScriptedSession;

// read_field returns exactly the requested width. "ab" gets four blanks to reach 6, and the ten
// letters keep only their first six.
TEST(Session, ReadsFieldsBlankPaddedAndCut) {
  ScriptedSession t("ab\nabcdefghij\n");
  EXPECT_EQ(t.s.read_field(kKeyboard, 6), "ab    ");
  EXPECT_EQ(t.s.read_field(kKeyboard, 6), "abcdef");
}

TEST(Session, EndOfInputStopsWithMessageOnItsOwnLine) {
  // The line names the options file that holds older options than the
  // session's, after the files saved before it and those a failed save
  // left gone (never "nothing saved" then), until a file stands there again.
  struct Row {
    const char* what;
    // Puts the session into the state the row describes before input runs out; an empty lambda
    // leaves every note unset.
    std::function<void(Session&)> before;
    const char* line;
  };
  // The options file holds `bytes`, this session's options "mine\n".
  const auto options_on_disk = [](const char* bytes) {
    return [bytes](Session& s) {
      auto files = std::make_shared<testing::DirFiles>();
      files->put("GUSTRDAT", bytes);
      s.set_files(files);
      s.note_options_seen("GUSTRDAT", stamp_of("mine\n"));
    };
  };
  // The expected lines keep a fixed order: "saved before it" with its names, then the files a
  // failed save left gone, then the options clause. "nothing saved" appears only when none of the
  // first two has an entry.
  const Row rows[] = {
      {"nothing saved", [](Session&) {}, " ++> End of input: session ended, nothing saved.\n"},
      {"options unwritten", [](Session& s) { s.note_options_unwritten("GUSTRDAT"); },
       " ++> End of input: session ended, nothing saved; GUSTRDAT holds older options.\n"},
      {"saved, options unwritten",
       [](Session& s) {
         s.note_options_unwritten("GUSTRDAT");
         // Saved names are listed in the order they were noted.
         s.note_saved("LOWDAT");
         s.note_saved("PIVADAT");
       },
       " ++> End of input: session ended; saved before it: LOWDAT PIVADAT; GUSTRDAT holds older options.\n"},
      {"options unwritten, then settled",
       [](Session& s) {
         s.note_options_unwritten("GUSTRDAT");
         s.note_options_settled();
       },
       " ++> End of input: session ended, nothing saved.\n"},
      {"gone", [](Session& s) { s.note_gone("LASTBAK", ""); },
       " ++> End of input: session ended; a failed save left LASTBAK gone.\n"},
      {"saved, gone twice, options unwritten",
       [](Session& s) {
         s.note_saved("LOWDAT");
         // PIVADAT is noted gone twice but named once in the expected line. The kept name shows in
         // parentheses, and an empty kept name (LASTBAK) adds none.
         s.note_gone("PIVADAT", "PIVABAK");
         s.note_gone("LASTBAK", "");
         s.note_gone("PIVADAT", "PIVABAK");
         s.note_options_unwritten("GUSTRDAT");
       },
       " ++> End of input: session ended; saved before it: LOWDAT; a failed save left LASTBAK gone and PIVADAT "
       "gone (kept as PIVABAK); GUSTRDAT holds older options.\n"},
      // Another session's options where this session's were (the steps'
      // table shows the line), no longer prepared; a refused write says more.
      {"options changed on disk, no longer prepared",
       [](Session& s) {
         auto files = std::make_shared<testing::DirFiles>();
         s.set_files(files);
         s.note_options_seen("GUSTRDAT", stamp_of("mine\n"));
         // Once the options are dropped, a change seen earlier no longer reaches the line.
         s.note_options_dropped();
       },
       " ++> End of input: session ended, nothing saved.\n"},
      {"options changed on disk and unwritten",
       [](Session& s) {
         auto files = std::make_shared<testing::DirFiles>();
         s.set_files(files);
         s.note_options_seen("GUSTRDAT", stamp_of("mine\n"));
         // While the options are unwritten, "holds older options" is reported instead of "was
         // changed on disk".
         s.note_options_unwritten("GUSTRDAT");
       },
       " ++> End of input: session ended, nothing saved; GUSTRDAT holds older options.\n"},
      // Its lines compared whatever their ends: CRLF is no change, a
      // carriage return within a line is.
      {"options with CRLF line ends", options_on_disk("mine\r\n"),
       " ++> End of input: session ended, nothing saved.\n"},
      {"options with a carriage return within a line", options_on_disk("mi\rne\n"),
       " ++> End of input: session ended, nothing saved; GUSTRDAT was changed on disk.\n"},
      {"gone, then there again",
       [](Session& s) {
         s.note_gone("RONDDAT", "RONDBAK");
         // note_there cancels the earlier gone note, so the line falls back to "nothing saved".
         s.note_there("RONDDAT");
       },
       " ++> End of input: session ended, nothing saved.\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // An empty script makes the first read_line run out of input. Each row gets a fresh session,
    // so notes never carry over between rows.
    ScriptedSession t("");
    row.before(t.s);
    // The prompt is shown without its own line end. The message therefore starts with "\n" to
    // stand on a line of its own, as the expected " Enter new value: \n" shows.
    t.s.prompt(kScreen, "Enter new value: ");
    try {
      t.s.read_line(kKeyboard);
      FAIL() << "no stop";
    } catch (const ProgramStop& stop) {
      // End of input always stops with status 1, whatever the notes say.
      EXPECT_EQ(stop.status(), 1);
    }
    EXPECT_EQ(t.shown(), std::string(" Enter new value: \n") + row.line);
  }
}

TEST(Session, EndOfInputNamesWhatWasAlreadySaved) {
  // A run's report open then ends with the same line; one that cannot be
  // written shows its findings in its place, and the line only once.
  const std::string line = " ++> End of input: session ended; saved before it: RONDDAT\n";
  // Runs once with the report writable and once with every write of the report failing.
  for (const auto fault : {testing::FaultyFiles::kNone, testing::FaultyFiles::kWrite}) {
    const testing::TempDir dir;
    ScriptedSession t("");
    t.s.set_files(std::make_shared<testing::FaultyFiles>(fault, dir / "Diagnostics.stxt"));
    // open_report ties kSilentUnit to the staged report file, so lines written to that unit
    // collect in staged_text.
    ASSERT_TRUE(open_report(t.s, dir / "Diagnostics.stxt", kSilentUnit, "Fintop", kScreen));
    t.s.write_line(kSilentUnit, "findings");
    t.s.note_saved("RONDDAT");
    // Noting RONDDAT twice still names it once.
    t.s.note_saved("RONDDAT");
    EXPECT_THROW(t.s.read_line(kKeyboard), ProgramStop);
    // The end line goes into the report after a blank line, even when the report cannot be written
    // later.
    EXPECT_EQ(t.s.staged_text(kSilentUnit), "findings\n\n" + line);
    // close_run_reports passes the given status through when the report is written and returns
    // kFileErrorStatus when it is not.
    EXPECT_EQ(close_run_reports(t.s, 1), fault == testing::FaultyFiles::kNone ? 1 : kFileErrorStatus);
    // A failed report write shows the file error and then the staged findings on the screen, so
    // the end line appears on the screen once rather than twice.
    EXPECT_EQ(t.shown(), line + (fault == testing::FaultyFiles::kNone
                                     ? ""
                                     : "\n ++> File not found or file access error in Fintop\n     File name: " +
                                           dir / "Diagnostics.stxt" +
                                           "\n     Reason: the disk reports an input or output error\n \nfindings\n"));
  }
}

TEST(Session, SilentUnitGetsNoPromptAndNoClear) {
  ScriptedSession t;
  t.s.prompt(kSilentUnit, "x");
  t.s.clear_screen(kSilentUnit);
  // Clearing kScreen does nothing here because the scripted session's screen is not a terminal.
  t.s.clear_screen(kScreen);  // not a terminal: nothing either
  EXPECT_EQ(t.shown(), "");
}

TEST(Session, UnopenedUnitSwallowsOutput) {
  ScriptedSession t;
  // Unit 77 was never opened, so its line is dropped without an error.
  t.s.write_line(77, "lost");
  t.s.write_line(kScreen, "seen");
  EXPECT_EQ(t.shown(), "seen\n");
}

TEST(Session, SavedStateLivesPerType) {
  struct Flags {
    int warned = 0;
  };
  ScriptedSession t;
  // state<T>() returns one object per type for the life of the session, so a field set through one
  // call is read back through the next.
  t.s.state<Flags>().warned = 3;
  EXPECT_EQ(t.s.state<Flags>().warned, 3);
}

TEST(Record, TextPacksLowCharacterFirst) {
  Tpcm r;
  r.set_text(59, 6, "ABCDEF");
  // i() reads the packed word as an integer: the first four characters sit in word 59 with the
  // first character in the lowest byte.
  EXPECT_EQ(static_cast<std::uint32_t>(r.i(59)), 0x44434241u);
  EXPECT_EQ(r.text(59, 6), "ABCDEF");
  r.set_r(216, 6.8f);
  EXPECT_FLOAT_EQ(r.r(216), 6.8f);
  // kTpcmWords is one past the last word, so the checked accessor throws out_of_range.
  EXPECT_THROW(r.i(kTpcmWords), std::out_of_range);
}

}  // namespace
}  // namespace kelp
