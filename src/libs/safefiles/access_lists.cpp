#include "safefiles/access_lists.hpp"

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>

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

}  // namespace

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

bool keep_previous_holders(int fd, std::optional<unsigned> mode, const PreviousHolders& lost) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  Acl acl(mode ? acl_from_mode(static_cast<mode_t>(*mode)) : acl_get_fd(fd));
  if (acl.get() == nullptr) return false;
  std::optional<unsigned> mask;
  unsigned others = 0;
  acl_entry_t entry = nullptr;
  for (int at = ACL_FIRST_ENTRY; acl_get_entry(acl.get(), at, &entry) == 1; at = ACL_NEXT_ENTRY) {
    if (tag_of(entry) == ACL_MASK) mask = rights_of(entry);
    if (tag_of(entry) == ACL_OTHER) others = rights_of(entry);
  }
  // Each entry of the group class is narrowed to what it gave within the
  // mask, so that the mask made anew below widens none of them.
  unsigned owner_rights = 0;
  unsigned group_rights = 0;
  acl_entry_t group_obj = nullptr;
  std::optional<acl_entry_t> owner_entry;
  std::optional<acl_entry_t> group_entry;
  // Named entries for the file's own owner and group, from lists of saves
  // before: the owner's counts for nothing, and the group's goes into the
  // group's own entry, so the list names each user and group once.
  std::vector<acl_entry_t> folded;
  std::optional<unsigned> folded_rights;
  for (int at = ACL_FIRST_ENTRY; acl_get_entry(acl.get(), at, &entry) == 1; at = ACL_NEXT_ENTRY) {
    const acl_tag_t tag = tag_of(entry);
    if (tag == ACL_USER_OBJ) owner_rights = rights_of(entry);
    if (tag != ACL_USER && tag != ACL_GROUP && tag != ACL_GROUP_OBJ) continue;
    const unsigned rights = rights_of(entry) & mask.value_or(7u);
    if (tag == ACL_GROUP_OBJ) group_rights = rights, group_obj = entry;
    if (!give_rights(entry, rights)) return false;
    const std::optional<unsigned> id = tag == ACL_GROUP_OBJ ? std::nullopt : qualifier(entry);
    if (tag == ACL_USER && id && id == lost.owner) owner_entry = entry;
    if (tag == ACL_GROUP && id && id == lost.group) group_entry = entry;
    if ((tag == ACL_USER && id == now.st_uid) || (tag == ACL_GROUP && id == now.st_gid)) {
      folded.push_back(entry);
      if (tag == ACL_GROUP) folded_rights = rights;
    }
  }
  // A named entry the list has already for the previous owner counted for
  // nothing while it was the owner; one for the previous group adds to
  // what its members had. Entries are made last: a new one may move those
  // found.
  if (owner_entry && !give_rights(*owner_entry, owner_rights)) return false;
  if (group_entry && !give_rights(*group_entry, group_rights | rights_of(*group_entry))) return false;
  // The file's own group, where it is another, has what its members had
  // before: the rights of their entry, or, without one, others' rights.
  const unsigned own_group = lost.group ? folded_rights.value_or(others) : group_rights | folded_rights.value_or(0u);
  if (group_obj != nullptr && !give_rights(group_obj, own_group)) return false;
  for (const acl_entry_t gone : folded) {
    if (acl_delete_entry(acl.get(), gone) != 0) return false;
  }
  if (lost.owner && !owner_entry && !add_entry(acl.out(), ACL_USER, owner_rights, lost.owner)) return false;
  if (lost.group && !group_entry && !add_entry(acl.out(), ACL_GROUP, group_rights, lost.group)) return false;
  return acl_calc_mask(acl.out()) == 0 && acl_set_fd(fd, acl.get()) == 0;
}

}  // namespace kelp
