#include <gtest/gtest.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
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

// Restores the process's umask however a test ends.
struct UmaskGuard {
  explicit UmaskGuard(mode_t mask) : old(::umask(mask)) {}
  ~UmaskGuard() { ::umask(old); }
  mode_t old;
};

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

TEST_F(SavesThroughSmbnetfs, AShareSetForATeamKeepsEveryMembersRights) {
  // Two members save in turn, three rounds: one on the server's own disk
  // (uid 65533), one through smbnetfs, as whom the server works in the
  // share (samba's `force user`). A save through the mount can keep neither
  // a file's bits nor its list: the server makes each new file by the
  // share's settings. In a set-group-id folder of the team's group, a share
  // that gives new files the group's write (`force create mode`, or
  // `inherit permissions`) keeps every member's rights, and so does one
  // that gives them the folder's default list (`inherit acls`, its create
  // mask leaving the list's mask whole) where that list names every member.
  // A plain share leaves its files to the team to read only: the member on
  // the server's disk is refused, naming the owner it knows, and the member
  // through the mount, refused a file of the other's, is told that the
  // server refuses it (the mount shows every file as root's).
  const passwd* daemon = ::getpwnam("daemon");
  if (daemon == nullptr) GTEST_SKIP() << "the machine has no user daemon for the server to work in the share as";
  using User = std::pair<uid_t, gid_t>;
  // daemon's group is the team's.
  const User through{daemon->pw_uid, daemon->pw_gid};
  const User member{65533, daemon->pw_gid};
  const std::string named = "u::rwx,u:65533:rwx,u:" + std::to_string(through.first) + ":rwx,g::---,m::rwx,o::---";
  const std::string as_daemon = "  force user = daemon\n";
  const struct {
    const char* what;
    std::string settings;
    User owner;  // the folder's owner and group
    mode_t folder;
    std::string list;  // the folder's list, its default list too; "" none
    mode_t umask = 002;  // the member on the server's disk keeps it
    const char* refused = nullptr;  // the second member's refusal
  } cases[] = {
      {"a plain share", as_daemon, {0, through.second}, 02770, "", 002,
       "     File name: RONDDAT\n     Reason: another user's file (daemon's) that you may not write\n"},
      {"a plain share, the other member's files its own to write", as_daemon, {0, through.second}, 02770, "", 022,
       "     File name: RONDDAT\n     Reason: its server does not let you write it\n"},
      {"the group's write forced", as_daemon + "  create mask = 0770\n  force create mode = 0660\n",
       {0, through.second}, 02770, ""},
      {"permissions inherited", as_daemon + "  inherit permissions = yes\n", {0, through.second}, 02770, ""},
      {"lists inherited", as_daemon + "  inherit acls = yes\n  create mask = 0770\n", {0, 0}, 0770, named, 022},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::SmbnetfsShare share(1, c.settings);
    if (!share.why_not().empty()) GTEST_SKIP() << share.why_not();
    const fs::path served = share.served() / "team";
    fs::create_directory(served);
    ASSERT_EQ(::chown(served.c_str(), c.owner.first, c.owner.second), 0);
    fs::permissions(served, fs::perms(c.folder));
    if (!c.list.empty()) {
      ASSERT_TRUE(testing::set_list(served.string(), c.list.c_str()));
      ASSERT_TRUE(testing::set_list(served.string(), c.list.c_str(), true));
    }
    const UmaskGuard umask(c.umask);
    const std::vector<User> team = {through, member};
    // The member on the server's disk saves first, where the other member
    // is to be refused its file.
    const bool other_first = c.refused != nullptr && std::string(c.refused).find("server") != std::string::npos;
    for (int save = 0; save < 6; ++save) {
      const bool through = (save % 2 == 0) != other_first;
      SCOPED_TRACE("save " + std::to_string(save) + (through ? " through the mount" : " on the server's disk"));
      testing::ScriptedSession t("\n\n\n");
      const std::vector<std::int32_t> record(1987, save);
      std::optional<DiskStamp> on_disk;
      std::vector<SaveFile> files{{"RONDDAT", "RONDBAK", "LASTBAK", record, on_disk}};
      const bool refused = c.refused != nullptr && save == 1;
      SaveOutcome outcome = SaveOutcome::kSaved;
      if (through) {
        fs::current_path(share.mount() / "team");
        outcome = save_files(t.s, files, SaveSetup{"ronvaske", kScreen, kScreen, 30s});
      } else {
        fs::current_path(served);
        const testing::AsUser as(member.first, member.second);
        outcome = save_files(t.s, files, SaveSetup{"ronvaske", kScreen, kScreen, 30s});
      }
      fs::current_path(dir_);
      if (refused) {
        EXPECT_NE(outcome, SaveOutcome::kSaved);
        EXPECT_NE(t.shown().find(c.refused), std::string::npos) << t.shown();
        break;
      }
      EXPECT_EQ(outcome, SaveOutcome::kSaved) << t.shown();
      // On the server's disk both members may read and write every
      // generation, and by the team's group no list names a member.
      for (const char* name : {"RONDDAT", "RONDBAK", "LASTBAK"}) {
        const fs::path file = served / name;
        if (!fs::exists(file)) continue;
        EXPECT_TRUE(!c.list.empty() || testing::list_of(file).find(",u:") == std::string::npos)
            << name << ": " << testing::list_of(file);
        for (const auto& [uid, gid] : team) {
          const testing::AsUser as(uid, gid);
          EXPECT_EQ(::access(file.c_str(), R_OK | W_OK), 0) << name << " shut to " << uid << ": " << testing::list_of(file);
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelp
