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
#include <vector>

#include "edlib/frame/save_plan.hpp"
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
  fs::remove(folder / "open");
  fs::current_path(folder);
  for (int save = 1; save <= 3; ++save) {
    SCOPED_TRACE("save " + std::to_string(save));
    testing::ScriptedSession t("\n\n\n");  // for a failure's message
    const std::vector<std::int32_t> low(680, save);
    std::vector<std::int32_t> record(1987, save);
    record[0] = 1987;
    bool moved[2] = {false, false};
    std::optional<DiskStamp> on_disk[2];
    std::vector<SaveFile> files{{"LOWDAT", "LOWBAK", "LASTLOW", low, moved[0], on_disk[0]},
                                {"PIVADAT", "PIVABAK", "LASTBAK", record, moved[1], on_disk[1]}};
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

}  // namespace
}  // namespace kelp
