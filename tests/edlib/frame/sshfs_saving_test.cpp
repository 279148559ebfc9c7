#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "test_sshfs.hpp"
#include "test_tempdir.hpp"

namespace kelp {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A record of the disc-buoy kind whose word 300 says whose it is.
std::vector<std::int32_t> record_of(int whose) {
  std::vector<std::int32_t> words(1987, 0);
  words[0] = 1987;
  words[1] = 4;
  words[300] = whose;
  return words;
}

// Whose the record in the file `path` is; nullopt when it holds none.
std::optional<int> whose(const std::string& path) {
  const std::string bytes = testing::slurp(path);
  if (bytes.size() != 7956) return std::nullopt;
  return static_cast<int>(testing::get_be32(bytes, 4 + 4 * 300));
}

class SavesThroughSshfs : public testing::InTempDir {};

TEST_F(SavesThroughSshfs, TheSaveLockASessionLeftWhenItEndedIsRemovedAndSaid) {
  // On a mount whose record locks stay on this machine (its mount table
  // says sshfs), a server lock that another machine's session left long
  // ago is removed, and whose it was said (its host name as every name a
  // message shows); the save goes on, and its own server lock goes with it.
  testing::write_file(std::string(kServerLockName), "desk\x1b 4242 9f3c\n");
  const auto long_ago = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - 1h);
  const timespec times[2] = {{0, UTIME_OMIT}, {long_ago, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, std::string(kServerLockName).c_str(), times, 0), 0);
  auto layer = std::make_shared<testing::FaultyFiles>();
  layer->mounts = testing::mount_line(".");
  testing::ScriptedSession t;
  t.s.set_files(layer);
  const std::vector<std::int32_t> words = record_of(1);
  bool moved = false;
  std::optional<DiskStamp> on_disk;
  std::vector<SaveFile> files{{"RONDDAT", "RONDBAK", "LASTBAK", words, moved, on_disk}};
  EXPECT_EQ(save_files(t.s, files, SaveSetup{"ronvaske", kScreen, kScreen, 1s, layer.get()}), SaveOutcome::kSaved);
  EXPECT_EQ(t.shown(),
            "\n ++> The save lock that process 4242 on host desk\\033 left in this directory was\n"
            "     removed: it was no longer renewed, so that session is no longer saving.\n");
  EXPECT_EQ(whose("RONDDAT"), 1);
  EXPECT_EQ(testing::entries_of("."), std::set<std::string>{"RONDDAT"});
}

// The first staged copy of a save in `dir` (a temporary of one of the
// cascade's names), looked for every millisecond until it shows; false when
// none shows within 30 s.
bool staged_copy_shows(const fs::path& dir) {
  for (int k = 0; k < 30000; ++k) {
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      for (const char* file : {"RONDDAT", "RONDBAK", "LASTBAK"}) {
        if (is_temporary_of(name, file)) return true;
      }
    }
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

TEST_F(SavesThroughSshfs, TwoSessionsSavingOneFileAtOnceLoseNothingWhereverTheyReachTheFolder) {
  // One folder on a server, reached by two sessions whose network holds
  // each packet 2 ms, or 10 ms, each way: through sshfs on two machines, or
  // one on the server's own disk and one through a mount. In it RONDDAT
  // holds the record of session 0. Sessions 1 and 2 each loaded it and save
  // a record of their own: the two machines at the same moment, the
  // server's session as the mount's first staged copy shows. Both are
  // saved, the second after the first (which it is told saved meanwhile,
  // and replaces), and the three generations hold the three records, each
  // once; neither is told that the folder cannot be locked. Nothing else is
  // left in the folder but the lock file.
  constexpr int kRuns = 3;
  const std::pair<bool, std::chrono::milliseconds> ways[] = {{false, 2ms}, {false, 10ms}, {true, 2ms}, {true, 10ms}};
  for (const auto& [on_server, delay] : ways) {
    const testing::SshfsPair net(delay);
    if (!net.why_not().empty()) GTEST_SKIP() << net.why_not();
    for (int run = 0; run < kRuns; ++run) {
      SCOPED_TRACE(std::string(on_server ? "the server's disk and a mount" : "two mounts") + ", held " +
                   std::to_string(delay.count()) + " ms, run " + std::to_string(run));
      // A folder of its own for each run: no mount has seen its names.
      const std::string folder = "run" + std::to_string(run);
      fs::create_directory(net.served() / folder);
      testing::write_file((net.served() / folder / "RONDDAT").string(), encode_record(record_of(0)));
      int go[2];
      ASSERT_EQ(::pipe(go), 0);
      std::vector<pid_t> sessions;
      for (int k = 1; k <= 2; ++k) {
        const bool server = on_server && k == 2;
        const fs::path there = (server ? net.served() : net.mount(k - 1)) / folder;
        const std::string screen = (net.served().parent_path() / ("screen" + std::to_string(k))).string();
        sessions.push_back(testing::start_child([&, k, server] {
          ::close(go[1]);
          if (::chdir(there.c_str()) != 0) return 2;
          testing::ScriptedSession t("\n\n\n");
          const std::vector<std::int32_t> words = record_of(k);
          bool moved = false;
          std::optional<DiskStamp> on_disk = stamp_of(encode_record(record_of(0)));
          std::vector<SaveFile> files{{"RONDDAT", "RONDBAK", "LASTBAK", words, moved, on_disk}};
          char byte = 0;
          if (::read(go[0], &byte, 1) != 0) return 3;  // both go when the pipe closes
          if (server && !staged_copy_shows(".")) return 4;
          const SaveOutcome outcome = save_files(t.s, files, SaveSetup{"ronvaske", kScreen, kScreen, 30s});
          testing::write_file(screen, t.shown());
          return outcome == SaveOutcome::kSaved ? 0 : 10 + static_cast<int>(outcome);
        }));
      }
      ::close(go[0]);
      ::close(go[1]);
      for (int k = 1; k <= 2; ++k) {
        const std::string shown = testing::slurp((net.served().parent_path() / ("screen" + std::to_string(k))).string());
        EXPECT_EQ(testing::wait_for(sessions[static_cast<std::size_t>(k - 1)]), 0)
            << "session " << k << " was not saved:\n" << shown;
        // The folder can be locked: no session says otherwise.
        EXPECT_EQ(shown.find("cannot be locked"), std::string::npos) << "session " << k << ":\n" << shown;
      }
      std::multiset<std::optional<int>> generations;
      for (const char* name : {"RONDDAT", "RONDBAK", "LASTBAK"}) {
        generations.insert(whose((net.served() / folder / name).string()));
      }
      EXPECT_EQ(generations, (std::multiset<std::optional<int>>{0, 1, 2}))
          << "session 1:\n" << testing::slurp((net.served().parent_path() / "screen1").string())
          << "\nsession 2:\n" << testing::slurp((net.served().parent_path() / "screen2").string());
      // A mount keeps a file removed while open there (the lock file's
      // temporary name) under a hidden name until it is closed, and removes
      // that name on its own once the session's close reaches it.
      const auto left = [&] { return testing::entries_of(net.served() / folder); };
      for (int k = 0; k < 100 && left().size() > 3; ++k) std::this_thread::sleep_for(50ms);
      EXPECT_EQ(left(), (std::set<std::string>{"LASTBAK", "RONDBAK", "RONDDAT"}));
    }
  }
}

TEST_F(SavesThroughSshfs, AnotherMembersFileTheSaverMayNotWriteIsRefusedAsOnTheServersDisk) {
  // A set-group-id team folder on the server (root's, of nobody's group,
  // 2770) holds a member's RONDDAT saved with the umask 022: daemon's, 0644.
  // Member nobody's save is refused before any file moves, naming its
  // owner, on the server's disk and alike through a mount that root made
  // for every user of this machine, logged in as nobody: this machine's
  // kernel lets any user of such a mount write it, and only the server
  // knows better. Every file is kept whole.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: a member's file is planted, and the save runs as another member";
  const testing::SshfsPair net(0ms, {"nobody", true});
  if (!net.why_not().empty()) GTEST_SKIP() << net.why_not();
  constexpr uid_t kNobody = 65534;
  constexpr uid_t kDaemon = 1;
  const fs::path team = net.served() / "team";
  fs::create_directory(team);
  ASSERT_EQ(::chown(team.c_str(), 0, kNobody), 0);
  ASSERT_EQ(::chmod(team.c_str(), 02770), 0);
  const std::string theirs = encode_record(record_of(0));
  testing::write_file((team / "RONDDAT").string(), theirs);
  ASSERT_EQ(::chown((team / "RONDDAT").c_str(), kDaemon, kNobody), 0);
  ASSERT_EQ(::chmod((team / "RONDDAT").c_str(), 0644), 0);
  for (const fs::path& folder : {team, net.mount(0) / "team"}) {
    SCOPED_TRACE(folder.string());
    std::string shown;
    SaveOutcome outcome = SaveOutcome::kSaved;
    {
      const testing::AsUser nobody(kNobody);
      fs::current_path(folder);
      testing::ScriptedSession t("\n");
      const std::vector<std::int32_t> words = record_of(1);
      bool moved = false;
      std::optional<DiskStamp> on_disk = stamp_of(theirs);
      std::vector<SaveFile> files{{"RONDDAT", "RONDBAK", "LASTBAK", words, moved, on_disk}};
      outcome = save_files(t.s, files, SaveSetup{"ronvaske", kScreen, kScreen, 10s});
      shown = t.shown();
    }
    fs::current_path(dir_);
    EXPECT_EQ(outcome, SaveOutcome::kFailed);
    EXPECT_EQ(shown,
              "\n ++> File not found or file access error in ronvaske\n     File name: RONDDAT\n"
              "     Reason: another user's file (daemon's) that you may not write\n \n Press <RETURN> to continue: ");
    EXPECT_EQ(testing::entries_of(team), std::set<std::string>{"RONDDAT"});
    EXPECT_EQ(whose((team / "RONDDAT").string()), 0);
    EXPECT_TRUE(testing::slurp((team / "RONDDAT").string()) == theirs);
    struct stat st {};
    ASSERT_EQ(::stat((team / "RONDDAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kDaemon);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
  }
}

}  // namespace
}  // namespace kelp
