#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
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

using testing::record_of;
using testing::whose;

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
  std::optional<DiskStamp> on_disk;
  std::vector<SaveFile> files{{"RONDDAT", "RONDBAK", "LASTBAK", words, on_disk}};
  EXPECT_EQ(save_files(t.s, files, SaveSetup{"ronvaske", kScreen, kScreen, 1s, layer.get()}), SaveOutcome::kSaved);
  EXPECT_EQ(t.shown(),
            "\n ++> The save lock that process 4242 on host desk\\033 left in this directory was\n"
            "     removed: it was not renewed for 20 seconds by the server's clock, so that\n"
            "     session is overtaken.\n");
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
          std::optional<DiskStamp> on_disk = stamp_of(encode_record(record_of(0)));
          std::vector<SaveFile> files{{"RONDDAT", "RONDBAK", "LASTBAK", words, on_disk}};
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
      std::optional<DiskStamp> on_disk = stamp_of(theirs);
      std::vector<SaveFile> files{{"RONDDAT", "RONDBAK", "LASTBAK", words, on_disk}};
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

// A file layer that stands still at the rename onto RONDDAT (a laptop whose
// lid is closed there), running `meanwhile` before it goes on.
struct StandsStill : testing::FaultyFiles {
  std::function<void()> meanwhile;
  bool rename_at(const Place& from, const Place& to) override {
    if (to.leaf == "RONDDAT" && meanwhile) std::exchange(meanwhile, nullptr)();
    return testing::FaultyFiles::rename_at(from, to);
  }
};

// Saves the record `record` into `dir` over RONDDAT holding `loaded`, as a
// session that loaded it; the screen goes to `screen`. 0 when saved.
int save_in(const fs::path& dir, int record, int loaded, const std::string& screen,
            const std::shared_ptr<FileSystem>& layer = nullptr) {
  if (::chdir(dir.c_str()) != 0) return 2;
  testing::ScriptedSession t("\n\n\n");
  if (layer) t.s.set_files(layer);
  const std::vector<std::int32_t> words = record_of(record);
  std::optional<DiskStamp> on_disk = stamp_of(encode_record(record_of(loaded)));
  std::vector<SaveFile> files{{"RONDDAT", "RONDBAK", "LASTBAK", words, on_disk}};
  const SaveOutcome outcome = save_files(t.s, files, SaveSetup{"ronvaske", kScreen, kScreen, 30s});
  try {
    t.s.end_of_input();  // its last line says what the save left
  } catch (const EndOfInput&) {
  }
  testing::write_file(screen, t.shown());
  return outcome == SaveOutcome::kSaved ? 0 : 10 + static_cast<int>(outcome);
}

TEST_F(SavesThroughSshfs, ALaptopOvertakenBetweenItsRenamesPutsNothingMoreInPlace) {
  // Two laptops on two mounts of one folder; RONDDAT holds record 603,
  // RONDBAK 602, LASTBAK 601. Laptop 1 saves 604 and stands still at its
  // rename onto RONDDAT, its backups moved, past its server lock's age;
  // laptop 2 saves 605 meanwhile, overtaking it, and removes its staged
  // copy, young as it is. Laptop 1 goes on: it puts nothing in place, and
  // says that another session took over its lock and what it had moved.
  // Laptop 2's save stands in RONDDAT, and each generation is kept (601
  // but dropped by one save, as every save drops one).
  const testing::SshfsPair net(2ms);
  if (!net.why_not().empty()) GTEST_SKIP() << net.why_not();
  const fs::path served = net.served() / "lid";
  fs::create_directory(served);
  testing::write_file((served / "RONDDAT").string(), encode_record(record_of(603)));
  testing::write_file((served / "RONDBAK").string(), encode_record(record_of(602)));
  testing::write_file((served / "LASTBAK").string(), encode_record(record_of(601)));
  const std::string screens = net.served().parent_path().string();
  int stood[2];
  int go_on[2];
  ASSERT_EQ(::pipe(stood), 0);
  ASSERT_EQ(::pipe(go_on), 0);
  const pid_t laptop1 = testing::start_child([&] {
    ::close(stood[0]);
    ::close(go_on[1]);
    auto layer = std::make_shared<StandsStill>();
    layer->meanwhile = [&] {
      char byte = 'r';
      if (::write(stood[1], &byte, 1) != 1 || ::read(go_on[0], &byte, 1) != 1) ::_exit(5);
    };
    return save_in(net.mount(0) / "lid", 604, 603, screens + "/laptop1", layer);
  });
  ::close(stood[1]);
  ::close(go_on[0]);
  char byte = 0;
  ASSERT_EQ(::read(stood[0], &byte, 1), 1) << testing::slurp(screens + "/laptop1");
  // Stood still past the age: its server lock unrenewed for a minute.
  const std::string held = (served / std::string(kServerLockName)).string();
  const auto long_ago = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - 60s);
  const timespec times[2] = {{0, UTIME_OMIT}, {long_ago, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, held.c_str(), times, 0), 0);
  const pid_t laptop2 = testing::start_child([&] { return save_in(net.mount(1) / "lid", 605, 603, screens + "/laptop2"); });
  EXPECT_EQ(testing::wait_for(laptop2), 0) << testing::slurp(screens + "/laptop2");
  ASSERT_EQ(::write(go_on[1], "g", 1), 1);
  EXPECT_EQ(testing::wait_for(laptop1), 10 + static_cast<int>(SaveOutcome::kFailed));
  const std::string shown = testing::slurp(screens + "/laptop1");
  EXPECT_NE(shown.find("     File name: RONDDAT\n     Reason: another session took over its lock"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Before it was overtaken, this save moved the backups: RONDBAK was given\n     what RONDDAT "
                       "held; LASTBAK what RONDBAK held."),
            std::string::npos)
      << shown;
  EXPECT_TRUE(shown.ends_with(" ++> End of input: session ended; a save that was overtaken part way moved the "
                              "backups (RONDBAK was given what RONDDAT held; LASTBAK what RONDBAK held).\n"))
      << shown;
  EXPECT_EQ(whose((served / "RONDDAT").string()), 605);
  EXPECT_EQ(whose((served / "RONDBAK").string()), 603);
  EXPECT_EQ(whose((served / "LASTBAK").string()), 602);
}

TEST_F(SavesThroughSshfs, BackupsRemovedOnTheServerWhileTheMountStillShowsThemRefuseNoSave) {
  // A laptop's mount has listed RONDDAT (603), RONDBAK and LASTBAK; on the
  // server a colleague removes the two backups. The laptop's save, its
  // mount still showing them, is made: RONDDAT 604, RONDBAK 603.
  const testing::SshfsPair net(2ms);
  if (!net.why_not().empty()) GTEST_SKIP() << net.why_not();
  const fs::path served = net.served() / "tidy";
  fs::create_directory(served);
  testing::write_file((served / "RONDDAT").string(), encode_record(record_of(603)));
  testing::write_file((served / "RONDBAK").string(), encode_record(record_of(602)));
  testing::write_file((served / "LASTBAK").string(), encode_record(record_of(601)));
  const fs::path there = net.mount(0) / "tidy";
  for (const char* name : {"RONDDAT", "RONDBAK", "LASTBAK"}) ASSERT_TRUE(fs::is_regular_file(there / name)) << name;
  fs::remove(served / "RONDBAK");
  fs::remove(served / "LASTBAK");
  ASSERT_TRUE(fs::is_regular_file(there / "RONDBAK")) << "the mount no longer shows the backup";
  const std::string screen = net.served().parent_path().string() + "/screen";
  const pid_t laptop = testing::start_child([&] { return save_in(there, 604, 603, screen); });
  EXPECT_EQ(testing::wait_for(laptop), 0) << testing::slurp(screen);
  EXPECT_EQ(whose((served / "RONDDAT").string()), 604);
  EXPECT_EQ(whose((served / "RONDBAK").string()), 603);
  EXPECT_FALSE(fs::exists(served / "LASTBAK"));
}

}  // namespace
}  // namespace kelp
