// A save stopped, failed or killed at each step it takes through the file
// layer, while another session saves in the same folder, on a local disk and
// through a mount whose record locks stay on one machine.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "edlib/frame/saving.hpp"
#include "sysutl/diskio.hpp"
#include "sysutl/session.hpp"
#include "safefiles/access_lists.hpp"
#include "safefiles/server_lock.hpp"
#include "test_identity.hpp"
#include "test_session.hpp"
#include "test_tempdir.hpp"

namespace kelp {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing::FaultyFiles;

// The word of a disc-buoy record that says whose it is.
constexpr std::size_t kWhoseWord = 300;

using testing::record_of;
using testing::whose;

// What becomes of a session at the step chosen.
enum class Fate { kStopped, kFailed, kKilled };

// The name `leaf` with a temporary's random letters left out, so that the
// steps of two runs read alike.
std::string steady(const std::string& leaf) {
  const auto kelp = leaf.rfind(".kelp");
  return kelp != std::string::npos && leaf.size() == kelp + 11 ? leaf.substr(0, kelp + 5) + "*" : leaf;
}

// A session's file layer that counts every step of its file work through
// the seam, and at the step `at` (or the first named `at_step`) stops (another session runs meanwhile),
// fails with an input or output error, or ends the process as a kill
// does. As `another_machine` it stands for a machine whose record locks no
// other session sees (a mount that keeps them on one machine); with
// `stuck_leftover` a server lock a session left may not be removed (another
// user's, in a sticky folder). Every data file put in place is written,
// whose it is, to the log `moves`.
struct SteppedFiles : FaultyFiles {
  std::optional<std::size_t> at;
  std::string at_step;  // or the first step of this name
  Fate fate = Fate::kFailed;
  std::function<void()> meanwhile;
  bool another_machine = false;
  bool stuck_leftover = false;
  std::string moves;
  std::vector<std::string> steps;
  std::vector<std::string> moved;  // the files of the cascade this session put in place

  // Whether the step `what` fails.
  bool fails(std::string what) {
    const std::size_t n = steps.size();
    const bool named = !at_step.empty() && what == at_step;
    steps.push_back(std::move(what));
    if ((!at || n != *at) && !named) return false;
    at_step.clear();
    switch (fate) {
      case Fate::kStopped:
        meanwhile();
        return false;
      case Fate::kFailed:
        errno = EIO;
        return true;
      case Fate::kKilled:
        ::_exit(99);
    }
    return false;
  }
  static std::string of(const Place& p) { return steady(p.leaf); }

  FolderRef working_folder() override { return fails("working folder") ? nullptr : FaultyFiles::working_folder(); }
  std::unique_ptr<ReadFile> open_read_at(const Place& p) override {
    return fails("read " + of(p)) ? nullptr : FaultyFiles::open_read_at(p);
  }
  std::optional<Protection> protection_at(const Place& p) override {
    return fails("protection " + of(p)) ? std::nullopt : FaultyFiles::protection_at(p);
  }
  NewFile create_new(const Place& p, const Protection* like) override {
    if (fails("create " + of(p))) return {nullptr, nullptr, false, Refusal::kIoError};
    return FaultyFiles::create_new(p, like);
  }
  Fd create_exclusive(const Place& p, unsigned mode) override {
    return fails("create exclusively " + of(p)) ? Fd() : FaultyFiles::create_exclusive(p, mode);
  }
  Fd open_existing(const Place& p, int flags) override {
    return fails("open " + of(p)) ? Fd() : FaultyFiles::open_existing(p, flags);
  }
  bool remove_at(const Place& p) override { return !fails("remove " + of(p)) && FaultyFiles::remove_at(p); }
  bool rename_at(const Place& from, const Place& to) override {
    if (fails("rename " + of(from) + " to " + of(to))) return false;
    if (stuck_leftover && from.leaf == kServerLockName) return errno = EPERM, false;
    if (!FaultyFiles::rename_at(from, to)) return false;
    if (to.leaf == "RONDDAT") std::ofstream(moves, std::ios::app) << whose(to.path()).value_or(0) << '\n';
    if (to.leaf == "RONDDAT" || to.leaf == "RONDBAK" || to.leaf == "LASTBAK") moved.push_back(to.leaf);
    return true;
  }
  bool link_at(const Place& from, const Place& to) override {
    return !fails("link " + of(from) + " to " + of(to)) && FaultyFiles::link_at(from, to);
  }
  bool change_mode(const Fd& fd, unsigned mode) override {
    return !fails("change mode") && FaultyFiles::change_mode(fd, mode);
  }
  bool change_owner(const Fd& fd, unsigned uid, unsigned gid) override {
    return !fails("change owner") && FaultyFiles::change_owner(fd, uid, gid);
  }
  bool remove_acl(const Fd& fd) override { return !fails("remove list") && FaultyFiles::remove_acl(fd); }
  bool read_acl_on(const Fd& fd, std::optional<std::string>& acl) override {
    return !fails("read list") && FaultyFiles::read_acl_on(fd, acl);
  }
  bool give_access_list(const Fd& fd, const AccessList& list) override {
    return !fails("give list") && FaultyFiles::give_access_list(fd, list);
  }
  bool keep_holders(const Fd& fd, std::optional<unsigned> mode, const PreviousHolders& lost) override {
    return !fails("keep holders") && FaultyFiles::keep_holders(fd, mode, lost);
  }
  bool examine_at(const Place& p, struct stat& st) override {
    return !fails("examine " + of(p)) && FaultyFiles::examine_at(p, st);
  }
  std::string mount_info() override { return fails("mounts") ? std::string() : FaultyFiles::mount_info(); }
  int record_lock(const Fd& fd, bool exclusive) override {
    if (fails("record lock")) return -1;
    return another_machine ? 0 : FaultyFiles::record_lock(fd, exclusive);
  }
};

// How a session's save ended: what finish returned, what the screen
// showed, and the last line it showed when its input ended after a save
// that was not made; and of its first save, where it saved again: what
// finish returned, the screen, and the files it had put in place.
struct Ended {
  int finished = -1;
  std::string shown;
  std::string last_line;
  std::vector<std::string> moved;
  int first = -1;
  std::string first_shown;
  std::vector<std::string> first_moved;
};

// A session that loaded RONDDAT holding `loaded` and saves the record
// `record` through `layer` (item 1), answering RETURN at every question;
// where that save is not made and `between` is given, `between` runs (what
// another session does meanwhile) and the session saves again, item 1 once
// more; its input ends when the End of Session page comes back.
Ended save_as(int record, int loaded, const std::shared_ptr<SteppedFiles>& layer, std::chrono::milliseconds wait,
              const std::function<void()>& between = {}) {
  testing::ScriptedSession t("\n\n\n\n\n\n\n\n\n\n");
  t.s.set_files(layer);
  LoadTimeCopy copy;
  const std::vector<std::int32_t> was = record_of(loaded);
  t.s.tpcm.clear();
  std::ranges::copy(was, t.s.tpcm.words().begin());
  std::ranges::copy(was, copy.record.begin());
  copy.data_status = 0;
  copy.data_on_disk = stamp_of(encode_record(was));
  t.s.tpcm.i(kWhoseWord) = record;
  t.s.tpcm.i(699) = -2;
  FinishArgs args;
  args.lock_wait = wait;
  Ended ended;
  ended.finished = finish(t.s, testing::ronvaske_identity(), copy, args);
  if (ended.finished != 0 && between) {
    ended.first = std::exchange(ended.finished, -1);
    ended.first_shown = t.shown();
    ended.first_moved = layer->moved;
    between();
    t.s.tpcm.i(699) = -2;
    ended.finished = finish(t.s, testing::ronvaske_identity(), copy, args);
  }
  if (ended.finished != 0) {
    try {
      t.s.end_of_input();
    } catch (const EndOfInput&) {
    }
    const std::string shown = t.shown();
    const auto last = shown.rfind('\n', shown.size() - 2);
    ended.last_line = shown.substr(last + 1, shown.size() - last - 2);
  }
  ended.shown = t.shown();
  ended.moved = layer->moved;
  return ended;
}

// The records in the log `path`, in the order they were put in place.
std::vector<int> moves_in(const std::string& path) {
  std::vector<int> moves;
  std::ifstream in(path);
  for (int m = 0; in >> m;) moves.push_back(m);
  return moves;
}

class SaveSteps : public testing::InTempDir {};

TEST_F(SaveSteps, ASaveStoppedFailedOrKilledAtAnyStepCostsNoRecordAndNoGeneration) {
  // RONDDAT holds record 603, RONDBAK 602 and LASTBAK 601; sessions A and B
  // both loaded 603 and save 604 and 605. At every step A's save takes
  // through the file layer, A stops there while B saves (A's server lock
  // aged past its age, as a laptop suspended that long), then goes on; or
  // fails there, or is killed there, and B saves after. On a local disk;
  // with a directory, or a leftover neither may remove, at the server
  // lock's name, which only the record lock then keeps apart; and through a
  // mount whose record locks stay on one machine, A and B on two machines.
  // A that failed saves again, in its own session, once B has saved. After
  // each row: every record a session was told is saved is on disk, and
  // none it was told is not; the generations on disk are the newest of all
  // the records, the older ones each dropped by a save that put its data
  // file in place or by one that moved the backups and left the next save
  // to put it (then RONDBAK holds what RONDDAT holds); and each session's
  // messages and last line say what it did: saved, moved files (never
  // "nothing saved" then), or nothing saved.
  struct Road {
    const char* name;
    bool mount;
    bool held_directory = false;
    bool stuck_leftover = false;
  };
  const Road roads[] = {{"a local disk", false},
                        {"a local disk, a directory at the server lock's name", false, true},
                        {"a local disk, a leftover at the server lock's name that may not be removed", false, false,
                         true},
                        {"a mount", true}};
  const testing::TempDir logs("kelp-steps");
  const std::string moves = logs.file("moves");
  const auto plant = [&](const Road& road) {
    for (const auto& name : testing::entries_of(dir_)) fs::remove_all(name);
    fs::remove(std::string(kLockFileName));
    fs::remove(moves);
    testing::write_file("RONDDAT", encode_record(record_of(603)));
    testing::write_file("RONDBAK", encode_record(record_of(602)));
    testing::write_file("LASTBAK", encode_record(record_of(601)));
    if (road.held_directory) fs::create_directory(std::string(kServerLockName));
    if (road.stuck_leftover) {
      const std::string held(kServerLockName);
      testing::write_file(held, "desk 4242 9f3c\n");
      const auto long_ago = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - 1h);
      const timespec times[2] = {{0, UTIME_OMIT}, {long_ago, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, held.c_str(), times, 0), 0);
    }
  };
  const auto layer_for = [&](const Road& road, bool b) {
    auto layer = std::make_shared<SteppedFiles>();
    if (road.mount) layer->mounts = testing::mount_line(".");
    layer->another_machine = road.mount && b;
    layer->stuck_leftover = road.stuck_leftover;
    layer->moves = moves;
    return layer;
  };
  for (const Road& road : roads) {
    // The steps of A's save alone.
    plant(road);
    const auto alone = layer_for(road, false);
    ASSERT_EQ(save_as(604, 603, alone, 2s).finished, 0);
    const std::vector<std::string> steps = alone->steps;
    for (const Fate fate : {Fate::kStopped, Fate::kFailed, Fate::kKilled}) {
      for (std::size_t n = 0; n < steps.size(); ++n) {
        const char* how = fate == Fate::kStopped ? "stopped" : fate == Fate::kFailed ? "failed" : "killed";
        SCOPED_TRACE(std::string(road.name) + ": A " + how + " at step " + std::to_string(n) + ", " + steps[n]);
        plant(road);
        std::optional<Ended> a;
        std::optional<Ended> b;
        const auto b_saves = [&] {
          // B waits for a lock A holds only a moment: A goes on after it.
          b = save_as(605, 603, layer_for(road, true), 50ms);
        };
        auto layer = layer_for(road, false);
        layer->at = n;
        layer->fate = fate;
        layer->meanwhile = [&] {
          // Stood still past the server lock's age.
          const std::string held(kServerLockName);
          if (road.mount && fs::is_regular_file(fs::symlink_status(held))) {
            const auto long_ago = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - 60s);
            const timespec times[2] = {{0, UTIME_OMIT}, {long_ago, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, held.c_str(), times, 0), 0);
          }
          b_saves();
        };
        if (fate == Fate::kKilled) {
          const pid_t child = ::fork();
          if (child == 0) {
            save_as(604, 603, layer, 2s);
            ::_exit(0);
          }
          int status = 0;
          ASSERT_EQ(::waitpid(child, &status, 0), child);
          ASSERT_TRUE(WIFEXITED(status));
        } else {
          // A failed save is saved again once B has saved; A's first save
          // put no data file in place that it was not told of.
          std::vector<int> put_first;
          a = save_as(604, 603, layer, 2s, fate == Fate::kStopped ? std::function<void()>() : [&] {
            put_first = moves_in(moves);
            b_saves();
          });
          EXPECT_TRUE(a->first == -1 || std::ranges::find(put_first, 604) == put_first.end()) << a->first_shown;
          EXPECT_TRUE(a->first == -1 ||
                      (a->first_shown.find("this save moved the backups") != std::string::npos) ==
                          !a->first_moved.empty())
              << a->first_shown;
        }
        if (!b) b_saves();
        ASSERT_TRUE(b);

        const std::vector<int> put = moves_in(moves);
        const auto landed = [&](int record) { return std::ranges::find(put, record) != put.end(); };
        const std::optional<int> on_disk[] = {whose("LASTBAK"), whose("RONDBAK"), whose("RONDDAT")};
        const std::string told = "A:\n" + (a ? a->shown : std::string("(killed)")) + "\nB:\n" + b->shown;
        // Told saved is on disk, and the other way round.
        for (const auto& [record, ended] : {std::pair{604, a}, std::pair{605, b}}) {
          if (!ended) continue;
          const bool saved = ended->finished == 0;
          EXPECT_EQ(saved, landed(record)) << record << " put in place, and told so\n" << told;
          if (saved) {
            EXPECT_TRUE(std::ranges::find(on_disk, std::optional<int>(record)) != std::end(on_disk))
                << record << " told saved is lost\n" << told;
          }
        }
        // The generations: the newest records of all, each once but where
        // a save left RONDBAK holding what RONDDAT holds.
        std::vector<int> history = {601, 602, 603};
        history.insert(history.end(), put.begin(), put.end());
        std::vector<int> kept;
        for (const auto& g : on_disk) {
          if (g && (kept.empty() || kept.back() != *g)) kept.push_back(*g);
        }
        ASSERT_FALSE(kept.empty()) << told;
        EXPECT_TRUE(std::equal(kept.rbegin(), kept.rend(), history.rbegin())) << told;
        const bool half_done = on_disk[1] && on_disk[1] == on_disk[2];
        EXPECT_LE(history.size() - kept.size(), put.size() + (half_done ? 1 : 0))
            << "a generation lost: " << testing::slurp(moves) << told;
        // What each session's last line says.
        for (const auto& ended : {a, b}) {
          if (!ended || ended->finished == 0) continue;
          const bool moved = !ended->moved.empty();
          EXPECT_EQ(ended->last_line.find("nothing saved") == std::string::npos, moved) << ended->last_line << told;
          EXPECT_EQ(ended->shown.find("this save moved the backups") != std::string::npos, moved) << told;
          // An overtaken save says what it moved, not what files hold now.
          const bool overtaken = ended->shown.find("took over its lock") != std::string::npos;
          EXPECT_FALSE(overtaken && ended->shown.find("now holds") != std::string::npos) << told;
        }
      }
    }
  }
}

TEST_F(SaveSteps, WhereTheServerLockCannotBeHadTheRecordLockKeepsTwoSavesOnOneDiskApart) {
  // A directory, or a leftover neither session may remove, at the server
  // lock's name: session A stands 1.5 s before its last rename while
  // session B, another process, saves in the same folder. B waits for A's
  // record lock, then asks about A's save (RETURN) and saves after it: both
  // records are kept, and every generation.
  for (const bool directory : {true, false}) {
    SCOPED_TRACE(directory ? "a directory" : "a leftover that may not be removed");
    for (const auto& name : testing::entries_of(dir_)) fs::remove_all(name);
    testing::write_file("RONDDAT", encode_record(record_of(603)));
    testing::write_file("RONDBAK", encode_record(record_of(602)));
    const std::string held(kServerLockName);
    if (directory) {
      fs::create_directory(held);
    } else {
      testing::write_file(held, "desk 4242 9f3c\n");
      const auto long_ago = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - 1h);
      const timespec times[2] = {{0, UTIME_OMIT}, {long_ago, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, held.c_str(), times, 0), 0);
    }
    const auto layer_of = [&] {
      auto layer = std::make_shared<SteppedFiles>();
      layer->stuck_leftover = !directory;
      layer->moves = (dir_.parent_path() / (dir_.filename().string() + ".moves")).string();
      return layer;
    };
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t b = ::fork();
    if (b == 0) {
      ::close(go[1]);
      char byte = 0;
      if (::read(go[0], &byte, 1) != 1) ::_exit(3);
      const Ended ended = save_as(605, 603, layer_of(), 30s);
      ::_exit(ended.finished == 0 ? 0 : 4);
    }
    ::close(go[0]);
    auto a = layer_of();
    a->at_step = "rename RONDDAT.kelp* to RONDDAT";
    a->fate = Fate::kStopped;
    a->meanwhile = [&] {
      EXPECT_EQ(::write(go[1], "g", 1), 1);
      std::this_thread::sleep_for(1500ms);
    };
    EXPECT_EQ(save_as(604, 603, a, 30s).finished, 0);
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(b, &status, 0), b);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(whose("RONDDAT"), 605);
    EXPECT_EQ(whose("RONDBAK"), 604);
    EXPECT_EQ(whose("LASTBAK"), 603);
  }
}

}  // namespace
}  // namespace kelp
