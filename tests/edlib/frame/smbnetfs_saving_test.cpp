#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "edlib/frame/save_plan.hpp"
#include "sysutl/diskio.hpp"
#include "safefiles/folder_locks.hpp"
#include "sysutl/session.hpp"
#include "test_session.hpp"
#include "test_smbnetfs.hpp"
#include "test_tempdir.hpp"

namespace kelp {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class SavesThroughSmbnetfs : public testing::InTempDir {};

TEST_F(SavesThroughSmbnetfs, ThreeSavesInARowKeepEveryGeneration) {
  // A folder on an SMB share reached through smbnetfs (a samba server of the
  // test's own on loopback), where the server refuses to rename a file open
  // there and smbnetfs removes a rename's target first. Three saves in a
  // row of both cascades (the tables and the data file) are saved and keep
  // every generation, as on a local disk, and leave no temporary.
  const testing::SmbnetfsShare share;
  if (!share.why_not().empty()) GTEST_SKIP() << share.why_not();
  const fs::path folder = share.mount() / "team";
  fs::create_directory(folder);
  {
    // The share's way with an open file, which the saves must not meet.
    testing::write_file((folder / "target").string(), "old");
    testing::write_file((folder / "open").string(), "new");
    const Fd open(::open((folder / "open").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_NE(::rename((folder / "open").c_str(), (folder / "target").c_str()), 0);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_FALSE(fs::exists(share.served() / "team" / "target"));
  }
  // Removed once the server has heard of its close, which reaches it only
  // after the close returns.
  std::error_code busy;
  for (int k = 0; k < 50 && !fs::remove(folder / "open", busy) && busy; ++k) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(fs::exists(folder / "open"));
  fs::current_path(folder);
  for (int save = 1; save <= 3; ++save) {
    SCOPED_TRACE("save " + std::to_string(save));
    testing::ScriptedSession t("\n\n\n");  // for a failure's message
    const std::vector<std::int32_t> low(680, save);
    std::vector<std::int32_t> record(1987, save);
    record[0] = 1987;
    std::optional<DiskStamp> on_disk[2];
    std::vector<SaveFile> files{{"LOWDAT", "LOWBAK", "LASTLOW", low, on_disk[0]},
                                {"PIVADAT", "PIVABAK", "LASTBAK", record, on_disk[1]}};
    EXPECT_EQ(save_files(t.s, files, SaveSetup{"pivlorn", kScreen, kScreen, 30s}), SaveOutcome::kSaved) << t.shown();
  }
  fs::current_path(dir_);
  // Each generation holds its save's words (a file's first after its count),
  // and nothing else but the lock file is left (no temporary of it, and no
  // server lock: each is let go before it is removed).
  std::set<std::string> names;
  std::set<std::string> hidden;
  for (const auto& e : fs::directory_iterator(share.served() / "team")) {
    const std::string name = e.path().filename().string();
    (name.starts_with(".") ? hidden : names).insert(name);
    if (name.starts_with(".")) continue;
    const std::string bytes = testing::slurp(e.path().string());
    const unsigned save = name.starts_with("LAST") ? 1 : name.ends_with("BAK") ? 2 : 3;
    EXPECT_EQ(bytes.size() < 12 ? 0 : testing::get_be32(bytes, 8), save) << name;
  }
  EXPECT_EQ(names, (std::set<std::string>{"LASTBAK", "LASTLOW", "LOWBAK", "LOWDAT", "PIVABAK", "PIVADAT"}));
  EXPECT_EQ(hidden, std::set<std::string>{std::string(kLockFileName)});
}

using testing::record_of;
using testing::whose;

TEST_F(SavesThroughSmbnetfs, ARenameAnotherClientKeepsFromHappeningCostsNoGeneration) {
  // RONDDAT holds record 603, RONDBAK 602, LASTBAK 601, and another client
  // of the share holds RONDDAT open (a viewer). A save of 604 moves the
  // backups, and the server refuses its last rename: RONDDAT is named, "it
  // is in use", and the message and the end of input say what the backups
  // hold now. Once the viewer is closed, the next session's save of 606
  // puts only RONDDAT in place: 606, 603, 602.
  const testing::SmbnetfsShare share(2);
  if (!share.why_not().empty()) GTEST_SKIP() << share.why_not();
  const fs::path served = share.served() / "view";
  fs::create_directory(served);
  testing::write_file((served / "RONDDAT").string(), encode_record(record_of(603)));
  testing::write_file((served / "RONDBAK").string(), encode_record(record_of(602)));
  testing::write_file((served / "LASTBAK").string(), encode_record(record_of(601)));
  const auto save = [&](int record, testing::ScriptedSession& t) {
    fs::current_path(share.mount(0) / "view");
    const std::vector<std::int32_t> words = record_of(record);
    std::optional<DiskStamp> on_disk = stamp_of(encode_record(record_of(603)));
    std::vector<SaveFile> files{{"RONDDAT", "RONDBAK", "LASTBAK", words, on_disk}};
    const SaveOutcome outcome = save_files(t.s, files, SaveSetup{"ronvaske", kScreen, kScreen, 30s});
    fs::current_path(dir_);
    return outcome;
  };
  {
    const Fd viewer(::open((share.mount(1) / "view" / "RONDDAT").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(viewer);
    testing::ScriptedSession t("\n");
    EXPECT_EQ(save(604, t), SaveOutcome::kFailed);
    EXPECT_NE(t.shown().find("     File name: RONDDAT\n     Reason: it is in use\n \n"
                             " ++> Before it stopped, this save moved the backups: RONDBAK now holds what\n"
                             "     RONDDAT holds; LASTBAK what RONDBAK held."),
              std::string::npos)
        << t.shown();
    EXPECT_THROW(t.s.end_of_input(), EndOfInput);
    EXPECT_TRUE(t.shown().ends_with(" ++> End of input: session ended; a save that stopped part way moved the backups "
                                    "(RONDBAK now holds what RONDDAT holds; LASTBAK what RONDBAK held).\n"))
        << t.shown();
  }
  EXPECT_EQ(whose((served / "RONDDAT").string()), 603);
  EXPECT_EQ(whose((served / "RONDBAK").string()), 603);
  EXPECT_EQ(whose((served / "LASTBAK").string()), 602);
  // The viewer's close reaches the server after it returns.
  for (int k = 0; k < 100 && share.open_files().find("RONDDAT") != std::string::npos; ++k) {
    std::this_thread::sleep_for(10ms);
  }
  testing::ScriptedSession next("\n");
  EXPECT_EQ(save(606, next), SaveOutcome::kSaved) << next.shown();
  EXPECT_EQ(whose((served / "RONDDAT").string()), 606);
  EXPECT_EQ(whose((served / "RONDBAK").string()), 603);
  EXPECT_EQ(whose((served / "LASTBAK").string()), 602);
}

}  // namespace
}  // namespace kelp
