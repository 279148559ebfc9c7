#pragma once
// Access lists, read and set through libacl: who may write in a folder,
// and the list that opens a file to exactly those users.
//
// A folder shared between people without a common group usually names
// them in its access list (a named user or group entry with write). There
// the group bits the folder shows are the list's mask, not its group's
// right; who may write is read from the entries themselves. A file system
// that keeps no lists has none, and the permission bits say it all.
#include <sys/stat.h>

#include <optional>
#include <vector>

namespace kelp {

// A user or group that an access list names, and whether its entry,
// within the list's mask, lets it write.
struct NamedEntry {
  unsigned id = 0;
  bool writes = false;
  bool operator==(const NamedEntry&) const = default;
};

// Who may write in a folder: its owner; its owning group by that group's
// own entry, within the mask; others; and each user and group its access
// list names, by its entry within the mask.
struct FolderWriters {
  bool group = false;
  bool others = false;
  std::vector<NamedEntry> users;
  std::vector<NamedEntry> groups;
  // Whether its list names a user or group.
  bool named() const { return !users.empty() || !groups.empty(); }
};

// Who may write in the folder open on `folder` (an O_PATH descriptor
// serves) whose status is `st`: read from its access list where its file
// system keeps one and the kernel reads it (its mask grants something),
// else from its permission bits.
FolderWriters writers_in(int folder, const struct stat& st);

// An access list for a file: the owner, the owning group and others by the
// permission bits `mode`; each named user and group read and write where
// it writes, nothing where it does not; and the mask what those entries
// need, read where they need nothing (the kernel reads no list whose mask
// grants nothing: the users and groups it names would be judged as others).
// Lists are equal when they give the same rights, whatever the order of
// their named entries.
struct AccessList {
  unsigned mode = 0;
  std::vector<NamedEntry> users;
  std::vector<NamedEntry> groups;
  bool operator==(const AccessList& other) const;
};

// Gives the file open on `fd` the list `list` in place of any it had (its
// permission bits follow from it). false, with errno set, when that cannot
// be done; the file then keeps what it had.
bool set_access_list(int fd, const AccessList& list);

// Whether the file open on `fd` has an access list beyond its permission
// bits; false where none can be read.
bool has_access_list(int fd);

// The access list of the file open on `fd` in that form: the rights of its
// owner's, its group's own and others' entries as permission bits, and
// whether each named user and group may write within the mask (a file
// without a list, or whose list the kernel reads not as its mask grants
// nothing: its bits, and no one named). nullopt where it cannot be read,
// or its file system keeps no lists.
std::optional<AccessList> access_list_on(int fd);

// The owner and the group of the file a save replaces, where the file
// that takes its place cannot have them (an ordinary user may give a file
// neither another owner nor a group the user is not a member of).
struct PreviousHolders {
  std::optional<unsigned> owner;  // its uid, where the new file has another owner
  std::optional<unsigned> group;  // its gid, where the new file has another group
};

// Gives the file open on `fd` an access list by which those it could not
// keep as its owner and group keep the rights they had: the previous owner
// a named entry with the rights of the owner's entry, the previous group a
// named entry with the rights of the group's own entry (within the mask),
// and the file's group, now another, what its members had before: the
// rights of its named entry, else others' (a named entry an earlier save
// gave the file's own owner or group goes, the group's into the group's
// own entry). The list starts from the
// permission bits `mode` where given, else from the list the file has (the
// one it took from the file it replaces). Every entry keeps the rights it
// gave within the old mask, and the new mask is what the entries need: no
// one gains a right, and no one who had one loses it. false, with errno
// set, when the list cannot be given; the file then keeps what it had.
bool keep_previous_holders(int fd, std::optional<unsigned> mode, const PreviousHolders& lost);

}  // namespace kelp
