// A team drawn at random saves in a folder drawn at random, through the
// file layer as a save does (the backups copied, the data file written,
// renamed into place together), and the kernel's own answer to each
// member's opens says what every save gave whom.
#include <gtest/gtest.h>
#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "safefiles/file_replace.hpp"
#include "test_tempdir.hpp"

namespace kelp {
namespace {

namespace fs = std::filesystem;

// Numeric ids of no account on the machine: who is in which group is told
// to the file layer alone, and the kernel judges the ids it is given.
constexpr unsigned kFirstUid = 64010;
constexpr unsigned kFirstTeamGid = 64020;  // groups a team shares
constexpr unsigned kFirstOwnGid = 64040;   // a user's group of its own

constexpr unsigned kRead = 4;
constexpr unsigned kWrite = 2;

// The generations a save writes, newest first.
const char* const kNames[] = {"RONDDAT", "RONDBAK", "LASTBAK"};

struct User {
  unsigned uid = 0;
  std::vector<unsigned> groups;  // its own (primary) first
  bool in(unsigned gid) const { return std::ranges::find(groups, gid) != groups.end(); }
};

// "rw-" for the rights 6, as a list's text writes them.
std::string letters(unsigned rights) {
  return std::string(1, (rights & 4u) != 0 ? 'r' : '-') + ((rights & 2u) != 0 ? 'w' : '-') +
         ((rights & 1u) != 0 ? 'x' : '-');
}

struct Owned {
  unsigned uid = 0;
  unsigned gid = 0;
  unsigned mode = 0;  // with the set-group-id bit for a folder
  std::string list;   // the access list's text, "" none
  std::string text() const {
    std::ostringstream out;
    out << uid << ':' << gid << ' ' << std::oct << mode << (list.empty() ? "" : " " + list);
    return out.str();
  }
};

struct Draw {
  std::vector<User> team;
  Owned folder;
  bool default_list = false;  // the folder's list is its default list too
  std::map<std::string, Owned> files;  // RONDDAT, and RONDBAK, LASTBAK where drawn
  bool no_lists = false;               // no list can be given to a new file
  // Saved through a mount that shows no lists (sshfs): the file system
  // behind it, as its server, keeps them, and each file has the folder's
  // default list as the server gave it, where the folder has one.
  bool through_mount = false;
  std::map<unsigned, unsigned> folder_users;   // the folder's named entries
  std::map<unsigned, unsigned> folder_groups;
  // Written through a stream: g++ 12 at -O3 warns falsely of a string
  // built by operator+ from a literal.
  std::string text() const {
    std::ostringstream out;
    out << "users";
    for (const User& u : team) {
      out << ' ' << u.uid << '(';
      for (std::size_t k = 0; k < u.groups.size(); ++k) out << (k ? "," : "") << u.groups[k];
      out << ')';
    }
    out << "; folder " << folder.text() << (default_list ? " (its default too)" : "");
    for (const auto& [name, file] : files) out << "; " << name << ' ' << file.text();
    out << (no_lists ? "; no list can be given" : "") << (through_mount ? "; through a mount that shows no lists" : "");
    return out.str();
  }
};

class Dice {
 public:
  explicit Dice(std::uint32_t seed) : rng_(seed) {}
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_); }
  template <class T>
  const T& of(const std::vector<T>& v) {
    return v[below(static_cast<unsigned>(v.size()))];
  }
  std::mt19937& rng() { return rng_; }

 private:
  std::mt19937 rng_;
};

// An access list's text: the owner's, the group's and others' rights from
// `mode`, named users and groups, and a mask.
std::string list_text(unsigned mode, const std::map<unsigned, unsigned>& users,
                      const std::map<unsigned, unsigned>& groups, unsigned mask) {
  std::string s = "u::" + letters((mode >> 6) & 7u);
  for (const auto& [id, rights] : users) s += ",u:" + std::to_string(id) + ":" + letters(rights);
  s += ",g::" + letters((mode >> 3) & 7u);
  for (const auto& [id, rights] : groups) s += ",g:" + std::to_string(id) + ":" + letters(rights);
  return s + ",m::" + letters(mask) + ",o::" + letters(mode & 7u);
}

Draw draw(std::uint32_t seed) {
  Dice d(seed);
  Draw w;
  const unsigned shared = 2 + d.below(3);
  std::vector<unsigned> team_groups;
  for (unsigned k = 0; k < shared; ++k) team_groups.push_back(kFirstTeamGid + k);
  const unsigned people = 2 + d.below(4);
  for (unsigned k = 0; k < people; ++k) {
    User u{kFirstUid + k, {}};
    // A group of its own, or one it shares as its primary group (as
    // `users` is everyone's on many servers).
    u.groups.push_back(d.chance(0.6) ? kFirstOwnGid + k : d.of(team_groups));
    for (const unsigned g : team_groups) {
      if (!u.in(g) && d.chance(0.45)) u.groups.push_back(g);
    }
    w.team.push_back(u);
  }
  std::vector<unsigned> uids;
  for (const User& u : w.team) uids.push_back(u.uid);
  std::vector<unsigned> gids = team_groups;
  for (const User& u : w.team) gids.push_back(u.groups[0]);

  // The folder: a team's (set-group-id or not), or one its owner shares by
  // a list, or both; some members may no longer write there.
  const User& keeper = d.of(w.team);
  w.folder.uid = d.chance(0.1) ? 0u : keeper.uid;
  w.folder.gid = d.chance(0.7) ? d.of(team_groups) : keeper.groups[0];
  const std::vector<unsigned> dir_group = {07, 07, 05, 0};
  const std::vector<unsigned> dir_others = {05, 0, 0, 07};
  w.folder.mode = 0700 | (d.of(dir_group) << 3) | d.of(dir_others) | (d.chance(0.5) ? S_ISGID : 0u);
  if (d.chance(0.45)) {
    const std::vector<unsigned> dir_rights = {07, 07, 05, 0};
    std::map<unsigned, unsigned> users;
    std::map<unsigned, unsigned> groups;
    for (const unsigned uid : uids) {
      if (uid != w.folder.uid && d.chance(0.4)) users[uid] = d.of(dir_rights);
    }
    for (const unsigned gid : team_groups) {
      if (gid != w.folder.gid && d.chance(0.3)) groups[gid] = d.of(dir_rights);
    }
    if (!users.empty() || !groups.empty()) {
      w.folder.list = list_text(w.folder.mode, users, groups, d.chance(0.8) ? 07u : 05u);
      w.default_list = d.chance(0.4);
      w.folder_users = users;
      w.folder_groups = groups;
    }
  }

  // The files: one protection for every generation, as saves in turn
  // leave them, or each its own; a list beside the bits for some.
  const auto file = [&] {
    Owned f;
    const User& maker = d.of(w.team);
    f.uid = d.chance(0.08) ? 0u : maker.uid;
    f.gid = d.chance(0.6) ? d.of(team_groups) : d.chance(0.5) ? maker.groups[0] : d.of(gids);
    const std::vector<unsigned> owner = {06, 06, 06, 04, 07};  // an SMB server's files carry the owner's x
    const std::vector<unsigned> group = {06, 06, 04, 0, 02, 07};
    const std::vector<unsigned> others = {04, 0, 0, 06};
    f.mode = (d.of(owner) << 6) | (d.of(group) << 3) | d.of(others);
    if (!w.no_lists && d.chance(0.5)) {
      const std::vector<unsigned> rights = {06, 06, 04, 0, 02, 07};
      std::map<unsigned, unsigned> users;
      std::map<unsigned, unsigned> groups;
      for (const unsigned uid : uids) {
        if (d.chance(0.3)) users[uid] = d.of(rights);
      }
      for (const unsigned gid : gids) {
        if (d.chance(0.25)) groups[gid] = d.of(rights);
      }
      const std::vector<unsigned> masks = {06, 06, 06, 04, 0, 07};
      if (!users.empty() || !groups.empty()) f.list = list_text(f.mode, users, groups, d.of(masks));
    }
    return f;
  };
  w.no_lists = d.chance(0.15);
  const bool alike = d.chance(0.6);
  const unsigned generations = 1 + d.below(3);
  const Owned first = file();
  for (unsigned k = 0; k < generations; ++k) w.files[kNames[k]] = alike || k == 0 ? first : file();
  // Drawn last, so that every earlier seed draws what it drew before.
  w.through_mount = d.chance(0.25);
  if (w.through_mount) {
    w.no_lists = false;
    // Each file has the folder's default list as the server gave it to a
    // file made with its bits, their group bits its mask.
    for (auto& [name, f] : w.files) {
      const unsigned base = (f.mode & 0707u) | (w.folder.mode & 070u);
      f.list = w.default_list ? list_text(base, w.folder_users, w.folder_groups, (f.mode >> 3) & 7u) : "";
    }
  }
  return w;
}

// What a file gives: its owner, group and others' bits, and the list as the
// kernel reads it (whose named users and groups count).
struct FileState {
  unsigned uid = 0;
  unsigned gid = 0;
  unsigned others = 0;
  std::set<unsigned> users;   // named, where the kernel reads the list
  std::set<unsigned> groups;  // the same
  std::size_t entries = 0;    // the list's entries (3: none beyond the bits)
  // Whether the kernel judged `u` as others (no entry of its own, of no
  // group the file names).
  bool as_others(const User& u) const {
    if (u.uid == uid || users.contains(u.uid) || u.in(gid)) return false;
    return std::ranges::none_of(groups, [&](unsigned g) { return u.in(g); });
  }
};

// What each user may do with each file, as the kernel answers its opens,
// and whether the folder lets it write there.
struct State {
  std::map<std::string, FileState> files;
  std::map<unsigned, std::map<std::string, unsigned>> can;  // uid -> file -> read 4, write 2
  std::map<unsigned, bool> folder_writes;
};

FileState file_state(const std::string& path) {
  FileState f;
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  f.uid = st.st_uid;
  f.gid = st.st_gid;
  f.others = st.st_mode & 06u;
  acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
  if (acl == nullptr) return f;
  bool read = (st.st_mode & 070u) != 0;  // a mask of nothing: the kernel reads the bits
  acl_entry_t entry = nullptr;
  for (int at = ACL_FIRST_ENTRY; acl_get_entry(acl, at, &entry) == 1; at = ACL_NEXT_ENTRY) {
    ++f.entries;
    acl_tag_t tag = ACL_UNDEFINED_TAG;
    acl_get_tag_type(entry, &tag);
    if ((tag != ACL_USER && tag != ACL_GROUP) || !read) continue;
    void* q = acl_get_qualifier(entry);
    (tag == ACL_USER ? f.users : f.groups).insert(*static_cast<unsigned*>(q));
    acl_free(q);
  }
  acl_free(acl);
  return f;
}

// What `u` may open the file at `path` for, as the kernel answers.
unsigned opens(const User& u, const fs::path& path) {
  const testing::AsUser as(u.uid, u.groups[0], {u.groups.begin(), u.groups.end()});
  unsigned rights = 0;
  for (const auto& [flag, right] : {std::pair{O_RDONLY, kRead}, std::pair{O_WRONLY, kWrite}}) {
    const int fd = ::open(path.c_str(), flag | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) rights |= right, ::close(fd);
  }
  return rights;
}

State state_of(const Draw& w, const fs::path& folder) {
  State s;
  for (const char* name : kNames) {
    if (fs::exists(folder / name)) s.files[name] = file_state(folder / name);
  }
  for (const User& u : w.team) {
    {
      const testing::AsUser as(u.uid, u.groups[0], {u.groups.begin(), u.groups.end()});
      s.folder_writes[u.uid] = ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    }
    for (const auto& [name, file] : s.files) s.can[u.uid][name] = opens(u, folder / name);
  }
  return s;
}

void make(const fs::path& path, const Owned& o, bool folder, bool default_list = false) {
  if (folder) {
    fs::create_directory(path);
  } else {
    testing::write_file(path.string(), path.filename().string());
  }
  ASSERT_EQ(::chown(path.c_str(), o.uid, o.gid), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), o.mode), 0) << path;
  if (!o.list.empty()) {
    ASSERT_TRUE(testing::set_list(path.string(), o.list.c_str())) << o.list;
  }
  if (default_list) {
    ASSERT_TRUE(testing::set_list(path.string(), o.list.c_str(), true)) << o.list;
  }
}

// A save by `u` of the folder's data file, as the save plan stages it:
// the oldest generation first, each backup a copy of the file it follows,
// the data file last, all renamed into place together.
bool save_as(FileSystem& files, const User& u, const fs::path& folder, int serial) {
  const testing::AsUser as(u.uid, u.groups[0], {u.groups.begin(), u.groups.end()});
  const auto at = [&](const char* name) { return files.resolve((folder / name).string()); };
  FileReplacement cascade(files);
  const Resolution backup_name = at("RONDBAK");
  const bool backup = backup_name && files.kind_at(backup_name.at()) == FileSystem::Kind::kRegular;
  return (!backup || cascade.stage_copy(at("LASTBAK"), at("RONDBAK"))) &&
         cascade.stage_copy(at("RONDBAK"), at("RONDDAT")) && cascade.stage(at("RONDDAT"), std::to_string(serial)) &&
         cascade.commit();
}

// What the save by `saver` from `before` to `after` gave each user, as the
// kernel answers: the saver keeps every right it had; no user gains one;
// every user keeps every right it had and gets no less than others unless
// the file gave it less before. A user the folder does not let write may
// lose any: where it was the file's owner it gets no entry of its own (nor
// a group the folder lets none of its members write), and has what the
// rest of the list gives it, more or less than it had. The one exception
// more: where the file's group could not be kept, a member of the saver's
// group, which gets no more than each of its members had, may lose what it
// had as others. Where no list can be given, the bits cannot keep the
// rest: the saver keeps every right, and no one gains, save the previous
// owner (it is judged as its group or others now). Through a mount that
// shows no lists, the server's list stays the folder's default, within the
// same mask: the saver keeps every right it had and gains none, and every
// other user has just what it had, save the previous owner and, where the
// file's group could not be kept, the members of either group.
void check_save(const Draw& w, const State& before, const State& after, const User& saver) {
  std::vector<std::pair<std::string, std::string>> copies = {{"RONDDAT", "RONDDAT"}, {"RONDBAK", "RONDDAT"}};
  if (before.files.contains("RONDBAK")) copies.emplace_back("LASTBAK", "RONDBAK");
  for (const auto& [name, from] : copies) {
    const FileState& model = before.files.at(from);
    const FileState& now = after.files.at(name);
    // A group of the team none of whose members may write in the folder gets no entry of its own.
    const auto member = [&](const User& m, bool writes) {
      return m.in(model.gid) && (!writes || before.folder_writes.at(m.uid));
    };
    const bool named = now.gid != model.gid && now.groups.contains(model.gid) && !model.groups.contains(model.gid);
    EXPECT_TRUE(!named || std::ranges::none_of(w.team, [&](const User& m) { return member(m, false); }) ||
                std::ranges::any_of(w.team, [&](const User& m) { return member(m, true); })) << name;
    for (const User& u : w.team) {
      SCOPED_TRACE(name + " (was " + from + ") for " + std::to_string(u.uid));
      const unsigned had = before.can.at(u.uid).at(from);
      const unsigned has = after.can.at(u.uid).at(name);
      if (u.uid == saver.uid) {
        EXPECT_EQ(had & ~has, 0u) << "the saver lost " << letters(had & ~has);
      }
      const bool left = !before.folder_writes.at(u.uid);
      const bool previous_owner = now.uid != model.uid && u.uid == model.uid;
      if (w.through_mount) {
        const bool regrouped = now.gid != model.gid && (u.in(now.gid) || u.in(model.gid));
        EXPECT_TRUE(u.uid == saver.uid ? (has & ~had) == 0 : previous_owner || regrouped || has == had) << has;
        continue;
      }
      EXPECT_FALSE(left && previous_owner && now.users.contains(u.uid)) << "one taken off the team is named";
      if (!(w.no_lists && previous_owner) && !(left && (previous_owner || u.in(model.gid)))) {
        EXPECT_EQ(has & ~had, 0u) << "gained " << letters(has & ~had);
      }
      if (w.no_lists || left) continue;
      const bool saver_group = now.gid != model.gid && u.in(now.gid) && model.as_others(u);
      const unsigned may_lose = saver_group ? model.others : 0u;
      EXPECT_EQ(had & ~has & ~may_lose, 0u) << "lost " << letters(had & ~has);
      if ((model.others & ~had) == 0 && !saver_group) {
        EXPECT_EQ(now.others & ~has, 0u) << "less than others: " << letters(now.others & ~has);
      }
    }
  }
}

// No entry the team does not need: each named user of the list of a file
// a save made with another owner or group than its model's may do with it
// otherwise than it could without that entry (the mask as it is), as the
// kernel answers on two copies in `scratch`.
void check_needed(const Draw& w, const State& before, const State& after, const fs::path& folder,
                  const fs::path& scratch) {
  std::vector<std::pair<std::string, std::string>> copies = {{"RONDDAT", "RONDDAT"}, {"RONDBAK", "RONDDAT"}};
  if (before.files.contains("RONDBAK")) copies.emplace_back("LASTBAK", "RONDBAK");
  for (const auto& [name, from] : copies) {
    const FileState& model = before.files.at(from);
    const FileState& now = after.files.at(name);
    if (now.uid == model.uid && now.gid == model.gid) continue;
    for (const User& u : w.team) {
      if (!now.users.contains(u.uid)) continue;
      acl_t with = acl_get_file((folder / name).c_str(), ACL_TYPE_ACCESS);
      acl_t without = acl_dup(with);
      acl_entry_t entry = nullptr;
      for (int at = ACL_FIRST_ENTRY; acl_get_entry(without, at, &entry) == 1; at = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_get_tag_type(entry, &tag);
        void* q = tag == ACL_USER ? acl_get_qualifier(entry) : nullptr;
        const bool its = q != nullptr && *static_cast<unsigned*>(q) == u.uid;
        if (q != nullptr) acl_free(q);
        if (its) {
          acl_delete_entry(without, entry);
          break;
        }
      }
      unsigned rights[2] = {0, 0};
      for (const int k : {0, 1}) {
        const fs::path copy = scratch / (k == 0 ? "with" : "without");
        testing::write_file(copy.string(), "copy");
        EXPECT_EQ(::chown(copy.c_str(), now.uid, now.gid), 0);
        EXPECT_EQ(acl_set_file(copy.c_str(), ACL_TYPE_ACCESS, k == 0 ? with : without), 0) << copy;
        rights[k] = opens(u, copy);
        fs::remove(copy);
      }
      acl_free(with);
      acl_free(without);
      EXPECT_NE(rights[0], rights[1]) << name << " names " << u.uid << ", who needs no entry";
    }
  }
}

// A folder every drawn user may search, removed with all it holds: in
// memory where the system has a shared one (/dev/shm, where a file's
// flush to the disk costs nothing), else in the temporary directory.
struct TopFolder {
  TopFolder() {
    std::string templ = "/dev/shm/kelp-team-XXXXXX";
    path = fs::is_directory("/dev/shm") && ::mkdtemp(templ.data()) != nullptr ? fs::path(templ)
                                                                                : testing::make_temp_dir("kelp-team");
    fs::permissions(path, fs::perms(0711));
  }
  ~TopFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  TopFolder(const TopFolder&) = delete;
  TopFolder& operator=(const TopFolder&) = delete;
  fs::path path;
};

// Seeds whose draws once found a fault, kept as rows: the saver kept as
// owner what the previous owner had, with a list (1) and without (77); a
// previous owner that its group gives what it had named all the same (13);
// a group's write judged as the group's, not by each of its members (441).
const std::uint32_t kFoundSeeds[] = {1u, 77u, 13u, 441u};

TEST(TeamRights, AsRootEverySaveGivesEachMemberWhatTheKernelGaveIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: the saves and opens run as each drawn user in turn";
  // A few hundred draws: the seeds kept as rows, then the draws of a base
  // seed (KELP_TEAM_SEED, KELP_TEAM_DRAWS: another base and number of draws
  // to look further). A failing draw names its seed.
  const char* base_env = std::getenv("KELP_TEAM_SEED");
  const char* draws_env = std::getenv("KELP_TEAM_DRAWS");
  const std::uint32_t base = base_env != nullptr ? static_cast<std::uint32_t>(std::strtoul(base_env, nullptr, 10)) : 1u;
  const int draws = draws_env != nullptr ? std::atoi(draws_env) : 300;
  std::vector<std::uint32_t> seeds(std::begin(kFoundSeeds), std::end(kFoundSeeds));
  for (int k = 0; k < draws; ++k) seeds.push_back(base + static_cast<std::uint32_t>(k));

  const struct Umask {
    mode_t old = ::umask(022);
    ~Umask() { ::umask(old); }
  } umask;
  const auto failures = [] { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); };
  int saves = 0;
  int failed_draws = 0;
  for (const std::uint32_t seed : seeds) {
    const Draw w = draw(seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + w.text());
    const TopFolder top;
    const fs::path folder = top.path / "proj";
    fs::create_directory(top.path / "scratch");
    fs::permissions(top.path / "scratch", fs::perms(0711));
    make(folder, w.folder, true, w.default_list);
    for (const auto& [name, file] : w.files) make(folder / name, file, false);
    if (::testing::Test::HasFatalFailure()) return;
    testing::FaultyFiles files;
    files.no_lists_given = w.no_lists;
    files.lists_hidden = w.through_mount;
    if (w.through_mount) files.mounts = testing::mount_line(folder.string());
    for (const User& u : w.team) files.groups[u.uid] = u.groups;

    const int failed_before = failures();
    State now = state_of(w, folder);
    // Each member saves in turn, four rounds; the list of each generation
    // has a fixed size by the last two.
    std::vector<std::map<std::string, std::size_t>> sizes;
    int serial = 0;
    for (int round = 0; round < 4; ++round) {
      for (const User& u : w.team) {
        SCOPED_TRACE("round " + std::to_string(round) + ", saved by " + std::to_string(u.uid));
        files.looked_up.clear();
        if (!save_as(files, u, folder, ++serial)) continue;
        ++saves;
        // Who is in which group is looked up once a save, whatever its files.
        for (const auto& [what, times] : files.looked_up) EXPECT_EQ(times, 1) << what.second << " looked up again";
        State next = state_of(w, folder);
        check_save(w, now, next, u);
        if (!w.no_lists && !w.through_mount) check_needed(w, now, next, folder, top.path / "scratch");
        now = std::move(next);
        if (failures() > failed_before) break;
      }
      if (failures() > failed_before) break;
      std::map<std::string, std::size_t> round_sizes;
      for (const auto& [name, file] : now.files) round_sizes[name] = file.entries;
      sizes.push_back(round_sizes);
    }
    if (sizes.size() == 4) {
      EXPECT_EQ(sizes[2], sizes[3]) << "the lists keep changing in size";
    }
    if (failures() > failed_before && ++failed_draws == 3) break;
  }
  EXPECT_GT(saves, static_cast<int>(seeds.size())) << "too few saves happen: the draws test little";
}

}  // namespace
}  // namespace kelp
