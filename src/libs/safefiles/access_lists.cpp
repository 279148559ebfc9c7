#include "safefiles/access_lists.hpp"

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "safefiles/fd.hpp"

namespace kelp {

namespace {

// An acl_t freed with the object.
class Acl {
 public:
  explicit Acl(acl_t acl = nullptr) : acl_(acl) {}
  ~Acl() {
    if (acl_ != nullptr) acl_free(acl_);
  }
  Acl(Acl&& other) noexcept : acl_(std::exchange(other.acl_, nullptr)) {}
  Acl(const Acl&) = delete;
  Acl& operator=(const Acl&) = delete;
  acl_t get() const { return acl_; }
  acl_t* out() { return &acl_; }

 private:
  acl_t acl_;
};

// The access list of the folder open on `folder`, read through the
// descriptor's own name (an O_PATH descriptor cannot be read from), or,
// without /proc, through the folder opened for reading.
Acl folder_list(int folder) {
  const std::string self = "/proc/self/fd/" + std::to_string(folder);
  Acl acl(acl_get_file(self.c_str(), ACL_TYPE_ACCESS));
  if (acl.get() != nullptr || errno != ENOENT) return acl;
  const Fd readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return Acl(readable ? acl_get_fd(readable.get()) : nullptr);
}

acl_tag_t tag_of(acl_entry_t entry) {
  acl_tag_t tag = ACL_UNDEFINED_TAG;
  return acl_get_tag_type(entry, &tag) == 0 ? tag : ACL_UNDEFINED_TAG;
}

// The rights of an entry as permission bits: read 4, write 2, execute 1.
unsigned rights_of(acl_entry_t entry) {
  acl_permset_t perms = nullptr;
  if (acl_get_permset(entry, &perms) != 0) return 0;
  return (acl_get_perm(perms, ACL_READ) == 1 ? 4u : 0u) | (acl_get_perm(perms, ACL_WRITE) == 1 ? 2u : 0u) |
         (acl_get_perm(perms, ACL_EXECUTE) == 1 ? 1u : 0u);
}

bool may_write(acl_entry_t entry) { return (rights_of(entry) & 2u) != 0; }

bool give_rights(acl_entry_t entry, unsigned rights) {
  acl_permset_t perms = nullptr;
  if (acl_get_permset(entry, &perms) != 0 || acl_clear_perms(perms) != 0) return false;
  for (const auto& [bit, perm] : {std::pair{4u, ACL_READ}, std::pair{2u, ACL_WRITE}, std::pair{1u, ACL_EXECUTE}}) {
    if ((rights & bit) != 0 && acl_add_perm(perms, perm) != 0) return false;
  }
  return acl_set_permset(entry, perms) == 0;
}

std::optional<unsigned> qualifier(acl_entry_t entry) {
  void* q = acl_get_qualifier(entry);
  if (q == nullptr) return std::nullopt;
  const unsigned id = *static_cast<const unsigned*>(q);
  acl_free(q);
  return id;
}

// Adds to `acl` an entry of `tag` (for `id` where it names one) with the
// rights `rights`.
bool add_entry(acl_t* acl, acl_tag_t tag, unsigned rights, std::optional<unsigned> id = std::nullopt) {
  acl_entry_t entry = nullptr;
  if (acl_create_entry(acl, &entry) != 0 || acl_set_tag_type(entry, tag) != 0) return false;
  if (id && acl_set_qualifier(entry, &*id) != 0) return false;
  return give_rights(entry, rights);
}

// Read and write, or nothing.
unsigned read_write(bool yes) { return yes ? 6u : 0u; }

// The rights of the mask of `acl`; none where it has no mask.
std::optional<unsigned> mask_of(acl_t acl) {
  acl_entry_t entry = nullptr;
  for (int at = ACL_FIRST_ENTRY; acl_get_entry(acl, at, &entry) == 1; at = ACL_NEXT_ENTRY) {
    if (tag_of(entry) == ACL_MASK) return rights_of(entry);
  }
  return std::nullopt;
}

// Whether the kernel reads the list `acl`. The mask is the group bits the
// file shows, and the kernel looks at a list only while those grant
// something: under a mask of nothing, the users and groups it names are
// judged as others (or as the file's group, by its empty bits).
bool kernel_reads(acl_t acl) { return mask_of(acl).value_or(7u) != 0; }

// Gives `acl`, which names users or groups, the mask its entries need, or
// read where they need nothing, so that the kernel reads it.
bool give_mask(acl_t* acl) {
  if (acl_calc_mask(acl) != 0) return false;
  if (mask_of(*acl).value_or(0u) != 0) return true;
  acl_entry_t entry = nullptr;
  for (int at = ACL_FIRST_ENTRY; acl_get_entry(*acl, at, &entry) == 1; at = ACL_NEXT_ENTRY) {
    if (tag_of(entry) == ACL_MASK) return give_rights(entry, 4u);
  }
  return false;
}

const NamedEntry* named(const std::vector<NamedEntry>& entries, unsigned id) {
  const auto it = std::ranges::find(entries, id, &NamedEntry::id);
  return it == entries.end() ? nullptr : &*it;
}

}  // namespace

std::optional<std::vector<unsigned>> groups_in_databases(unsigned uid) {
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* found = nullptr;
  while (::getpwuid_r(static_cast<uid_t>(uid), &pw, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 20)) {
    buffer.resize(2 * buffer.size());
  }
  if (found == nullptr) return std::nullopt;
  std::vector<gid_t> groups(64);
  for (int tries = 0; tries < 8; ++tries) {
    int count = static_cast<int>(groups.size());
    if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) >= 0) {
      return std::vector<unsigned>(groups.begin(), groups.begin() + count);
    }
    groups.resize(static_cast<std::size_t>(std::max(count, 2 * static_cast<int>(groups.size()))));
  }
  return std::vector<unsigned>{pw.pw_gid};
}

std::vector<unsigned> members_in_databases(unsigned gid) {
  std::vector<unsigned> members;
  std::vector<char> buffer(16384);
  group gr{};
  group* found = nullptr;
  while (::getgrgid_r(static_cast<gid_t>(gid), &gr, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 20)) {
    buffer.resize(2 * buffer.size());
  }
  std::vector<std::string> names;
  for (char** name = found != nullptr ? gr.gr_mem : nullptr; name != nullptr && *name != nullptr; ++name) {
    names.emplace_back(*name);
  }
  std::vector<char> user_buffer(16384);
  passwd pw{};
  passwd* user = nullptr;
  for (const std::string& name : names) {
    if (::getpwnam_r(name.c_str(), &pw, user_buffer.data(), user_buffer.size(), &user) == 0 && user != nullptr) {
      members.push_back(pw.pw_uid);
    }
  }
  ::setpwent();
  while (::getpwent_r(&pw, user_buffer.data(), user_buffer.size(), &user) == 0 && user != nullptr) {
    if (pw.pw_gid == gid && std::ranges::find(members, pw.pw_uid) == members.end()) members.push_back(pw.pw_uid);
  }
  ::endpwent();
  return members;
}

FolderWriters writers_in(int folder, const struct stat& st) {
  FolderWriters writers{(st.st_mode & S_IWGRP) != 0, (st.st_mode & S_IWOTH) != 0, {}, {}};
  const Acl acl = folder_list(folder);
  // No list kept (or none to be read), or one the kernel reads not: the bits say it.
  if (acl.get() == nullptr || !kernel_reads(acl.get())) return writers;
  // The mask bounds every entry of the group class; without one (a list
  // of the three base entries) the group's own entry stands alone.
  bool mask = true;
  acl_entry_t entry = nullptr;
  for (int at = ACL_FIRST_ENTRY; acl_get_entry(acl.get(), at, &entry) == 1; at = ACL_NEXT_ENTRY) {
    acl_tag_t tag = ACL_UNDEFINED_TAG;
    if (acl_get_tag_type(entry, &tag) == 0 && tag == ACL_MASK) mask = may_write(entry);
  }
  for (int at = ACL_FIRST_ENTRY; acl_get_entry(acl.get(), at, &entry) == 1; at = ACL_NEXT_ENTRY) {
    acl_tag_t tag = ACL_UNDEFINED_TAG;
    if (acl_get_tag_type(entry, &tag) != 0) continue;
    const bool writes = may_write(entry);
    switch (tag) {
      case ACL_GROUP_OBJ:
        writers.group = writes && mask;
        break;
      case ACL_OTHER:
        writers.others = writes;
        break;
      case ACL_USER:
      case ACL_GROUP:
        if (const auto id = qualifier(entry)) {
          (tag == ACL_USER ? writers.users : writers.groups).push_back({*id, writes && mask});
        }
        break;
      default:
        break;
    }
  }
  return writers;
}

bool user_may_write(const FolderWriters& writers, const struct stat& st, unsigned uid,
                    const std::optional<std::vector<unsigned>>& groups) {
  if (uid == st.st_uid) return true;
  if (const NamedEntry* user = named(writers.users, uid)) return user->writes;
  if (!groups) return true;
  bool matched = false;
  bool writes = false;
  for (const unsigned gid : *groups) {
    if (gid == st.st_gid) matched = true, writes = writes || writers.group;
    if (const NamedEntry* group = named(writers.groups, gid)) matched = true, writes = writes || group->writes;
  }
  return matched ? writes : writers.others;
}

bool group_may_write(const FolderWriters& writers, const struct stat& st, unsigned gid) {
  const NamedEntry* group = named(writers.groups, gid);
  if (gid != st.st_gid && group == nullptr) return true;
  return (gid == st.st_gid && writers.group) || (group != nullptr && group->writes);
}

bool AccessList::operator==(const AccessList& other) const {
  const auto sorted = [](std::vector<NamedEntry> entries) {
    std::ranges::sort(entries, {}, &NamedEntry::id);
    return entries;
  };
  return mode == other.mode && sorted(users) == sorted(other.users) && sorted(groups) == sorted(other.groups);
}

std::optional<AccessList> access_list_on(int fd) {
  const Acl acl(acl_get_fd(fd));
  if (acl.get() == nullptr) return std::nullopt;
  AccessList list;
  if (!kernel_reads(acl.get())) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    list.mode = st.st_mode & 0777;
    return list;
  }
  bool mask = true;
  acl_entry_t entry = nullptr;
  for (int at = ACL_FIRST_ENTRY; acl_get_entry(acl.get(), at, &entry) == 1; at = ACL_NEXT_ENTRY) {
    if (tag_of(entry) == ACL_MASK) mask = may_write(entry);
  }
  for (int at = ACL_FIRST_ENTRY; acl_get_entry(acl.get(), at, &entry) == 1; at = ACL_NEXT_ENTRY) {
    const acl_tag_t tag = tag_of(entry);
    if (tag == ACL_USER_OBJ) list.mode |= rights_of(entry) << 6;
    if (tag == ACL_GROUP_OBJ) list.mode |= rights_of(entry) << 3;
    if (tag == ACL_OTHER) list.mode |= rights_of(entry);
    if (tag != ACL_USER && tag != ACL_GROUP) continue;
    if (const auto id = qualifier(entry)) {
      (tag == ACL_USER ? list.users : list.groups).push_back({*id, may_write(entry) && mask});
    }
  }
  return list;
}

bool set_access_list(int fd, const AccessList& list) {
  Acl acl(acl_init(static_cast<int>(4 + list.users.size() + list.groups.size())));
  if (acl.get() == nullptr) return false;
  bool made = add_entry(acl.out(), ACL_USER_OBJ, (list.mode >> 6) & 7u) &&
              add_entry(acl.out(), ACL_GROUP_OBJ, (list.mode >> 3) & 7u) && add_entry(acl.out(), ACL_OTHER, list.mode & 7u);
  for (const NamedEntry& user : list.users) {
    made = made && add_entry(acl.out(), ACL_USER, read_write(user.writes), user.id);
  }
  for (const NamedEntry& group : list.groups) {
    made = made && add_entry(acl.out(), ACL_GROUP, read_write(group.writes), group.id);
  }
  // A list of the base entries alone has no mask: it is the bits.
  if (made && (!list.users.empty() || !list.groups.empty())) made = give_mask(acl.out());
  if (!made) return false;
  return acl_set_fd(fd, acl.get()) == 0;
}

bool has_access_list(int fd) { return acl_extended_fd(fd) == 1; }

namespace {

// A list in plain form: the rights of each entry (read 4, write 2, execute
// 1), named users and groups by their ids.
struct Rights {
  unsigned owner = 0;
  unsigned group = 0;
  unsigned others = 0;
  std::map<unsigned, unsigned> users;
  std::map<unsigned, unsigned> groups;
};

// The list `acl` as the kernel reads it: each entry of its group class
// within its mask; one whose mask grants nothing, as its bits alone (the
// group's bits, which show that mask, are empty).
Rights rights_in(acl_t acl) {
  Rights r;
  const unsigned mask = mask_of(acl).value_or(7u);
  acl_entry_t entry = nullptr;
  for (int at = ACL_FIRST_ENTRY; acl_get_entry(acl, at, &entry) == 1; at = ACL_NEXT_ENTRY) {
    const acl_tag_t tag = tag_of(entry);
    const unsigned rights = rights_of(entry);
    if (tag == ACL_USER_OBJ) r.owner = rights;
    if (tag == ACL_OTHER) r.others = rights;
    if (mask == 0) continue;
    if (tag == ACL_GROUP_OBJ) r.group = rights & mask;
    if (tag != ACL_USER && tag != ACL_GROUP) continue;
    if (const auto id = qualifier(entry)) (tag == ACL_USER ? r.users : r.groups)[*id] = rights & mask;
  }
  return r;
}

// The entry of `id` taken out of `entries`, where it has one.
std::optional<unsigned> take(std::map<unsigned, unsigned>& entries, unsigned id) {
  const auto it = entries.find(id);
  if (it == entries.end()) return std::nullopt;
  const unsigned rights = it->second;
  entries.erase(it);
  return rights;
}

// Whether one of the rights `a` and `b` gives all the other gives.
bool nested(unsigned a, unsigned b) { return (a & b) == a || (a & b) == b; }

// The rights a data file is opened for. Whether an entry is needed is
// judged by them alone: an execute bit (which an SMB server sets on the
// files it makes, as their archive bit) opens nothing of such a file.
constexpr unsigned kReadWrite = 6u;

bool member(const std::vector<unsigned>& groups, unsigned gid) { return std::ranges::find(groups, gid) != groups.end(); }

// The groups this process is judged by: its effective group and its
// supplementary groups.
std::vector<unsigned> own_groups() {
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
  std::vector<unsigned> all{::getegid()};
  all.insert(all.end(), groups.begin(), groups.begin() + std::max(count, 0));
  return all;
}

// What the list `r` lets a user of the groups `groups` that neither owns
// the file nor is named in it do: a member of the file's group `group` or
// of a group the list names, what any of those entries gives (each right
// alone); anyone else, others' rights.
unsigned by_groups(const Rights& r, unsigned group, const std::vector<unsigned>& groups) {
  bool matched = false;
  unsigned rights = 0;
  if (member(groups, group)) matched = true, rights |= r.group;
  for (const auto& [id, entry] : r.groups) {
    if (member(groups, id)) matched = true, rights |= entry;
  }
  return matched ? rights : r.others;
}

// What the list `r` lets the user `uid` of the groups `groups` do with a
// file owned by `owner` of the group `group`, as the kernel judges it.
unsigned judged(const Rights& r, unsigned owner, unsigned group, unsigned uid, const std::vector<unsigned>& groups) {
  if (uid == owner) return r.owner;
  if (const auto it = r.users.find(uid); it != r.users.end()) return it->second;
  return by_groups(r, group, groups);
}

// Takes out of `r` each named group entry whose members have the same
// without it, whoever they are: one that gives what others have, and no
// more than any other entry of the group class (a member it alone matches
// is judged as others without it, one that matches others too by those).
void drop_needless_groups(Rights& r) {
  for (auto it = r.groups.begin(); it != r.groups.end();) {
    const unsigned rights = it->second;
    bool needless = ((rights ^ r.others) & kReadWrite) == 0 && (rights & ~r.group & kReadWrite) == 0;
    for (const auto& [id, other] : r.groups) {
      needless = needless && (id == it->first || (rights & ~other & kReadWrite) == 0);
    }
    it = needless ? r.groups.erase(it) : std::next(it);
  }
}

Acl acl_of(const Rights& r) {
  Acl acl(acl_init(static_cast<int>(4 + r.users.size() + r.groups.size())));
  if (acl.get() == nullptr) return acl;
  bool made = add_entry(acl.out(), ACL_USER_OBJ, r.owner) && add_entry(acl.out(), ACL_GROUP_OBJ, r.group) &&
              add_entry(acl.out(), ACL_OTHER, r.others);
  for (const auto& [id, rights] : r.users) made = made && add_entry(acl.out(), ACL_USER, rights, id);
  for (const auto& [id, rights] : r.groups) made = made && add_entry(acl.out(), ACL_GROUP, rights, id);
  // The base entries alone need no mask: they are the bits.
  if (made && (!r.users.empty() || !r.groups.empty())) made = give_mask(acl.out());
  return made ? std::move(acl) : Acl();
}

}  // namespace

unsigned own_rights_by_bits(unsigned mode, unsigned uid, unsigned gid) {
  if (uid == ::geteuid()) return (mode >> 6) & 7u;
  return member(own_groups(), gid) ? (mode >> 3) & 7u : mode & 7u;
}

bool keep_previous_holders(int fd, std::optional<unsigned> mode, const PreviousHolders& lost, const GroupsOf& groups_of) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  const Acl from(mode ? acl_from_mode(static_cast<mode_t>(*mode)) : acl_get_fd(fd));
  if (from.get() == nullptr) return false;
  const Rights old = rights_in(from.get());
  const unsigned saver = now.st_uid;
  Rights kept = old;
  // This user owns the file now: it keeps by the owner's entry what the
  // kernel let it do before, and no more, and its own named entry counts
  // for nothing. The previous owner's entry counted for nothing while it
  // was the owner.
  take(kept.users, saver);
  if (lost.owner) {
    const unsigned derived = judged(old, *lost.owner, lost.group.value_or(now.st_gid), saver, own_groups());
    kept.owner = with_answers(derived, lost.saver_asked, lost.saver_may);
    take(kept.users, *lost.owner);
  }
  if (lost.group) {
    // Its members were judged by its own entry, and by a named entry of it
    // where it had one too: each right of either.
    const auto also = take(kept.groups, *lost.group);
    // The file's group now. A member of a group the list names was judged by
    // the entries of the groups it is in, never as others; which users are
    // members of which group cannot be known in general (the group
    // databases need not list them all, nor may a process's groups match
    // them), so the new group gets what every member had at least: its own
    // entry's rights where it had one, else others' rights within those of
    // each group entry.
    if (const auto entry = take(kept.groups, now.st_gid)) {
      kept.group = *entry;
    } else {
      kept.group = old.others & old.group;
      for (const auto& [id, rights] : old.groups) kept.group &= rights;
    }
    // A group the folder no longer lets write keeps only the entry the list
    // named it by already.
    if (lost.group_writes) {
      kept.groups[*lost.group] = old.group | also.value_or(0u);
    } else if (also) {
      kept.groups[*lost.group] = *also;
    }
  } else if (const auto it = kept.groups.find(now.st_gid); it != kept.groups.end() && nested(kept.group, it->second)) {
    // A named entry for the file's own group, left by an earlier save.
    kept.group |= it->second;
    kept.groups.erase(it);
  }
  drop_needless_groups(kept);
  // The previous owner gets an entry only where the rest of the list would
  // give it other rights than it had (root needs none), and only while the
  // folder lets it write: one taken off the team gets none of its own.
  if (lost.owner && *lost.owner != 0 && lost.owner_writes) {
    const unsigned had = old.owner;
    const auto groups = groups_of(*lost.owner);
    const unsigned without = groups ? by_groups(kept, now.st_gid, *groups) : 0u;
    if (!groups || ((without ^ had) & kReadWrite) != 0) kept.users[*lost.owner] = had;
  }
  // A named user whom the rest of the list gives the same (an entry an
  // earlier save gave a member of the file's group) needs none.
  for (auto it = kept.users.begin(); it != kept.users.end();) {
    const auto groups = lost.owner && it->first == *lost.owner ? std::nullopt : groups_of(it->first);
    const bool needless = groups && ((by_groups(kept, now.st_gid, *groups) ^ it->second) & kReadWrite) == 0;
    it = needless ? kept.users.erase(it) : std::next(it);
  }
  const Acl acl = acl_of(kept);
  return acl.get() != nullptr && acl_set_fd(fd, acl.get()) == 0;
}

}  // namespace kelp
