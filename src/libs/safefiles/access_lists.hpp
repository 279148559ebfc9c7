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

// Whether the folder whose writers are `writers` and whose status is `st`
// lets the user `uid` write in it, judged as the kernel judges: its owner
// (who may change its bits anyway); a user its list names by that entry;
// a member of its group or of a group its list names by those entries
// (write where one of them has it); anyone else as others. A user's
// groups are read from the system's user and group databases; a user
// they do not know is a member of none and may write only where it is the
// owner or named with write.
bool user_may_write(const FolderWriters& writers, const struct stat& st, unsigned uid);

// Whether that folder lets the members of the group `gid` write in it, as
// far as can be told: the folder's group by its entry, a group its list
// names by that entry (write where either has it); the members of any
// other group may write there by entries of their own, and are not shut
// out as that group (in a folder without the set-group-id bit, a file's
// group is its maker's own, and the team reaches it through that group).
bool group_may_write(const FolderWriters& writers, const struct stat& st, unsigned gid);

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
// neither another owner nor a group the user is not a member of), and
// whether the folder lets each of them write in it today.
struct PreviousHolders {
  std::optional<unsigned> owner;  // its uid, where the new file has another owner (0: root)
  std::optional<unsigned> group;  // its gid, where the new file has another group
  bool owner_writes = true;
  bool group_writes = true;
};

// Gives the file open on `fd`, made by this user in place of one whose
// owner or group it could not keep, an access list that keeps what each
// user could do with the file, as the kernel judged it, and opens it to no
// one new. The list starts from the permission bits `mode` where given,
// else from the list the file has (the one it took from the file it
// replaces), every entry of its group class within the old mask (a list
// whose mask granted nothing counts as its bits alone, as the kernel read
// it). Then:
// - the previous owner gets a named entry with the rights of the owner's
//   entry, and the previous group one with those of the group's own entry,
//   while the folder lets them write in it; one it no longer lets write
//   keeps nothing of its own: a named entry only where it would otherwise
//   gain, with what it had within others' rights (root needs no entry);
// - the new owner, this user, keeps the rights its own named entry gave it
//   where it had one (it was judged by that entry alone);
// - the file's group, now another, gets the rights of its named entry where
//   it had one (each of its members was judged by it), and else no more than
//   each of its members had: what others had, within what each group entry
//   of the list gave, since any member may also be a member of any group
//   the list names, and is then judged by those entries, never as others;
// - a named entry for the file's own owner goes (it counts for nothing), and
//   one for its own group that it keeps goes into the group's own entry
//   where one of the two gives all the other gives (two entries a member
//   matches let it open the file for what one of them gives, not for both
//   at once);
// and the mask is what the entries need (read where they need nothing).
// false, with errno set, when the list cannot be given; the file then keeps
// what it had.
bool keep_previous_holders(int fd, std::optional<unsigned> mode, const PreviousHolders& lost);

}  // namespace kelp
