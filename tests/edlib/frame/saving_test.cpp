#include "edlib/frame/saving.hpp"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "edlib/frame/kind_dispatch.hpp"
#include "edlib/frame/loading.hpp"
#include "sysutl/files_shell.hpp"
#include "sysutl/diskio.hpp"
#include "safefiles/file_replace.hpp"
#include "safefiles/folder_locks.hpp"
#include "sysutl/session.hpp"
#include "test_identity.hpp"
#include "test_session.hpp"
#include "test_tempdir.hpp"

namespace kelp {
namespace {

using testing::ScriptedSession;
namespace fs = std::filesystem;

// Each test runs in its own empty working directory.
class InTempDir : public testing::InTempDir {
 protected:
  std::set<std::string> files() const { return testing::entries_of(dir_); }
};

using testing::be32;
using testing::FaultyFiles;

Identity disc_identity() { return testing::ronvaske_identity(); }

Identity mooring_identity() {
  Identity id = disc_identity();
  id.editor_name = "pivlorn     ";
  id.data_file = "PIVADAT     ";
  id.backup_file = "PIVABAK     ";
  id.kind = 15;
  return id;
}

// A record as the loader leaves it, and its load-time copy.
void load(Session& s, LoadTimeCopy& copy, int kind, int nwords, int data_status, int low_status = 1) {
  s.tpcm.clear();
  s.tpcm.i(0) = nwords;
  s.tpcm.i(1) = kind;
  s.tpcm.set_r(216, 6.8f);
  s.tpcm.i(5) = 2;  // stamped with the run mode, as finish stores it
  s.tpcm.i(6) = 2;
  for (int k = 0; k < 680; ++k) s.lowcof.i(static_cast<std::size_t>(k)) = 1000 + k;
  std::copy(s.tpcm.words().begin(), s.tpcm.words().end(), copy.record.begin());
  copy.low.assign(s.lowcof.words().begin(), s.lowcof.words().end());
  copy.data_status = data_status;
  copy.low_status = low_status;
}

// ---- The backup cascade ----

using Saving = InTempDir;

TEST_F(Saving, NewRecordWritesOnlyTheDataFileInTheKindsSize) {
  ScriptedSession t;
  LoadTimeCopy copy;
  load(t.s, copy, 4, 1987, /*data_status=*/1);
  t.s.tpcm.i(300) = 12345;  // an edit
  t.s.tpcm.i(699) = -2;
  EXPECT_EQ(finish(t.s, disc_identity(), copy, FinishArgs{}), 0);

  EXPECT_EQ(files(), std::set<std::string>{"RONDDAT"});
  const std::string bytes = read("RONDDAT");
  ASSERT_EQ(bytes.size(), 7956u);  // 4 + 1,987 x 4 + 4
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x00\x1F\x0C", 4));
  EXPECT_EQ(bytes.substr(7952, 4), std::string("\x00\x00\x1F\x0C", 4));
  EXPECT_EQ(bytes.substr(4, 4), be32(1987));
  EXPECT_EQ(bytes.substr(8, 4), be32(4));
  EXPECT_EQ(bytes.substr(4 + 4 * 216, 4), std::string("\x40\xD9\x99\x9A", 4));  // 6.8f
  EXPECT_EQ(bytes.substr(4 + 4 * 300, 4), be32(12345));
  EXPECT_EQ(t.s.tpcm.i(699), 0);
  EXPECT_EQ(t.s.tpcm.i(5), 2);
}

TEST_F(Saving, SecondAndThirdSaveMoveTheGenerationsWhole) {
  // On a local disk, and on a FUSE mount whose server refuses to rename a
  // file open there and removes the target first (smbnetfs over SMB): there
  // record locks stay on this machine, and no descriptor of the save is
  // open on a file it renames.
  const auto smb = [] {
    auto layer = std::make_shared<FaultyFiles>(FaultyFiles::kBusyRemoving);
    layer->mounts = testing::mount_line(".", "fuse.smbnetfs");
    return layer;
  };
  for (const bool through_smb : {false, true}) {
    SCOPED_TRACE(through_smb ? "through smbnetfs" : "on a local disk");
    for (const auto& name : files()) fs::remove_all(name);
    ScriptedSession t("\n\n\n");  // for a failure's message
    if (through_smb) t.s.set_files(smb());
    LoadTimeCopy copy;
    load(t.s, copy, 4, 1987, 1);
    t.s.tpcm.i(300) = 1;
    t.s.tpcm.i(699) = -2;
    EXPECT_EQ(finish(t.s, disc_identity(), copy, FinishArgs{}), 0) << t.shown();
    const std::string first = read("RONDDAT");

    // A new session on the saved file.
    load(t.s, copy, 4, 1987, 0);
    t.s.tpcm.i(300) = 2;
    t.s.tpcm.i(699) = -2;
    EXPECT_EQ(finish(t.s, disc_identity(), copy, FinishArgs{}), 0) << t.shown();
    const std::string second = read("RONDDAT");
    EXPECT_EQ(read("RONDBAK"), first);
    EXPECT_FALSE(fs::exists("LASTBAK"));

    load(t.s, copy, 4, 1987, 0);
    t.s.tpcm.i(300) = 3;
    t.s.tpcm.i(699) = -2;
    EXPECT_EQ(finish(t.s, disc_identity(), copy, FinishArgs{}), 0) << t.shown();
    EXPECT_EQ(read("LASTBAK"), first);
    EXPECT_EQ(read("RONDBAK"), second);
    EXPECT_EQ(read("RONDDAT").substr(4 + 4 * 300, 4), be32(3));
    EXPECT_EQ(files(), (std::set<std::string>{"LASTBAK", "RONDBAK", "RONDDAT"}));
  }
}

TEST_F(Saving, LowdatGenerationsAreWholeCopiesForMooredKinds) {
  // LOWDAT has no count word: a re-read of "LOWBAK" would take its markers
  // as words. The generations must be the files as they were.
  ScriptedSession t;
  LoadTimeCopy copy;
  load(t.s, copy, 15, 78635, 0, 0);
  const std::string old_low = encode_record(copy.low);
  std::vector<std::int32_t> older(680, 7);
  const std::string old_lowbak = encode_record(older);
  write("LOWDAT", old_low);
  write("LOWBAK", old_lowbak);
  t.s.lowcof.i(5) = -9;
  t.s.tpcm.i(699) = -2;
  FinishArgs args;
  args.record_size = 78635;
  EXPECT_EQ(finish(t.s, mooring_identity(), copy, args), 0);
  EXPECT_EQ(read("LASTLOW"), old_lowbak);
  EXPECT_EQ(read("LOWBAK"), old_low);
  const std::string now = read("LOWDAT");
  ASSERT_EQ(now.size(), 2728u);
  EXPECT_EQ(now.substr(0, 4), be32(2720));
  EXPECT_EQ(now.substr(4 + 4 * 5, 4), be32(static_cast<std::uint32_t>(-9)));
  EXPECT_FALSE(fs::exists("PIVADAT"));  // the record did not change
}

// What the end of a session leaves: the files written (only what changed,
// in the kind's size), and the warning before changes would be lost.
TEST_F(Saving, TheEndOfASessionWritesWhatChangedAndWarnsBeforeLosingIt) {
  using Files = std::map<std::string, std::string>;
  struct Case {
    const char* name;
    std::string replies;
    int code;           // word 699: -2 save, 101 exit (or chain when allowed)
    bool edit;          // the session changed word 300
    int returns;        // 0 done, 1 back to the final page, -1 the replies ran out
    Files before = {};  // the directory before
    std::set<std::string> names = {};  // the directory after
    Files after = {};   // files whose bytes are known after
    std::vector<std::string> shows = {};  // texts on the screen, in order
    std::optional<std::string> screen = std::nullopt;  // the whole screen
    int kind = 4;
    int data_status = 0;  // of the load: 4 the file held fewer words
    bool low_edit = false;
    std::string rename_refused = {};  // a disk error refuses every rename onto this name
    FaultyFiles::Step refusal = FaultyFiles::kRename;  // how: kBusyRemoving removes the name first
    bool low_apart = false;  // LOWDAT, LOWBAK and LASTLOW are links into the folder "low"
  };
  const std::string exit_warning =
      "                        >>> WARNING <<<\n"
      " This action will result in the loss of data changes to RONDDAT or LOWDAT\n"
      " made during this editing session. If you wish to \"Abort\" this\n"
      " decision and reinspect your data, enter \"A\" below.\n"
      "\a Enter \"A\" to abort or Press <RETURN> to continue: ";
  const Case cases[] = {
      // The found count is never the size written back; the old file is
      // the backup, byte for byte.
      {"a short file is written back in the kind's size", "", -2, true, 0, {{"RONDDAT", std::string(400, 'x')}},
       {"RONDBAK", "RONDDAT"}, {{"RONDBAK", std::string(400, 'x')}}, {}, {}, 4, 4},
      {"lowcof changes count only above kind 10", "", -2, false, 0, {}, {}, {}, {}, {}, 4, 1, true},
      {"an unchanged session writes nothing", "", -2, false, 0, {{"RONDDAT", "old"}}, {"RONDDAT"},
       {{"RONDDAT", "old"}}},
      {"exit after a change warns; abort returns", "a\n", 101, true, 1, {}, {}, {}, {}, exit_warning},
      {"exit confirmed writes nothing", "\n", 101, true, 0, {{"RONDDAT", "data"}}, {"RONDDAT"},
       {{"RONDDAT", "data"}}},
      // No replies: a prompt would end the input.
      {"exit unchanged stops without a prompt", "", 101, false, 0, {}, {}, {}, {}, ""},
      {"a chain request after a change warns; abort returns", "A\n", 101, true, 1, {}, {}, {},
       {" Changes to PIVADAT, or LOWDAT, or the Gustrevan excursion disk diameter\n",
        " and your simulation output will likely be seriously compromised.\n"},
       {}, 15},
      // A file is saved when its data file is in place, not its backups.
      {"end of input after LOWDAT was saved and PIVADAT failed", "", -2, true, -1,
       {{"LOWDAT", "low"}, {"PIVADAT", "data"}}, {"LOWBAK", "LOWDAT", "PIVABAK", "PIVADAT"},
       {{"LOWBAK", "low"}, {"PIVABAK", "data"}, {"PIVADAT", "data"}},
       {"File name: PIVADAT\n", "continue: \n ++> End of input: session ended; saved before it: LOWDAT; a save that "
                                 "stopped part way moved the backups (PIVABAK now holds what PIVADAT holds).\n"},
       {}, 15, 0, true, "PIVADAT"},
      {"end of input after LOWDAT was saved and PIVADAT was removed by a rename that failed", "", -2, true, -1,
       {{"LOWDAT", "low"}, {"PIVADAT", "data"}}, {"LOWBAK", "LOWDAT", "PIVABAK"},
       {{"LOWBAK", "low"}, {"PIVABAK", "data"}},
       {"File name: PIVADAT\n", "continue: \n ++> End of input: session ended; saved before it: LOWDAT; a failed save "
                                 "left PIVADAT gone (kept as PIVABAK); a save that stopped part way moved the backups "
                                 "(PIVABAK now holds what PIVADAT held).\n"},
       {}, 15, 0, true, "PIVADAT", FaultyFiles::kBusyRemoving},
      {"end of input at the note after LOWDAT and PIVADAT were saved", "", -1983, true, -1, {},
       {"LOWDAT", "PIVADAT"}, {}, {"continue: \n ++> End of input: session ended; saved before it: LOWDAT PIVADAT\n"},
       {}, 15, 0, true},
      // Saved in two folders, overtaken in one (kTakenOver).
      {"end of input after LOWDAT was saved in its own folder and PIVADAT's was taken over", "", -2, true, -1,
       {{"low/LOWDAT", "low"}, {"PIVADAT", "data"}, {"PIVABAK", "bak"}},
       {".kelp-save.held", "LASTBAK", "LASTLOW", "LOWBAK", "LOWDAT", "PIVABAK", "PIVADAT", "low"},
       {{"low/LOWBAK", "low"}, {"PIVADAT", "data"}, {"PIVABAK", "bak"}, {"LASTBAK", "bak"}},
       {"File name: PIVABAK\n     Reason: another session took over its lock\n",
        " ++> End of input: session ended; saved before it: LOWDAT;"},
       {}, 15, 0, true, "LASTBAK", FaultyFiles::kTakenOver, true},
      {"end of input after LOWDAT's folder was taken over, apart from PIVADAT's", "", -2, true, -1,
       {{"low/LOWDAT", "low"}, {"PIVADAT", "data"}, {"PIVABAK", "bak"}},
       {"LASTLOW", "LOWBAK", "LOWDAT", "PIVABAK", "PIVADAT", "low"},
       {{"low/LOWDAT", "low"}, {"low/LOWBAK", "low"}, {"PIVADAT", "data"}, {"PIVABAK", "bak"}},
       {"File name: LOWDAT\n     Reason: another session took over its lock\n", " ++> End of input: session ended;"},
       {}, 15, 0, true, "low/LOWBAK", FaultyFiles::kTakenOver, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& name : files()) fs::remove_all(name);
    if (c.low_apart) {
      fs::create_directory("low");
      for (const char* name : {"LOWDAT", "LOWBAK", "LASTLOW"}) fs::create_symlink("low/" + std::string(name), name);
    }
    for (const auto& [name, bytes] : c.before) write(name, bytes);
    ScriptedSession t(c.replies);
    if (!c.rename_refused.empty()) t.s.set_files(std::make_shared<FaultyFiles>(c.refusal, c.rename_refused));
    LoadTimeCopy copy;
    const bool moored = c.kind > 10;
    load(t.s, copy, c.kind, moored ? 78635 : 1987, c.data_status, moored ? 0 : 1);
    if (c.edit) t.s.tpcm.i(300) = 5;
    if (c.low_edit) t.s.lowcof.i(5) = -9;
    t.s.tpcm.i(kNavCode) = c.code;
    FinishArgs args;
    if (moored) {
      args.record_size = 78635;
      args.chaining_allowed = true;
    }
    int returned = -1;
    try {
      returned = finish(t.s, moored ? mooring_identity() : disc_identity(), copy, args);
    } catch (const EndOfInput&) {
    }
    EXPECT_EQ(returned, c.returns);
    EXPECT_EQ(files(), c.names);
    for (const auto& [name, bytes] : c.after) EXPECT_EQ(read(name), bytes) << name;
    if (c.names.contains("RONDDAT") && !c.after.contains("RONDDAT")) {
      EXPECT_EQ(read("RONDDAT").size(), 7956u);
    }
    const std::string shown = t.shown();
    std::size_t at = 0;
    for (const std::string& text : c.shows) {
      at = shown.find(text, at);
      ASSERT_NE(at, std::string::npos) << text;
    }
    if (c.screen) {
      EXPECT_EQ(shown, *c.screen);
    }
  }
}

// ---- Failed saves ----

TEST_F(Saving, AFailedSaveKeepsEveryFileAndTheEditAndLeavesNoTemporary) {
  // A step of the file layer fails, or a target is no regular file: a
  // directory (also one that took the data file's place during the session),
  // a FIFO, a device. Nothing moves before every generation is ready. A
  // rename refused while a file is open (the temporary held in use, where
  // record locks are not this machine's alone: on a local disk) is in use;
  // a server that removed its target first (smbnetfs) leaves that file gone,
  // which the message says, with where what it held is kept. A save that
  // stood still between two renames and was overtaken puts nothing more in
  // place. A save that stopped after the backups moved says what each now
  // holds; the next save, of this session or another, puts only the data
  // file in place, and the end of input says what is on disk then.
  using Plant = std::function<void(const std::string&)>;
  const Plant dir = [](const std::string& n) { fs::create_directory(n); };
  const Plant fifo = [](const std::string& n) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); };
  const Plant device = [](const std::string& n) { fs::create_symlink("/dev/null", n); };
  const Plant nowhere = [](const std::string& n) { fs::create_symlink("nowhere/" + n, n); };
  enum Then { kEnds, kThisSession, kOtherSaved, kNextSession };
  struct Case {
    std::string target;
    FaultyFiles::Step step;
    Plant plant;
    Then then = kEnds;          // after it: saved again by this session (another saved meanwhile) or the next
    std::string reason = {};   // the line that says why, after the file's name
    std::string gone = {};     // what the message says is gone or moved, before the wait
    std::string named = {};    // the file the message names, where not the target
    int error = EIO;           // kRename: how the rename fails (EPERM: the file is immutable)
  };
  const std::string irregular = "     Reason: not a regular file\n";
  const std::string no_folder = "     Reason: its folder may not be written\n";
  const std::string io = "     Reason: the disk reports an input or output error\n";
  const std::string overtaken = "     Reason: another session took over its lock and removed its temporary copy\n";
  const std::string taken_over = "     Reason: another session took over its lock\n";
  const std::string busy = "     Reason: it is in use\n";
  const std::string moved_both =
      " ++> Before it stopped, this save moved the backups: RONDBAK now holds what\n"
      "     RONDDAT holds; LASTBAK what RONDBAK held. The edits of this session are\n     kept.\n";
  const Case cases[] = {
      {"RONDDAT", FaultyFiles::kCreate, {}, kEnds, no_folder},
      {"RONDBAK", FaultyFiles::kCreate, {}, kEnds, no_folder},
      {"LASTBAK", FaultyFiles::kCreate, {}, kEnds, no_folder},
      {"RONDDAT", FaultyFiles::kWrite, {}, kEnds, io},
      {"RONDBAK", FaultyFiles::kWrite, {}, kEnds, io},
      {"LASTBAK", FaultyFiles::kRename, {}, kEnds, io},
      {"LASTBAK", FaultyFiles::kSnatched, {}, kEnds, overtaken},
      {"RONDBAK", FaultyFiles::kOvertaken, {}, kEnds, overtaken},
      {"RONDBAK", FaultyFiles::kCutOff, {}, kEnds, "     Reason: the connection to its folder is lost\n"},
      {"LASTBAK", FaultyFiles::kTakenOver, {}, kThisSession, taken_over,
       " ++> Before it was overtaken, this save moved the backups: LASTBAK was given\n"
       "     what RONDBAK held. The edits of this session are kept.\n",
       "RONDBAK"},
      {"RONDDAT", FaultyFiles::kRename, {}, kThisSession, io, moved_both},
      {"RONDDAT", FaultyFiles::kRename, {}, kOtherSaved, io, moved_both},
      {"RONDDAT", FaultyFiles::kRename, {}, kNextSession, io, moved_both},
      {"RONDDAT", FaultyFiles::kRename, {}, kThisSession, "     Reason: the system refuses it\n", moved_both, {}, EPERM},
      {"LASTBAK", FaultyFiles::kBusy, {}, kEnds, busy},
      {"LASTBAK", FaultyFiles::kBusyRemoving, {}, kEnds, busy,
       " ++> LASTBAK is gone from the disk: what it held is lost. The edits of this\n     session are kept.\n"},
      {"RONDBAK", FaultyFiles::kBusyRemoving, {}, kThisSession, busy,
       " ++> RONDBAK is gone from the disk: what it held is kept as LASTBAK. Before it\n"
       "     stopped, this save moved the backups: LASTBAK now holds what RONDBAK held.\n"
       "     The edits of this session are kept.\n"},
      {"RONDDAT", FaultyFiles::kBusyRemoving, {}, kThisSession, busy,
       " ++> RONDDAT is gone from the disk: what it held is kept as RONDBAK. Before it\n"
       "     stopped, this save moved the backups: RONDBAK now holds what RONDDAT held;\n"
       "     LASTBAK what RONDBAK held. The edits of this session are kept.\n"},
      {"RONDDAT", FaultyFiles::kNone, dir, kEnds, irregular},
      {"RONDDAT", FaultyFiles::kNone, fifo, kEnds, irregular},
      {"RONDDAT", FaultyFiles::kNone, device, kEnds, irregular},
      {"RONDBAK", FaultyFiles::kNone, dir, kEnds, irregular},
      {"RONDBAK", FaultyFiles::kNone, fifo, kEnds, irregular},
      {"LASTBAK", FaultyFiles::kNone, fifo, kEnds, irregular},
      {"LASTBAK", FaultyFiles::kNone, nowhere, kEnds, "     Reason: a folder on its way does not exist\n"}};
  const std::map<std::string, std::string> old = {{"RONDDAT", "data"}, {"RONDBAK", "bak"}, {"LASTBAK", "last"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target + ", step " + std::to_string(c.step) + ", then " + std::to_string(c.then));
    for (const auto& name : files()) fs::remove_all(name);
    for (const auto& [name, bytes] : old) write(name, bytes);
    if (c.plant) {
      fs::remove(c.target);
      c.plant(c.target);
    }
    auto layer = std::make_shared<FaultyFiles>(c.step, c.target);
    layer->rename_error = c.error;
    ScriptedSession t("\n");
    std::set<std::string> at_prompt;
    t.before_first_reply([&] { at_prompt = files(); });
    t.s.set_files(layer);
    LoadTimeCopy copy;
    load(t.s, copy, 4, 1987, 0);
    t.s.tpcm.i(300) = 5;
    t.s.tpcm.i(699) = -2;
    EXPECT_EQ(finish(t.s, disc_identity(), copy, FinishArgs{}), 1);  // back to the final page
    EXPECT_NE(t.shown().find(" ++> File not found or file access error in ronvaske\n     File name: " +
                             (c.named.empty() ? c.target : c.named) + "\n" + c.reason + " \n" +
                             (c.gone.empty() ? "" : c.gone + " \n") + " Press <RETURN> to continue: "),
              std::string::npos)
        << t.shown();
    // The generations that moved before the save stopped hold what the
    // files they follow held; one a server removed first is gone.
    const bool removing = c.step == FaultyFiles::kBusyRemoving;
    auto now = old;
    if ((c.step == FaultyFiles::kRename || removing) && c.target == "RONDDAT") {
      now = {{"RONDDAT", "data"}, {"RONDBAK", "data"}, {"LASTBAK", "bak"}};
    } else if ((removing && c.target == "RONDBAK") || c.step == FaultyFiles::kTakenOver) {
      now["LASTBAK"] = "bak";
    }
    if (removing) now.erase(c.target);
    std::set<std::string> names;
    for (const auto& [name, bytes] : now) names.insert(name);
    // The session that took the lock over still holds it; one that lost
    // its connection could not remove its own.
    const bool other_holds = c.step == FaultyFiles::kOvertaken || c.step == FaultyFiles::kTakenOver;
    if (other_holds || c.step == FaultyFiles::kCutOff) names.insert(std::string(kServerLockName));
    EXPECT_EQ(files(), names);
    EXPECT_EQ(at_prompt, files());  // no temporary while the message waits
    EXPECT_EQ(t.s.tpcm.i(300), 5);
    for (const auto& [name, bytes] : now) {
      if (c.plant && name == c.target) {
        EXPECT_NE(fs::symlink_status(name).type(), fs::file_type::regular);
      } else {
        EXPECT_EQ(read(name), bytes) << name;
      }
    }
    if (c.then == kEnds) continue;
    // Saved again once the cause is gone (the session that took the lock
    // over ended): by this session, where another session may have saved
    // in between, or by the next. Only a data file that changed since
    // moves the backups again: a generation is never moved twice.
    if (other_holds) fs::remove(std::string(kServerLockName));
    if (c.then == kOtherSaved) write("RONDDAT", "theirs");
    ScriptedSession next("\n");
    ScriptedSession& u = c.then == kNextSession ? next : t;
    LoadTimeCopy next_copy;
    if (c.then == kNextSession) {
      load(u.s, next_copy, 4, 1987, 0);
      u.s.tpcm.i(300) = 6;
    }
    layer->step = FaultyFiles::kNone;
    u.s.set_files(layer);
    u.s.tpcm.i(699) = -2;
    EXPECT_EQ(finish(u.s, disc_identity(), c.then == kNextSession ? next_copy : copy, FinishArgs{}), 0) << u.shown();
    // Whatever moved before: RONDBAK holds the data file the save met,
    // LASTBAK the one before it.
    const std::map<std::string, std::string> after =
        c.then == kOtherSaved ? std::map<std::string, std::string>{{"RONDBAK", "theirs"}, {"LASTBAK", "data"}}
                              : std::map<std::string, std::string>{{"RONDBAK", "data"}, {"LASTBAK", "bak"}};
    for (const char* name : {"RONDBAK", "LASTBAK"}) {
      EXPECT_EQ(read(name), after.at(name)) << name;
    }
    EXPECT_EQ(read("RONDDAT").substr(4 + 4 * 300, 4), be32(c.then == kNextSession ? 6 : 5));
    // Only the next session, which did not stop, is told why the backups stay.
    const std::string_view kept = "as a save that stopped part way\n     or the same record saved twice leaves them:";
    EXPECT_EQ(u.shown().find(kept) != std::string::npos, c.then == kNextSession) << u.shown();
    // The end of input now names the save, and no longer a file gone or
    // the backups moved: RONDDAT is back, and what each file holds is a
    // generation of its own.
    EXPECT_THROW(u.s.end_of_input(), EndOfInput);
    EXPECT_TRUE(u.shown().ends_with("\n ++> End of input: session ended; saved before it: RONDDAT\n")) << u.shown();
  }
}

TEST_F(Saving, SilentRunShowsTheFaultOnTheScreenAndInTheReport) {
  ScriptedSession t("\n");
  ASSERT_TRUE(t.s.open_output(kSilentUnit, "Diagnostics.stxt"));
  LoadTimeCopy copy;
  load(t.s, copy, 4, 1987, 1);
  fs::create_directory("RONDDAT");
  t.s.tpcm.i(300) = 5;
  t.s.tpcm.i(699) = -1983;
  FinishArgs args;
  args.saved_unit = kSilentUnit;
  EXPECT_EQ(finish(t.s, disc_identity(), copy, args), 1);
  t.s.close_unit(kSilentUnit);
  EXPECT_NE(t.shown().find("     File name: RONDDAT\n"), std::string::npos);
  EXPECT_NE(read("Diagnostics.stxt").find("     File name: RONDDAT\n"), std::string::npos);
}

// ---- Execute ----

TEST_F(Saving, ExecuteShowsTheSubmissionNoteOnTheErrorStream) {
  ScriptedSession t("\n");
  LoadTimeCopy copy;
  load(t.s, copy, 4, 1987, 0);
  t.s.tpcm.i(699) = -1983;
  t.s.tpcm.i(702) = 0;  // set by the page loop for the end step
  EXPECT_EQ(finish(t.s, disc_identity(), copy, FinishArgs{}), 0);
  EXPECT_EQ(t.errors.str(),
            "                   >>> Brenvik Editor Software <<<\n\n\n"
            "          This data file passed preliminary error checks;\n"
            "             it is ready for submission to the server.\n \n");
  EXPECT_EQ(t.shown(), " Press <RETURN> to continue: ");
  EXPECT_TRUE(files().empty());  // nothing changed, nothing written
}

TEST_F(Saving, WebsiteSessionWaitsSixtySeconds) {
  ScriptedSession t;
  LoadTimeCopy copy;
  load(t.s, copy, 4, 1987, 0);
  t.s.tpcm.i(5) = 2;
  t.s.tpcm.i(699) = -1983;
  t.s.tpcm.i(702) = 0;
  Identity id = disc_identity();
  id.run_mode = 5;
  std::chrono::steady_clock::time_point now{};
  std::chrono::steady_clock::duration slept{};
  DelayClock clock{[&] { return now; }, [&](std::chrono::steady_clock::duration d) {
                     now += d;
                     slept += d;
                   }};
  FinishArgs args;
  args.clock = &clock;
  EXPECT_EQ(finish(t.s, id, copy, args), 0);
  EXPECT_EQ(slept, std::chrono::seconds(60));
  EXPECT_NE(t.errors.str().find("           Please wait; processing will begin shortly...\n"), std::string::npos);
}

// ---- What is on disk at the save ----

constexpr std::uint32_t kNobody = 65534;

TEST_F(Saving, TheDiskAtTheSaveDecidesWhichGenerationsMove) {
  // Whatever the load saw: a data file there is kept as the backup; with
  // none there the backups stay; a file found gone when it is opened (a
  // mount's cache still shows its name) is none; a file there that cannot
  // be read, written or examined stops the save before any file of either
  // cascade moves, and the edits can be saved once the file is mended.
  using Files = std::map<std::string, std::string>;
  const std::string kNew = "(the new record)";
  const std::string kUnlocked =
      "\n ++> This directory cannot be locked: its file system refuses locks. Another\n"
      "     session saving in it at the same moment could replace this save.\n";
  // How the file `refused` is at fault: as a user without permission meets
  // it; with no write bit at all (for root too); failing its first read; its
  // protection unreadable; the disk's read error in the real read buffer
  // (/proc/self/mem, whose first bytes give EIO); refused by the server of
  // a mount that shows every file as the saver's own (smbnetfs).
  enum Fault { kNone, kUnreadable, kUnwritable, kNoWriteBit, kReadError, kUnexaminable, kDiskReadError, kByServer };
  struct Case {
    const char* what;
    int data_status;  // at load: 1 no file, 0 read
    Files before;
    Files after = {};  // kNew: the session's record
    Fault fault = kNone;
    std::string refused = {};
    bool low = false;      // LOWDAT changes instead of the record
    bool both = false;     // LOWDAT and the record change
    bool no_lock = false;  // a file system that cannot lock: saved unlocked, temporaries kept
    std::string gone = {};  // a file a mount's cache still shows, found gone when it is opened
  };
  const Case cases[] = {
      {"created by another session since a new record was started", 1, {{"RONDDAT", "theirs"}},
       {{"RONDDAT", kNew}, {"RONDBAK", "theirs"}}},
      {"created since, beside older backups", 1, {{"RONDDAT", "theirs"}, {"RONDBAK", "bak"}},
       {{"RONDDAT", kNew}, {"RONDBAK", "theirs"}, {"LASTBAK", "bak"}}},
      {"deleted since the load", 0, {{"RONDBAK", "bak"}, {"LASTBAK", "last"}},
       {{"RONDDAT", kNew}, {"RONDBAK", "bak"}, {"LASTBAK", "last"}}},
      {"LOWDAT created since", 1, {{"LOWDAT", "theirs"}}, {{"LOWDAT", kNew}, {"LOWBAK", "theirs"}}, kNone, {}, true},
      {"the backup removed since, its name still shown", 0, {{"RONDDAT", "data"}, {"RONDBAK", "bak"}, {"LASTBAK", "last"}},
       {{"RONDDAT", kNew}, {"RONDBAK", "data"}, {"LASTBAK", "last"}}, kNone, {}, false, false, false, "RONDBAK"},
      {"the data file removed since, its name still shown", 0,
       {{"RONDDAT", "data"}, {"RONDBAK", "bak"}, {"LASTBAK", "last"}},
       {{"RONDDAT", kNew}, {"RONDBAK", "bak"}, {"LASTBAK", "last"}}, kNone, {}, false, false, false, "RONDDAT"},
      {"no lock", 0, {{"RONDDAT", "data"}, {"RONDDAT.kelpab12cd", "a live temporary"}},
       {{"RONDDAT", kNew}, {"RONDBAK", "data"}, {"RONDDAT.kelpab12cd", "a live temporary"}}, kNone, {}, false,
       false, true},
      {"data file unreadable", 0, {{"RONDDAT", "data"}, {"RONDBAK", "bak"}}, {}, kUnreadable, "RONDDAT"},
      {"backup unreadable", 0, {{"RONDDAT", "data"}, {"RONDBAK", "bak"}}, {}, kUnreadable, "RONDBAK"},
      {"LOWBAK unreadable", 0, {{"LOWDAT", "low"}, {"LOWBAK", "lowbak"}}, {}, kUnreadable, "LOWBAK", true},
      {"data file write-protected", 0, {{"RONDDAT", "data"}}, {}, kUnwritable, "RONDDAT"},
      {"oldest generation write-protected", 0, {{"RONDDAT", "data"}, {"RONDBAK", "bak"}, {"LASTBAK", "last"}}, {},
       kUnwritable, "LASTBAK"},
      {"data file without write bits", 0, {{"RONDDAT", "data"}}, {}, kNoWriteBit, "RONDDAT"},
      {"oldest generation refused by the SMB server behind smbnetfs", 0,
       {{"RONDDAT", "data"}, {"RONDBAK", "bak"}, {"LASTBAK", "last"}}, {}, kByServer, "LASTBAK"},
      {"both files, the data file without write bits", 0, {{"PIVADAT", "data"}, {"LOWDAT", "low"}}, {}, kNoWriteBit,
       "PIVADAT", false, true},
      {"a read error in the backup copied", 0, {{"RONDDAT", "data"}, {"RONDBAK", "bak"}}, {}, kReadError, "RONDBAK"},
      {"a read error in the backup compared", 0, {{"RONDDAT", "data"}, {"RONDBAK", "data"}}, {}, kReadError,
       "RONDBAK"},
      {"the data file's protection unreadable", 0, {{"RONDDAT", "data"}}, {}, kUnexaminable, "RONDDAT"},
      {"the disk's read error in the backup copied", 0, {{"RONDDAT", "data"}, {"RONDBAK", "bak"}}, {}, kDiskReadError,
       "RONDBAK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : files()) fs::remove_all(name);
    for (const auto& [name, bytes] : c.before) write(name, bytes);
    auto layer = std::make_shared<FaultyFiles>();
    layer->no_lock = c.no_lock;
    if (!c.gone.empty()) layer->gone_at_open = {c.gone};
    if (c.fault == kUnreadable) layer->unreadable = {c.refused};
    if (c.fault == kUnwritable || c.fault == kByServer) layer->unwritable = {c.refused};
    if (c.fault == kByServer) layer->mounts = testing::mount_line(".", "fuse.smbnetfs");
    if (c.fault == kUnexaminable) layer->unexaminable = {c.refused};
    if (c.fault == kReadError) layer->read_errors = {c.refused};
    if (c.fault == kNoWriteBit) fs::permissions(c.refused, fs::perms::owner_read | fs::perms::group_read);
    if (c.fault == kDiskReadError) fs::remove(c.refused), fs::create_symlink("/proc/self/mem", c.refused);
    ScriptedSession t("\n");
    t.s.set_files(layer);
    LoadTimeCopy copy;
    const bool moored = c.low || c.both;
    load(t.s, copy, moored ? 15 : 4, moored ? 78635 : 1987, c.data_status, c.data_status);
    if (moored) t.s.lowcof.i(5) = -9;
    if (!c.low) t.s.tpcm.i(300) = 5;
    t.s.tpcm.i(kNavCode) = -2;
    FinishArgs args;
    args.record_size = moored ? 78635 : 1987;
    if (c.no_lock) args.locker = layer.get();
    const Identity id = moored ? mooring_identity() : disc_identity();
    Files after = c.after;
    if (c.fault != kNone) {
      // Refused, naming the file; nothing moved. Then mended: saved.
      EXPECT_EQ(finish(t.s, id, copy, args), 1);
      const bool protected_file = c.fault == kUnwritable || c.fault == kNoWriteBit;
      EXPECT_EQ(t.shown().find("     File name: " + c.refused + "\n     Reason: write-protected\n") != std::string::npos,
                protected_file)
          << t.shown();
      EXPECT_EQ(t.shown().find("     File name: " + c.refused + "\n     Reason: its server does not let you write it\n") !=
                    std::string::npos,
                c.fault == kByServer)
          << t.shown();
      EXPECT_NE(t.shown().find("     File name: " + c.refused + "\n"), std::string::npos) << t.shown();
      EXPECT_EQ(t.shown().find("     Reason: it cannot be read whole\n") != std::string::npos,
                c.fault == kReadError || c.fault == kDiskReadError);
      EXPECT_EQ(files().size(), c.before.size());
      layer = std::make_shared<FaultyFiles>();
      t.s.set_files(layer);
      for (const auto& [name, bytes] : c.before) EXPECT_TRUE(fs::is_symlink(name) || read(name) == bytes) << name;
      fs::remove(c.refused);  // mended: written anew
      write(c.refused, c.before.at(c.refused));
      t.s.tpcm.i(kNavCode) = -2;
      for (const std::string data : {"RONDDAT", "PIVADAT", "LOWDAT"}) {
        if (!c.before.contains(data)) continue;
        after[data] = kNew;
        after[data == "LOWDAT" ? "LOWBAK" : data.substr(0, 4) + "BAK"] = c.before.at(data);
      }
    }
    EXPECT_EQ(finish(t.s, id, copy, args), 0);
    EXPECT_EQ(t.shown().find(kUnlocked) != std::string::npos, c.no_lock) << t.shown();
    for (const auto& [name, bytes] : after) {
      if (bytes == kNew) {
        const bool low = name == "LOWDAT";
        EXPECT_EQ(read(name).substr(low ? 4 + 4 * 5 : 4 + 4 * 300, 4), be32(low ? -9u : 5u)) << name;
      } else {
        EXPECT_EQ(read(name), bytes) << name;
      }
    }
    if (c.fault == kNone) {
      EXPECT_EQ(files().size(), after.size());
    }
  }
}

// The access list of a file's extended attribute ("" when it has none).
std::string acl_of(const char* path) {
  std::string value(256, '\0');
  const ssize_t got = ::getxattr(path, "system.posix_acl_access", value.data(), value.size());
  return got < 0 ? std::string() : value.substr(0, static_cast<std::size_t>(got));
}

// Restores the process's umask however a test ends.
struct UmaskGuard {
  explicit UmaskGuard(mode_t mask) : old(::umask(mask)) {}
  ~UmaskGuard() { ::umask(old); }
  mode_t old;
};

TEST_F(Saving, EveryFileWrittenKeepsTheProtectionOfWhatItHolds) {
  // The new data file takes the bits and access list of the one it
  // replaces, each backup those of the file it was copied from, a new name
  // 0666 less the umask and what the folder's default list gives (the owner,
  // as root: AsRootOwnersAndSharedFoldersAreRespected). A temporary that
  // will hold an existing file's content is born 0600, before anything
  // widens it, and so is the lock file. A list is removed only where a
  // file has one: a removal refused for a file without one (a FAT stick
  // mounted for everyone) costs nothing, one refused for a list the folder
  // gave refuses the save, whatever the error. Where the owner or the group
  // cannot be kept (another user's file, as an ordinary user's save meets
  // it), a list gives them named entries with the rights they had while the
  // folder lets them write (one taken off gets no entry of its own: it has
  // what the rest of the list gives it), the file's own group
  // no more than every member had (its entry's rights, or others' within
  // every group entry's), and the mask what the entries need: no entry
  // gains a right it had not within the old mask, and the list names each
  // user and group once, but a group whose two entries neither gives all the
  // other gives; root needs no entry; where no list can be had, the group's
  // bits and others' become what both had. A report replaced whole keeps its
  // own protection.
  using P = fs::perms;
  const P rw_r = P::owner_read | P::owner_write | P::group_read;
  const P rw = P::owner_read | P::owner_write;
  const P rw_r_r = rw_r | P::others_read;
  const P rw_rw = rw | P::group_read | P::group_write;
  const unsigned me = ::geteuid();
  const unsigned my_group = ::getegid();
  const std::pair<unsigned, unsigned> theirs{65533, 65533};
  const std::pair<unsigned, unsigned> their_group{me, 65533};
  // An entry of the saver's own: it could write what it saved.
  const std::string saver = "u:" + std::to_string(me) + ":rw-";
  struct Case {
    const char* what;
    P data;  // P::unknown: no data file
    P backup;
    std::string data_list = {};         // the data file's access list
    bool folder_grants = false;         // the folder's default list grants a user read
    int removal_error = 0;              // every list's removal fails so
    int read_error = 0;                 // every new file's list fails to be read so
    std::optional<std::pair<unsigned, unsigned>> owner = {};  // the files show this owner and group
    bool no_lists = false;              // no list can be given
    bool through_mount = false;         // a mount that shows no lists (sshfs), its server keeping them
    // The folder's list: by default it lets the user and the group 65533 write.
    const char* folder = "u::rwx,u:65533:rwx,g::rwx,g:65533:rwx,m::rwx,o::---";
    std::vector<unsigned> their_groups = {65533};      // the groups of the user 65533
    std::vector<unsigned> colleague_groups = {65532};  // those of the user 65532
    std::optional<P> perms_after = {};  // the data file's bits after, where they change
    std::optional<std::string> list_after = {};  // its list after, where it changes ("": none)
  };
  const Case cases[] = {
      {.what = "private", .data = rw, .backup = rw_r},
      {.what = "group-readable", .data = rw_r, .backup = rw},
      {.what = "a new name", .data = P::unknown, .backup = P::unknown},
      {.what = "a list that denies a user", .data = rw_r_r, .backup = rw,
       .data_list = "u::rw-,u:65534:---,g::r--,m::r--,o::r--"},
      {.what = "no list, in a folder whose default grants one", .data = rw_r, .backup = rw, .folder_grants = true},
      {.what = "a new name in that folder", .data = P::unknown, .backup = P::unknown, .folder_grants = true},
      {.what = "no list to remove, its removal refused", .data = rw_r, .backup = rw, .removal_error = EPERM},
      {.what = "a list from that folder, its removal refused", .data = rw_r, .backup = rw, .folder_grants = true,
       .removal_error = EPERM},
      {.what = "a list from that folder, its removal not supported", .data = rw_r, .backup = rw,
       .folder_grants = true, .removal_error = EOPNOTSUPP},
      {.what = "a list from that folder, gone at its removal", .data = rw_r, .backup = rw, .folder_grants = true,
       .removal_error = ENODATA},
      {.what = "a list that cannot be read, nor removed", .data = rw_r, .backup = rw, .removal_error = EPERM,
       .read_error = EIO},
      {.what = "a list from that folder that cannot be read, then removed", .data = rw_r, .backup = rw,
       .folder_grants = true, .read_error = EIO},
      {.what = "its group not kept", .data = rw_r, .backup = rw_r, .owner = their_group,
       .list_after = "u::rw-,g::---,g:65533:r--,m::r--,o::---"},
      {.what = "its group not kept, a list that shares it", .data = rw_rw, .backup = rw_rw,
       .data_list = "u::rw-,u:65530:rw-,g::r--,m::rw-,o::---", .owner = their_group,
       .list_after = "u::rw-,u:65530:rw-,g::---,g:65533:r--,m::rw-,o::---"},
      {.what = "its group not kept, which has an entry of its own too: each right of either", .data = rw_rw,
       .backup = rw_rw, .data_list = "u::rw-,g::r--,g:65533:-w-,m::rw-,o::---", .owner = their_group,
       .list_after = "u::rw-,g::---,g:65533:rw-,m::rw-,o::---"},
      {.what = "its group not kept, named as a folder's default list naming its own group names it", .data = rw_rw,
       .backup = rw_rw, .data_list = "u::rw-,g::r--,g:65533:rw-,m::rw-,o::---", .owner = their_group,
       .list_after = "u::rw-,g::---,g:65533:rw-,m::rw-,o::---"},
      {.what = "its group kept (as in a set-group-id folder), named as such a default list names it",
       .data = rw_rw, .backup = rw_rw, .data_list = "u::rw-,g::r--,g:" + std::to_string(my_group) + ":rw-,m::rw-,o::---",
       .owner = std::pair{65533u, my_group}, .list_after = "u::rw-,u:65533:rw-,g::rw-,m::rw-,o::---"},
      {.what = "its group not kept, a group the list shuts out", .data = rw_rw | P::others_read,
       .backup = rw_rw | P::others_read, .data_list = "u::rw-," + saver + ",g::r--,g:65531:---,m::rw-,o::r--",
       .owner = theirs, .list_after = "u::rw-,u:65533:rw-,g::---,g:65531:---,g:65533:r--,m::rw-,o::r--"},
      {.what = "its owner and group taken off get no entry of their own: others' rights",
       .data = rw_rw | P::others_read, .backup = rw_rw | P::others_read,
       .data_list = "u::rw-," + saver + ",u:65530:rw-,g::---,m::rw-,o::r--",
       .owner = theirs, .folder = "u::rwx,u:65533:r-x,g::rwx,g:65533:r-x,m::rwx,o::---",
       .list_after = "u::rw-,u:65530:rw-,g::---,m::rw-,o::r--"},
      {.what = "its group not kept, one the folder took off", .data = rw_rw, .backup = rw_rw,
       .owner = std::pair{me, 65532u}, .perms_after = rw, .list_after = ""},
      {.what = "its owner not kept, its group's two entries", .data = rw_rw, .backup = rw_rw,
       .data_list = "u::rw-,g::r--,g:" + std::to_string(my_group) + ":-w-,m::rw-,o::---",
       .owner = std::pair{65533u, my_group},
       .list_after = "u::rw-,u:65533:rw-,g::r--,g:" + std::to_string(my_group) + ":-w-,m::rw-,o::---"},
      {.what = "its owner not kept", .data = rw_rw, .backup = rw_rw, .owner = std::pair{65533u, my_group},
       .list_after = "u::rw-,u:65533:rw-,g::rw-,m::rw-,o::---"},
      {.what = "its owner not kept, one no database knows, who may write as before", .data = rw_rw, .backup = rw_rw,
       .owner = std::pair{65531u, my_group}, .list_after = "u::rw-,u:65531:rw-,g::rw-,m::rw-,o::---"},
      {.what = "its owner not kept, a member of its group", .data = rw_rw, .backup = rw_rw,
       .owner = std::pair{65533u, my_group}, .their_groups = {65533, my_group}},
      {.what = "its owner not kept, an earlier save's entry for a member of its group", .data = rw_rw,
       .backup = rw_rw, .data_list = "u::rw-,u:65532:rw-,g::rw-,m::rw-,o::---", .owner = std::pair{65533u, my_group},
       .their_groups = {65533, my_group}, .colleague_groups = {65532, my_group}, .list_after = ""},
      {.what = "its owner and group not kept, an entry beyond the mask", .data = rw_r | P::others_read | P::others_write,
       .backup = rw_r | P::others_read | P::others_write, .data_list = "u::rw-,u:65533:r--,u:65530:rwx,g::r--,m::r--,o::rw-", .owner = theirs,
       .perms_after = rw_rw | P::others_read | P::others_write,
       .list_after = "u::rw-,u:65530:r--,u:65533:rw-,g::r--,g:65533:r--,m::rw-,o::rw-"},
      {.what = "its owner and group not kept, the saver and its group named by an earlier save", .data = rw_r,
       .backup = rw_r,
       .data_list = "u::rw-," + saver + ",g::r--,g:" + std::to_string(my_group) + ":-w-,m::rw-,o::---",
       .owner = theirs, .perms_after = rw_rw, .list_after = "u::rw-,u:65533:rw-,g::-w-,g:65533:r--,m::rw-,o::---"},
      {.what = "root's, not kept", .data = rw_rw, .backup = rw_rw, .owner = std::pair{0u, my_group}},
      {.what = "its owner and group not kept, no list to be had", .data = rw | P::others_read | P::others_write,
       .backup = rw | P::others_read | P::others_write, .owner = theirs, .no_lists = true, .perms_after = rw},
      {.what = "through a mount that shows no lists, another user's file the server's list lets the saver write",
       .data = rw_rw, .backup = rw_rw, .data_list = "u::rw-," + saver + ",g::r--,m::rw-,o::---",
       .folder_grants = true, .owner = theirs, .through_mount = true,
       .list_after = "u::rw-,u:65534:r--,g::r-x,m::rw-,o::---"},
      {.what = "its owner and group not kept, no list to be had, its group and others may write",
       .data = rw_rw | P::others_read | P::others_write, .backup = rw_rw | P::others_read | P::others_write,
       .owner = theirs, .no_lists = true},
  };
  const UmaskGuard mask(027);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : files()) fs::remove_all(name);
    fs::remove(std::string(kLockFileName));
    ::removexattr(".", "system.posix_acl_default");
    const bool present = c.data != P::unknown;
    // The folder's writers of the day.
    if (!testing::set_list(".", c.folder)) {
      GTEST_SKIP() << "the test folder's file system keeps no access lists";
    }
    if (present) {
      write("RONDDAT", "data");
      write("RONDBAK", "bak");
      fs::permissions("RONDDAT", c.data);
      fs::permissions("RONDBAK", c.backup);
    }
    // Where the owner is not kept, every generation is another user's
    // file, made alike.
    if ((!c.data_list.empty() && !testing::set_list("RONDDAT", c.data_list.c_str())) ||
        (!c.data_list.empty() && c.owner && !testing::set_list("RONDBAK", c.data_list.c_str())) ||
        (c.folder_grants && !testing::set_list(".", "u::rwx,u:65534:r--,g::r-x,m::r-x,o::---", true))) {
      GTEST_SKIP() << "the test folder's file system keeps no access lists";
    }
    ScriptedSession t("\n");
    const auto layer = std::make_shared<FaultyFiles>();
    layer->acl_removal_error = c.removal_error;
    layer->acl_read_error = c.read_error;
    layer->shown_owner = c.owner;
    layer->no_owners = c.owner.has_value();  // as an ordinary user's save meets another's file, also as root
    layer->no_lists_given = c.no_lists;
    layer->lists_hidden = c.through_mount;
    if (c.through_mount) layer->mounts = testing::mount_line(dir_.string());
    layer->groups = {{65533, c.their_groups}, {65532, c.colleague_groups}, {65530, {65530}}};
    t.s.set_files(layer);
    LoadTimeCopy copy;
    load(t.s, copy, 4, 1987, present ? 0 : 1);
    t.s.tpcm.i(300) = 5;
    t.s.tpcm.i(kNavCode) = -2;
    // A list that would stay, or one that could not be read and cannot be
    // removed, refuses the save.
    const bool kept = c.removal_error != 0 && c.removal_error != ENODATA && (c.folder_grants || c.read_error != 0);
    ASSERT_EQ(finish(t.s, disc_identity(), copy, FinishArgs{}), kept ? 1 : 0);
    if (kept) continue;
    // The temporaries, the lock file and the server lock beside it.
    EXPECT_EQ(layer->born.size(), present ? 5u : 3u);
    for (const auto& [name, mode] : layer->born) {
      if (name == kServerLockName) continue;
      EXPECT_EQ(mode, present || is_temporary_of(name, kLockFileName) ? 0600u : 0640u) << name;
    }
    const auto perms = [](const char* name) { return fs::status(name).permissions(); };
    if (!present) {
      // 0666 less the umask 027, or within the default list's mask r-x.
      EXPECT_EQ(perms("RONDDAT"), rw_r);
      EXPECT_EQ(acl_of("RONDDAT").empty(), !c.folder_grants);
      continue;
    }
    const std::string list = c.list_after.value_or(c.data_list);
    for (const char* name : {"RONDDAT", "RONDBAK", "LASTBAK"}) {
      const bool like_data = c.owner || std::string_view(name) != "LASTBAK";
      EXPECT_EQ(perms(name), like_data ? c.perms_after.value_or(c.data) : c.backup) << name;
      if (!like_data) continue;
      if (list.empty()) {
        EXPECT_EQ(acl_of(name), "") << name;
      } else {
        EXPECT_EQ(testing::list_of(name), list) << name;
      }
    }
  }
  ::removexattr(".", "system.posix_acl_default");
  ::removexattr(".", "system.posix_acl_access");

  write("RONDIN.stxt", "old listing");
  fs::permissions("RONDIN.stxt", rw);
  ScriptedSession t;
  ASSERT_TRUE(t.s.open_staged(kListingUnit, "RONDIN.stxt"));
  t.s.write_line(kListingUnit, "new listing");
  ASSERT_TRUE(t.s.close_unit(kListingUnit));
  EXPECT_EQ(fs::status("RONDIN.stxt").permissions(), rw);
}

TEST_F(Saving, TheTemporariesOfAKilledSaveGoAtTheNextOne) {
  // Only regular files of exactly "<name>.kelp" and six letters or digits,
  // of the names the editors write, and none that a replacement still
  // holds in use (a helper's, and a live session's staged one). A lock
  // file's temporary goes too once unchanged for a server lock's age (not
  // a young one), and one left as the lock file's second name, which this
  // save holds.
  const std::set<std::string> stale = {"RONDDAT.kelpab12cd",     "RONDBAK.kelpzz99zz",    "LASTBAK.kelp000000",
                                       "RONDIN.stxt.kelpab12cd", "WAVEOUT.stxt.kelpq1w2e3", "GUSTRDAT.kelpzzzzzz",
                                       "LOWDAT.kelp123abc",      "PIVADAT.kelpa1b2c3",     "ANCHIN.stxt.kelpab12cd",
                                       "DUVAIN.stxt.kelpab12cd", "Diagnostics.stxt.kelp9z9z9z"};
  const std::set<std::string> kept = {"RONDDAT.kelpAB12CD", "RONDDAT.kelpab12c", "RONDDAT.kelpab12cde",
                                      "XRONDDAT.kelpab12cd", "notes.stxt.kelpab12cd", "RONDBAK.kelpinuse1",
                                      ".kelp-save.lock.kelpab12cd"};
  for (const auto& name : stale) write(name, std::string(7956, 'x'));
  for (const auto& name : kept) write(name, "someone's");
  write(std::string(kLockFileName), "");
  fs::create_hard_link(kLockFileName, ".kelp-save.lock.kelp2nd000");
  const testing::HeldInUse in_use("RONDBAK.kelpinuse1");
  fs::create_directory("RONDBAK.kelpdir123");
  fs::create_symlink("RONDDAT.kelpab12cde", "RONDDAT.kelplink00");
  write("RONDDAT", "data");
  FileSystem other;
  FileReplacement live(other);
  ASSERT_TRUE(live.stage(other.resolve("PIVADAT"), "live"));
  const auto before = files();
  const std::string staged =
      *std::ranges::find_if(before, [&](auto& n) { return n.starts_with("PIVADAT.") && !stale.contains(n); });
  ScriptedSession t;
  LoadTimeCopy copy;
  load(t.s, copy, 4, 1987, 0);
  t.s.tpcm.i(300) = 5;
  t.s.tpcm.i(kNavCode) = -2;
  ASSERT_EQ(finish(t.s, disc_identity(), copy, FinishArgs{}), 0);
  std::set<std::string> expected = kept;
  expected.insert({"RONDDAT", "RONDBAK", "RONDBAK.kelpdir123", "RONDDAT.kelplink00", staged});
  EXPECT_EQ(files(), expected);
  EXPECT_TRUE(live.commit());
  EXPECT_EQ(read("PIVADAT"), "live");
}

// A save's messages with their continuation lines joined, so that a test
// need not know where a long folder name breaks them.
std::string joined(const std::string& screen) {
  // Built anew rather than replaced in place, which trips a false -Wrestrict
  // of g++ 12 at -O3.
  std::string one;
  std::size_t from = 0;
  for (std::size_t at; (at = screen.find("\n     ", from)) != std::string::npos; from = at + 6) {
    one.append(screen, from, at - from).push_back(' ');
  }
  return one.append(screen, from);
}

// The lines of a save's messages, joined as above, in any order.
std::multiset<std::string> said_lines(const std::string& screen) {
  std::multiset<std::string> lines;
  std::istringstream in(joined(screen));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.insert(line);
  }
  return lines;
}

TEST_F(Saving, ASaveThatWouldReplaceAnotherSessionsSaveAsksFirst) {
  // The data file on disk is compared, under the lock, with what this
  // session loaded or last saved: another's save since is named, and "A"
  // keeps it untouched; RETURN saves, keeping it as the backup. A file not
  // there at load, or one that did not change, is saved without a word.
  const std::string kNew = "(the new record)";
  const std::string warning =
      "                        >>> WARNING <<<\n"
      " RONDDAT was changed on disk after this session loaded or last saved it:\n"
      " another session may have saved it. Saving keeps that version as RONDBAK.\n"
      " If you wish to \"Abort\" this save and reinspect your data, enter \"A\" below.\n"
      "\a Enter \"A\" to abort or Press <RETURN> to continue: ";
  struct Case {
    const char* what;
    std::optional<std::string> loaded;  // the data file at load
    std::string replies;
    int returns;
    std::map<std::string, std::string> after;
    bool asked;
    bool low = false;         // LOWDAT instead of the data file
    bool unreadable = false;  // the data file cannot be read for the comparison
    std::string disk = "theirs";
    std::string meanwhile = {};  // saved by a third session while the warning waits
    bool unlocked = false;       // in a folder that cannot be locked: its notice waits before the warning
  };
  // Files longer than one piece of the comparison's reading.
  const std::string big(70000, 'x');
  const std::string bigger = big + big;
  const Case cases[] = {
      {"saved by another since, kept", "data", "A\n", 1, {{"RONDDAT", "theirs"}}, true},
      {"saved by another since, replaced", "data", "\n", 0, {{"RONDDAT", kNew}, {"RONDBAK", "theirs"}}, true},
      {"unchanged", "theirs", "", 0, {{"RONDDAT", kNew}, {"RONDBAK", "theirs"}}, false},
      {"not there at load", std::nullopt, "", 0, {{"RONDDAT", kNew}, {"RONDBAK", "theirs"}}, false},
      {"LOWDAT saved by another since, kept", "low", "A\n", 1, {{"LOWDAT", "theirs"}}, true, true},
      {"cannot be compared, kept", "theirs", "A\n", 1, {{"RONDDAT", "theirs"}}, true, false, true},
      {"saved again while asked, asked again", "data", "\n\n", 0, {{"RONDDAT", kNew}, {"RONDBAK", "zeds"}}, true,
       false, false, "theirs", "zeds"},
      {"grown past a piece", big, "A\n", 1, {{"RONDDAT", bigger}}, true, false, false, bigger},
      {"the same past a piece", bigger, "", 0, {{"RONDDAT", kNew}, {"RONDBAK", bigger}}, false, false, false, bigger},
      {"saved by another since, unlocked, kept", "data", "\nA\n", 1, {{"RONDDAT", "theirs"}}, true, false, false,
       "theirs", {}, true},
  };
  const std::string notice =
      "\n ++> This directory cannot be locked: its file system refuses locks. Another\n"
      "     session saving in it at the same moment could replace this save.\n \n Press <RETURN> to continue: ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : files()) fs::remove_all(name);
    const std::string file = c.low ? "LOWDAT" : "RONDDAT";
    write(file, c.disk);
    ScriptedSession t(c.replies);
    if (!c.meanwhile.empty()) t.before_first_reply([&] { write(file, c.meanwhile); });
    auto layer = std::make_shared<FaultyFiles>();
    if (c.unreadable) layer->read_errors = {file};
    layer->no_lock = c.unlocked;
    t.s.set_files(layer);
    LoadTimeCopy copy;
    load(t.s, copy, c.low ? 15 : 4, c.low ? 78635 : 1987, 0, 0);
    (c.low ? copy.low_on_disk : copy.data_on_disk) =
        c.loaded ? std::optional(stamp_of(*c.loaded)) : std::nullopt;
    if (c.low) t.s.lowcof.i(5) = -9;
    if (!c.low) t.s.tpcm.i(300) = 5;
    t.s.tpcm.i(kNavCode) = -2;
    FinishArgs args;
    args.record_size = c.low ? 78635 : 1987;
    args.locker = layer.get();
    EXPECT_EQ(finish(t.s, c.low ? mooring_identity() : disc_identity(), copy, args), c.returns);
    EXPECT_EQ(files().size(), c.after.size());
    for (const auto& [name, bytes] : c.after) {
      if (bytes != kNew) {
        EXPECT_EQ(read(name), bytes) << name;
      }
    }
    if (c.asked && !c.low && !c.unreadable) {
      const std::string first = (c.unlocked ? notice : "") + warning;
      EXPECT_EQ(t.shown().substr(0, first.size()), first);
    }
    const std::string said = c.unreadable ? " on disk cannot be read to compare it" : " was changed on disk";
    EXPECT_EQ(testing::count_of(t.shown(), file + said), c.asked ? 1 + !c.meanwhile.empty() : 0) << t.shown();
    // Saved: what is on disk now is this session's, and the next save
    // goes without a question.
    if (c.returns == 0) {
      EXPECT_EQ(copy.data_on_disk, stamp_of(read("RONDDAT")));
      t.s.tpcm.i(300) = 6;
      t.s.tpcm.i(kNavCode) = -2;
      EXPECT_EQ(finish(t.s, disc_identity(), copy, FinishArgs{}), 0);
    }
  }
}

TEST_F(Saving, AWaitForAnotherSessionsSaveEndsAndNamesItsFolder) {
  // RONDDAT links into store/, whose save lock another session keeps: the
  // save says it waits for the folder it names, gives up after its wait
  // (a short one here), saves nothing and keeps the edit; once the lock is
  // free, it saves. The folder's name is shown with its backslash doubled
  // and its C1 control (NEL, as UTF-8) escaped.
  const std::string name = "st\\o\xc2\x85re";
  fs::create_directory(name);
  write(name + "/RONDDAT", "data");
  fs::create_symlink(name + "/RONDDAT", "RONDDAT");
  auto held = testing::lock_of(name);
  ASSERT_TRUE(held);
  ScriptedSession t("\n");
  LoadTimeCopy copy;
  load(t.s, copy, 4, 1987, 0);
  t.s.tpcm.i(300) = 5;
  t.s.tpcm.i(kNavCode) = -2;
  FinishArgs args;
  args.lock_wait = std::chrono::milliseconds(100);
  EXPECT_EQ(finish(t.s, disc_identity(), copy, args), 1);
  const std::string store = dir_.lexically_normal().string() + "/st\\\\o\\302\\205re";
  EXPECT_EQ(joined(t.shown()),
            "\n ++> Another session is saving in the folder " + store + ": waiting for it to finish.\n"
            "\n ++> The save lock of the folder " + store +
                " is still held by another session: nothing was saved, and the edits of this session are kept.\n"
                " \n Press <RETURN> to continue: ");
  EXPECT_EQ(files(), (std::set<std::string>{"RONDDAT", name}));
  EXPECT_EQ(read(name + "/RONDDAT"), "data");
  EXPECT_EQ(t.s.tpcm.i(300), 5);
  held.reset();
  t.s.tpcm.i(kNavCode) = -2;
  EXPECT_EQ(finish(t.s, disc_identity(), copy, args), 0);
  EXPECT_EQ(read("RONDBAK"), "data");  // the backup beside the link
}

// Every lock of a save is waited for until one deadline; each wait is
// reported (here: twice), and the lock file of this directory is taken
// away while the save holds it, at its first temporary (or at every one),
// or as soon as it is linked to its name, each time.
struct LockWatcher : FaultyFiles {
  std::vector<std::chrono::steady_clock::time_point> deadlines;
  void (*steal)() = nullptr;
  bool every_time = false;
  bool at_link = false;
  bool link_at(const Place& from, const Place& to) override {
    const bool linked = FaultyFiles::link_at(from, to);
    if (linked && at_link && to.folder->name() == ".") fs::remove(kLockFileName);
    return linked;
  }
  Locked lock(FileSystem& fs, const FolderRef& folder, LockBudget& budget, std::span<const FolderLock> held,
              const std::function<void()>& on_wait) override {
    deadlines.push_back(budget.deadline);
    on_wait();
    on_wait();
    return FaultyFiles::lock(fs, folder, budget, held, on_wait);
  }
  NewFile create_new(const Place& at, const Protection* like) override {
    if (steal) std::exchange(steal, every_time ? steal : nullptr)();
    return FaultyFiles::create_new(at, like);
  }
};

TEST_F(Saving, ASaveWaitsByOneDeadlineAndTakesALockFileRemovedUnderItAgain) {
  // RONDDAT lives in store/, its backups here: two folders, each named once
  // for its wait, both by the same deadline. A lock file removed or
  // replaced while the save held it no longer keeps others out: the save
  // starts again, with the lock of the file that is there now; one that no
  // longer locks, or one taken again and again, ends the save with nothing
  // saved.
  const auto remove = [] { fs::remove(kLockFileName); };
  const auto replace = [] { testing::write_file("new", ""), fs::rename("new", kLockFileName); };
  const auto fifo = [] { fs::remove(kLockFileName), ::mkfifo(std::string(kLockFileName).c_str(), 0600); };
  const std::string lost = " ++> The save lock of this directory was taken from this save";
  const std::string again = lost + " again and again: nothing was saved, and the edits of this session are kept.";
  const struct {
    void (*steal)();
    bool every_time;
    std::string ending;  // "": saved
    bool at_link = false;
  } cases[] = {{remove, false, ""},
               {replace, false, ""},
               {fifo, false, lost + ": nothing was saved, and the edits of this session are kept."},
               {remove, true, again},
               {nullptr, false, again, true}};
  const std::string store = (dir_ / "store").lexically_normal().string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ending);
    for (const auto& name : files()) fs::remove_all(name);
    fs::remove(kLockFileName);
    fs::create_directory("store");
    write("store/RONDDAT", "data");
    fs::create_symlink("store/RONDDAT", "RONDDAT");
    auto layer = std::make_shared<LockWatcher>();
    layer->steal = c.steal;
    layer->every_time = c.every_time;
    layer->at_link = c.at_link;
    ScriptedSession t("\n");
    t.s.set_files(layer);
    LoadTimeCopy copy;
    load(t.s, copy, 4, 1987, 0);
    t.s.tpcm.i(300) = 5;
    t.s.tpcm.i(kNavCode) = -2;
    FinishArgs args;
    args.locker = layer.get();
    EXPECT_EQ(finish(t.s, disc_identity(), copy, args), c.ending.empty() ? 0 : 1);
    // The folders are locked in the order of their inode numbers, which
    // need not be the order they were made in: a take that ends at this
    // directory may not have come to store/.
    const std::string in_store = " ++> Another session is saving in the folder " + store + ": waiting for it to finish.";
    std::multiset<std::string> said = {" ++> Another session is saving in this directory: waiting for it to finish.",
                                       in_store};
    if (!c.ending.empty()) said.insert({c.ending, " ", " Press <RETURN> to continue: "});
    std::multiset<std::string> shown = said_lines(t.shown());
    if (c.at_link) said.erase(in_store), shown.erase(in_store);
    EXPECT_EQ(shown, said);
    EXPECT_EQ(std::set(layer->deadlines.begin(), layer->deadlines.end()).size(), 1u);
    const std::string data = read("store/RONDDAT");
    EXPECT_EQ(c.ending.empty() ? data.substr(4 + 4 * 300, 4) : data, c.ending.empty() ? be32(5) : "data");
    EXPECT_EQ(fs::exists("RONDBAK"), c.ending.empty());
  }
}

using testing::AsUser;

TEST_F(Saving, ARefusedFileIsNamedWithWhy) {
  // An ordinary user (root's test runs as another) in a folder of its own
  // that it may not write: item 1 names the backup, item 5 the listing,
  // item 4 the silent run's report, each with why, and says that alone (not
  // that the folder cannot be locked). A folder that loses its search bit
  // after the walk is named so too.
  const bool root = ::geteuid() == 0;
  write("RONDDAT", "data");
  fs::create_directory("sub");
  for (const char* name : {".", "RONDDAT", "sub"}) {
    if (root) {
      ASSERT_EQ(::chown(name, kNobody, kNobody), 0);
    }
  }
  std::optional<AsUser> as;
  if (root) as.emplace(kNobody);
  const struct Restore {
    ~Restore() { fs::permissions(".", fs::perms::owner_all), fs::permissions("sub", fs::perms::owner_all); }
  } restore;
  fs::permissions(".", fs::perms(0555));
  const std::string not_writable = "its folder may not be written";
  const struct {
    std::string name;
    std::function<void(ScriptedSession&)> act;
    std::string why;
  } cases[] = {
      {"RONDBAK",
       [](ScriptedSession& t) {
         LoadTimeCopy copy;
         load(t.s, copy, 4, 1987, 0);
         t.s.tpcm.i(300) = 5;
         t.s.tpcm.i(kNavCode) = -2;
         finish(t.s, disc_identity(), copy, FinishArgs{});
       },
       not_writable},
      {"RONDIN.stxt",
       [](ScriptedSession& t) {
         open_staged_report(t.s, "RONDIN.stxt", kListingUnit, "E", kScreen);
         close_report(t.s, kListingUnit, "RONDIN.stxt", "E", kScreen);
       },
       not_writable},
      {"Diagnostics.stxt", [](ScriptedSession& t) { open_report(t.s, "Diagnostics.stxt", kSilentUnit, "E", kScreen); },
       not_writable},
      {"sub/RONDDAT",
       [](ScriptedSession& t) {
         const Resolution to = t.s.files().resolve("sub/RONDDAT");
         fs::permissions("sub", fs::perms(0600));
         Refusal why = Refusal::kNone;
         EXPECT_FALSE(replace_at(t.s.files(), to, "new", &why));
         acerr_report(t.s, "E", to.name(), kScreen, why);
       },
       "its folder may not be searched"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedSession t("\n");
    c.act(t);
    EXPECT_NE(t.shown().find("     File name: " + c.name + "\n     Reason: " + c.why + "\n"), std::string::npos)
        << t.shown();
    EXPECT_EQ(t.shown().find("cannot be locked"), std::string::npos) << t.shown();
  }
  EXPECT_EQ(files(), (std::set<std::string>{"RONDDAT", "sub"}));
}

TEST_F(Saving, AsRootOwnersAndSharedFoldersAreRespected) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: files of other users are planted and a save runs as another";
  // Root's save keeps the owner of the file it replaces, and refuses a
  // write-protected file. In a sticky folder or a team's another user's link
  // to what it does not own is followed by no one, as the name or a folder
  // on the way: nothing is created, locked, cleaned or moved before the
  // refusal. And a user who may not rename a file there (root's, in root's
  // folder) is refused before the first generation moves.
  const testing::TempDir elsewhere;  // private: root's alone
  write(elsewhere / "conf", "root's");
  write(elsewhere / "conf.kelpab12cd", "looks stale");
  fs::create_directory(elsewhere / "sub");
  const struct Restore {
    ~Restore() { fs::permissions(".", fs::perms::owner_all); }
  } restore;
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string refused;  // "": saved
    bool as_nobody = false;
    std::string_view reason = {};
    fs::perms folder = fs::perms::all | fs::perms::sticky_bit;
  };
  const std::string_view foreign = "another user's link in a shared folder";
  const auto link_of_nobody = [](const std::string& to, const std::string& name) {
    fs::create_symlink(to, name);
    ASSERT_EQ(::lchown(name.c_str(), kNobody, kNobody), 0);
  };
  const Case cases[] = {
      {"the owner is kept", [] { ASSERT_EQ(::chown("RONDDAT", kNobody, kNobody), 0); }, ""},
      {"no write bit, for root too", [] { fs::permissions("RONDDAT", fs::perms::owner_read); }, "RONDDAT", false,
       "write-protected"},
      {"another user's link as the name", [&] { fs::remove("LASTBAK"), link_of_nobody(elsewhere / "conf", "LASTBAK"); },
       "LASTBAK", false, foreign},
      {"another user's link on the way",
       [&] { fs::remove("LASTBAK"), link_of_nobody(elsewhere.path(), "sub"), fs::create_symlink("sub/conf", "LASTBAK"); },
       "LASTBAK", false, foreign},
      {"a member's link in a team folder to another member's file",
       [&] { fs::remove("RONDBAK"), link_of_nobody(elsewhere / "conf", "RONDBAK"); }, "RONDBAK", false, foreign,
       fs::perms(02770)},
      {"root's files renamed by another user",
       [] {
         ASSERT_EQ(::chown("LASTBAK", kNobody, kNobody), 0);
         for (const char* name : {"RONDDAT", "RONDBAK"}) fs::permissions(name, fs::perms(0666));
       },
       "RONDBAK", true, "another user's file that the shared folder does not let you rename"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : files()) fs::remove_all(name);
    fs::remove(std::string(kLockFileName));
    fs::permissions(".", c.folder);
    const std::map<std::string, std::string> before = {{"RONDDAT", "data"}, {"RONDBAK", "bak"}, {"LASTBAK", "last"}};
    for (const auto& [name, bytes] : before) write(name, bytes);
    c.plant();
    ScriptedSession t("\n");
    LoadTimeCopy copy;
    load(t.s, copy, 4, 1987, 0);
    t.s.tpcm.i(300) = 5;
    t.s.tpcm.i(kNavCode) = -2;
    int returned = -1;
    {
      std::optional<AsUser> as;
      if (c.as_nobody) as.emplace(kNobody);
      returned = finish(t.s, disc_identity(), copy, FinishArgs{});
    }
    EXPECT_EQ(read(elsewhere / "conf"), "root's");
    EXPECT_EQ(testing::entries_of(elsewhere.path()), (std::set<std::string>{"conf", "conf.kelpab12cd", "sub"}));
    EXPECT_FALSE(fs::exists(elsewhere / std::string(kLockFileName)));
    if (c.refused.empty()) {
      EXPECT_EQ(returned, 0);
      struct stat st {};
      for (const char* name : {"RONDDAT", "RONDBAK"}) {
        ASSERT_EQ(::stat(name, &st), 0);
        EXPECT_EQ(st.st_uid, kNobody) << name;
      }
      continue;
    }
    EXPECT_EQ(returned, 1);
    EXPECT_NE(t.shown().find("     File name: " + c.refused + "\n     Reason: " + std::string(c.reason) + "\n"),
              std::string::npos)
        << t.shown();
    for (const auto& [name, bytes] : before) {
      if (!fs::is_symlink(name)) {
        EXPECT_EQ(read(name), bytes) << name;
      }
    }
    EXPECT_EQ(files().size(), before.size() + (fs::exists("sub") ? 1 : 0));
  }
}

// Runs `command` quietly: whether it succeeded.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A group the machine's own databases hold, made for a test (gid 0 where it
// cannot be) with the users daemon, bin and sys, removed with the object.
struct MadeGroup {
  const std::string name = "kelpt" + std::to_string(::getpid());
  const bool made = run("groupadd " + name);
  const gid_t gid = made && run("gpasswd -M daemon,bin,sys " + name) ? ::getgrnam(name.c_str())->gr_gid : 0;
  ~MadeGroup() { made && run("groupdel " + name); }
};

TEST_F(Saving, AsRootATeamSharingAFolderKeepsEveryMembersRights) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: the saves run as each member of a team in turn";
  // Each member saves after the other, three rounds: after every save each
  // member may still read and write the data file and both backups, and
  // an outsider of the team may read none. A folder its owner shares with
  // one colleague by a named entry, with the same default list or, without
  // one, giving the colleague the data file by a named entry of its own;
  // and a group's folder shared with an outsider by a named entry (and the
  // same default list), whose members are not named. In a set-group-id
  // group's folder whose members keep the umask 022, the first member's
  // data file is another user's to the next member, whose save is refused
  // before any file moves, naming the file and its owner. A data file its
  // owner keeps read-only for itself and open to a colleague, by a named
  // entry or by the team's group (0460), stays so through the colleague's
  // saves, and the colleague may write every generation it saved. In a
  // set-group-id team folder, saves in turn name no one in the lists, so a
  // member taken off the team's group may neither write nor read any of the
  // generations once the others have saved in turn (not even the record it
  // saved last: others may not read the team's files), nor load the data
  // file to save it. Who is in which group is told to the file layer, but
  // for a team of the machine's own users in a group made for the test and
  // taken off it by gpasswd: there the databases tell.
  using User = std::pair<uid_t, gid_t>;
  const User alice{65533, 65533};
  const User bob{65532, 65532};
  const User member{65532, 65531};  // of the group 65531, as alice is below
  const User eve{65530, 65530};
  const User carol{65529, 65529};  // no one's colleague
  constexpr gid_t kMade = 0xfffffff0u;  // the gid of the group made for the test
  const User daemon{1, kMade}, bin{2, kMade}, sys{3, kMade};  // the machine's own users
  const struct {
    const char* what;
    const char* list;
    bool default_list;
    std::vector<User> team;  // the first makes the data file
    const char* data_list = nullptr;  // given to it after
    mode_t umask = 027;
    bool set_group_id = false;
    const char* refused = nullptr;  // the second save's refusal
    std::set<uid_t> readers = {};   // may only read the data file once it is given its list or bits, and save not
    std::optional<mode_t> data_mode = {};  // the bits given to the data file after its first save
    std::optional<User> taken_off = {};    // taken off the team's group after the rounds, with a group of its own
    bool databases = false;                // who is in which group is the databases' (the made group's)
  } cases[] = {
      {"the owner shares its folder, by default too", "u::rwx,u:65532:rwx,g::---,m::rwx,o::---", true,
       {alice, bob}},
      {"the owner shares its folder and the data file", "u::rwx,u:65532:rwx,g::---,m::rwx,o::---", false,
       {alice, bob}, "u::rw-,u:65532:rw-,g::r--,m::rw-,o::---", 022},
      {"a group's folder shared with an outsider", "u::rwx,u:65530:rwx,g::rwx,m::rwx,o::---", true,
       {{alice.first, 65531}, eve, member}, nullptr, 007},
      {"a set-group-id group's folder, the umask 022", "u::rwx,g::rwx,o::---", false, {{alice.first, 65531}, member},
       nullptr, 022, true, "     File name: RONDDAT\n     Reason: another user's file (user 65533's) that you may not write\n"},
      {"the owner keeps the data file read-only for itself", "u::rwx,u:65532:rwx,g::---,m::rwx,o::---", false,
       {alice, bob}, "u::r--,u:65532:rw-,g::---,m::rw-,o::---", 022, false, nullptr, {alice.first}},
      {"the owner keeps the data file read-only for itself and open to the team's group (0460)",
       "u::rwx,g::rwx,o::---", false, {{alice.first, 65531}, member}, nullptr, 002, true, nullptr, {alice.first},
       0460},
      {"a set-group-id team folder, a member taken off its group after saves in turn", "u::rwx,g::rwx,o::r-x",
       false, {{alice.first, 65531}, {eve.first, 65531}, member}, nullptr, 007, true, nullptr, {}, {}, bob},
      {"the same, the team and its groups the machine's own, one taken off by gpasswd", "u::rwx,g::rwx,o::r-x", false,
       {daemon, bin, sys}, nullptr, 007, true, nullptr, {}, {}, User{3, 3}, true},
  };
  fs::permissions(dir_, fs::perms(0711));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::current_path(dir_);
    fs::remove_all("proj");
    fs::create_directory("proj");
    std::optional<MadeGroup> made;
    if (c.databases && made.emplace().gid == 0) GTEST_SKIP() << "no group can be made with groupadd and gpasswd";
    std::vector<User> team = c.team;
    for (auto& [uid, gid] : team) gid = gid == kMade ? made->gid : gid;
    ASSERT_EQ(::chown("proj", alice.first, team[0].second), 0);
    ASSERT_TRUE(testing::set_list("proj", c.list));
    if (c.default_list) {
      ASSERT_TRUE(testing::set_list("proj", c.list, true));
    }
    if (c.set_group_id) fs::permissions("proj", fs::perms::set_gid, fs::perm_options::add);
    fs::current_path(dir_ / "proj");
    const UmaskGuard mask(c.umask);
    const auto layer = std::make_shared<FaultyFiles>();
    const auto tell = [&] {
      if (made) return layer->groups.clear();
      layer->groups = {{carol.first, {carol.second}}};
      for (const auto& [uid, gid] : team) layer->groups[uid] = {gid};
    };
    tell();
    const auto save = [&](uid_t uid, gid_t gid, int serial, const char* refused) {
      ScriptedSession t("\n\n\n");
      t.s.set_files(layer);
      LoadTimeCopy copy;
      load(t.s, copy, 4, 1987, fs::exists("RONDDAT") ? 0 : 1);
      t.s.tpcm.i(300) = serial;
      t.s.tpcm.i(kNavCode) = -2;
      const std::string before = read("RONDDAT");
      {
        const AsUser saver(uid, gid);
        EXPECT_EQ(finish(t.s, disc_identity(), copy, FinishArgs{}), refused ? 1 : 0) << t.shown();
      }
      if (refused) {
        EXPECT_NE(t.shown().find(refused), std::string::npos) << t.shown();
        EXPECT_TRUE(read("RONDDAT") == before);
      }
    };
    // What each member may do with every generation, as the kernel answers.
    const auto check = [&](const std::vector<User>& members) {
      for (const char* name : {"RONDDAT", "RONDBAK", "LASTBAK"}) {
        if (!fs::exists(name)) continue;
        for (const auto& [who, group] : members) {
          const AsUser as(who, group);
          const bool reader = c.readers.contains(who) && (c.data_list || c.data_mode);
          EXPECT_EQ(::faccessat(AT_FDCWD, name, R_OK | (reader ? 0 : W_OK), AT_EACCESS), 0)
              << name << " shut to " << who << ": " << testing::list_of(name);
          EXPECT_TRUE(!reader || ::faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) != 0) << name << " opened to " << who;
        }
        const AsUser as(carol.first, carol.second);
        EXPECT_NE(::faccessat(AT_FDCWD, name, R_OK, AT_EACCESS), 0) << name << " opened to an outsider";
      }
    };
    bool refused_once = false;
    for (int round = 0; round < 3 && !refused_once; ++round) {
      for (const auto& [uid, gid] : team) {
        SCOPED_TRACE("round " + std::to_string(round) + ", saved by " + std::to_string(uid));
        const bool refused = c.refused && uid != team[0].first;
        if (c.readers.contains(uid) && fs::exists("RONDDAT")) continue;
        save(uid, gid, 100 * round + static_cast<int>(uid % 100), refused ? c.refused : nullptr);
        if (refused) {
          EXPECT_FALSE(fs::exists("RONDBAK"));
          refused_once = true;
          break;
        }
        if (round == 0 && uid == team[0].first) {
          if (c.data_list) {
            ASSERT_TRUE(testing::set_list("RONDDAT", c.data_list));
          }
          if (c.data_mode) fs::permissions("RONDDAT", fs::perms(*c.data_mode));
        }
        if (!c.refused) check(team);
      }
    }
    if (!c.taken_off) continue;
    // Root takes the member off the team's group: the others save in turn,
    // and it may write no generation, nor save.
    std::erase(team, User{c.taken_off->first, team[0].second});
    tell();
    if (made) {
      ASSERT_TRUE(run("gpasswd -d sys " + made->name));
    } else {
      layer->groups[c.taken_off->first] = {c.taken_off->second};
    }
    for (const auto& [uid, gid] : team) {
      SCOPED_TRACE("after it was taken off, saved by " + std::to_string(uid));
      save(uid, gid, 900 + static_cast<int>(uid % 100), nullptr);
      check(team);
    }
    for (const char* name : {"RONDDAT", "RONDBAK", "LASTBAK"}) {
      const AsUser as(c.taken_off->first, c.taken_off->second);
      EXPECT_NE(::faccessat(AT_FDCWD, name, W_OK, AT_EACCESS), 0) << name << " writable: " << testing::list_of(name);
      EXPECT_NE(::faccessat(AT_FDCWD, name, R_OK, AT_EACCESS), 0) << name << " read by one taken off the team";
    }
    save(c.taken_off->first, c.taken_off->second, 999, "     File name: RONDDAT\n     Reason: it may not be read\n");
  }
  fs::current_path(dir_);
}

// The notice that this directory cannot be locked, for the reason `why`:
// where its server lock ".kelp-save.held" is the cause, the record lock
// still keeps this machine's sessions apart.
std::string unlocked_notice(const std::string& why) {
  if (why.find(kServerLockName) != std::string::npos) {
    return "\n ++> This directory cannot be locked against sessions through network mounts: " + why +
           ". A session saving in it through a network mount at the same moment could replace this save.\n";
  }
  return "\n ++> This directory cannot be locked: " + why +
         ". Another session saving in it at the same moment could replace this save.\n";
}

TEST_F(Saving, AsRootTheLoadTheSilentReportAndTheLockFilesKeepTheRules) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: files of other users are planted and a save runs as another";
  // In a world-writable sticky folder another user's link is neither read
  // by the load nor written by the silent run's report.
  const testing::TempDir elsewhere;
  write(elsewhere / "secret", "root's");
  fs::permissions(dir_, fs::perms::all | fs::perms::sticky_bit);
  for (const char* name : {"RONDDAT", "Diagnostics.stxt"}) {
    fs::create_symlink(elsewhere / "secret", name);
    ASSERT_EQ(::lchown(name, kNobody, kNobody), 0);
  }
  const std::string refused = "     Reason: another user's link in a shared folder\n";
  {
    ScriptedSession t("M\n\n");
    char letter = ' ';
    EXPECT_THROW(ioinit(t.s, disc_identity(), 1987, letter), ProgramStop);
    EXPECT_NE(t.shown().find("     File name: RONDDAT\n" + refused), std::string::npos) << t.shown();
    ScriptedSession u("\n");
    EXPECT_FALSE(open_report(u.s, "Diagnostics.stxt", kSilentUnit, "Fintop", kScreen));
    EXPECT_NE(u.shown().find("     File name: Diagnostics.stxt\n" + refused), std::string::npos) << u.shown();
  }
  EXPECT_EQ(read(elsewhere / "secret"), "root's");

  // A lock file root makes in another user's folder is that user's; one
  // the folder's owner cannot open is named with its owner.
  fs::permissions(dir_, fs::perms(0711));
  fs::create_directory("theirs");
  ASSERT_EQ(::chown("theirs", kNobody, kNobody), 0);
  ASSERT_TRUE(testing::lock_of("theirs"));
  struct stat st {};
  ASSERT_EQ(::stat(("theirs/" + std::string(kLockFileName)).c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(::chown(("theirs/" + std::string(kLockFileName)).c_str(), 0, 0), 0);
  // In root's shared sticky folder another user may not remove it either:
  // the message says who may. Root's lock file that is wider than its
  // folder calls for locks another user's save, and stays as it is.
  fs::create_directory("shared");
  fs::permissions("shared", fs::perms(01777));
  write("shared/" + std::string(kLockFileName), "");
  ASSERT_EQ(::chown(("shared/" + std::string(kLockFileName)).c_str(), kNobody, kNobody), 0);
  fs::create_directory("open");
  ASSERT_EQ(::chown("open", 0, kNobody), 0);
  fs::permissions("open", fs::perms(0770));
  const std::string wide = "open/" + std::string(kLockFileName);
  write(wide, "");
  fs::permissions(wide, fs::perms(0666));
  // A server lock another user's session left in root's shared sticky
  // folder may not be removed by this user either: said with who may.
  fs::create_directory("left");
  fs::permissions("left", fs::perms(01777));
  const std::string held = "left/" + std::string(kServerLockName);
  write(held, "desk 4242 9f3c\n");
  ASSERT_EQ(::chown(held.c_str(), kNobody, kNobody), 0);
  const auto long_ago = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - std::chrono::hours(1));
  const timespec times[2] = {{0, UTIME_OMIT}, {long_ago, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, held.c_str(), times, 0), 0);
  // Root's lock file in another user's folder, changed a moment ago, may
  // be in its birth: it is waited on first.
  const std::string no_open = "no permission to open its lock file .kelp-save.lock, which ";
  const struct {
    const char* folder;
    std::uint32_t saver;
    std::string why;
    bool waited = false;
  } cases[] = {{"theirs", kNobody,
                no_open + "belongs to root; removing that file while no one saves there restores locking", true},
               {"shared", kNobody - 1,
                no_open + "belongs to nobody; removing that file while no one saves there restores locking, which "
                          "only nobody or root may do"},
               {"left", kNobody - 1,
                "its lock file .kelp-save.held, left by a session that ended, belongs to nobody; removing that file "
                "restores locking, which only nobody or root may do"},
               {"open", kNobody, ""}};
  for (const auto& c : cases) {
    fs::current_path(dir_ / c.folder);
    ScriptedSession t;
    LoadTimeCopy copy;
    load(t.s, copy, 4, 1987, 1);
    t.s.tpcm.i(300) = 5;
    t.s.tpcm.i(kNavCode) = -2;
    {
      const AsUser saver(c.saver);
      EXPECT_EQ(finish(t.s, disc_identity(), copy, FinishArgs{.lock_wait = std::chrono::milliseconds(100)}), 0);
    }
    EXPECT_EQ(joined(t.shown()),
              std::string(c.waited ? "\n ++> Another session is saving in this directory: waiting for it to finish.\n"
                                   : "") +
                  (c.why.empty() ? std::string() : unlocked_notice(c.why)));
  }
  EXPECT_EQ(fs::status(dir_ / wide).permissions(), fs::perms(0666));
}

TEST_F(Saving, AFolderThatCannotBeLockedIsSaidWithWhy) {
  // Something else at the lock file's name is said as what it is, also
  // where this user may not open it; a lock file that cannot be made, or
  // that is gone each time it is looked for, is said so, as is a server
  // lock that cannot be made, or whose name holds something else, and one
  // of the saver's own that it may not open, and cannot replace, is not
  // said to be another's. The save
  // goes on; before the submission note of an execute clears the screen,
  // the notice waits for RETURN, and a silent run's report holds it.
  const struct {
    void (*odd)(FaultyFiles&);
    std::string why;
  } cases[] = {
      {[](FaultyFiles&) { ASSERT_EQ(::mkfifo(std::string(kLockFileName).c_str(), 0), 0); },
       "the name of its lock file holds a FIFO, not a plain file"},
      {[](FaultyFiles&) { fs::create_directory(kLockFileName); }, "the name of its lock file holds a directory, not a plain file"},
      {[](FaultyFiles& f) {
         write(std::string(kLockFileName), "");
         fs::permissions(kLockFileName, fs::perms::owner_read);
         f.unwritable = {std::string(kLockFileName)};  // refused to root too
         f.step = FaultyFiles::kRename;  // and a new one cannot take its place
         f.target = std::string(kLockFileName);
       },
       "no permission to open its lock file .kelp-save.lock"},
      {[](FaultyFiles& f) { f.lock_birth_error = ENOSPC; },
       "its lock file .kelp-save.lock cannot be created: no room left on the disk"},
      {[](FaultyFiles& f) { f.lock_birth_error = EMFILE; },
       "its lock file .kelp-save.lock cannot be created: too many files are open"},
      {[](FaultyFiles& f) { f.lock_name_taken = 3; },
       "its lock file .kelp-save.lock was removed each time before it could be opened"},
      {[](FaultyFiles& f) { f.held_error = EOPNOTSUPP; },
       "its lock file .kelp-save.held cannot be created: the system refuses it"},
      {[](FaultyFiles&) { fs::create_directory(kServerLockName); },
       "the name of its lock file .kelp-save.held holds a directory, not a plain file"},
  };
  const std::string wait = " \n Press <RETURN> to continue: ";
  const struct {
    int code;
    int unit;  // the unit in force before the end step: 41 a silent run
    std::string after;
  } ends[] = {{-2, kScreen, ""}, {-1983, kScreen, wait + " Press <RETURN> to continue: "},
              {-1983, kSilentUnit, wait + " Press <RETURN> to continue: "}};
  for (const auto& c : cases) {
    for (const auto& end : ends) {
      SCOPED_TRACE(c.why + ", code " + std::to_string(end.code) + ", unit " + std::to_string(end.unit));
      for (const auto& name : {std::string(kLockFileName), std::string(kServerLockName), std::string("RONDDAT")}) {
        fs::remove_all(name);
      }
      const auto layer = std::make_shared<FaultyFiles>();
      c.odd(*layer);
      ScriptedSession t("\n\n");
      t.s.set_files(layer);
      ASSERT_TRUE(t.s.open_staged(kSilentUnit, "Diagnostics.stxt", true));
      LoadTimeCopy copy;
      load(t.s, copy, 4, 1987, 1);
      t.s.tpcm.i(300) = 5;
      t.s.tpcm.i(kNavCode) = end.code;
      t.s.tpcm.i(kOutputUnit) = 0;  // as the end step holds it
      FinishArgs args;
      args.locker = layer.get();
      args.saved_unit = end.unit;
      EXPECT_EQ(finish(t.s, disc_identity(), copy, args), 0);
      const std::string notice = unlocked_notice(c.why);
      EXPECT_EQ(joined(t.shown()), notice + end.after);
      EXPECT_EQ(joined(t.s.staged_text(kSilentUnit)), end.unit == kSilentUnit ? notice : "");
      EXPECT_EQ(read("RONDDAT").substr(4 + 4 * 300, 4), be32(5));
    }
  }
}

// ---- Chaining ----

TEST(ChainGustr, CommandsByOperatingSystem) {
  EXPECT_EQ(chain_command(21), "Gustrevan           ");
  EXPECT_EQ(chain_command(5), "cmd /c Gustrevan    ");
  EXPECT_EQ(chain_command(3), "");
}

TEST(ChainGustr, UnknownOperatingSystemStops) {
  ScriptedSession t;
  EXPECT_THROW(chain_gustr(t.s, 9), ProgramStop);
  EXPECT_EQ(t.shown(), "++> Undefined OS type! Aborting out of CHAIN_GUSTR\n");
}

TEST_F(Saving, ChainingRunsTheStandInAndWaits) {
  const std::string bin = std::string(KELP_BINARY_DIR) + "/bin";
  if (!fs::exists(bin + "/Gustrevan")) GTEST_SKIP() << "stand-in not built";
  const char* old_path = std::getenv("PATH");
  const std::string saved = old_path ? old_path : "";
  ::setenv("PATH", (bin + ":" + saved).c_str(), 1);
  ScriptedSession t;
  LoadTimeCopy copy;
  load(t.s, copy, 15, 78635, 0, 0);
  write("PIVADAT", encode_record(std::vector<std::int32_t>{3, 15, 0}));
  write("GUSTRDAT", "xyz");
  t.s.tpcm.i(699) = 101;
  FinishArgs args;
  args.record_size = 78635;
  args.chaining_allowed = true;
  const int status = finish(t.s, mooring_identity(), copy, args);
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(status, 0);
  // The stand-in leaves its report beside the files it read.
  const std::string report = read("Gustrevan.log");
  EXPECT_NE(report.find("PIVADAT"), std::string::npos);
  EXPECT_NE(report.find("kind 15"), std::string::npos);
  EXPECT_NE(report.find("GUSTRDAT 3 bytes"), std::string::npos);
}

}  // namespace
}  // namespace kelp
