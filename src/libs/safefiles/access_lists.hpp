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

#include <functional>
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

// The groups of the user `uid`: its own and those the group databases
// give it; nullopt where the user database does not know it.
std::optional<std::vector<unsigned>> groups_in_databases(unsigned uid);
// The users the group databases make members of the group `gid`: those
// its entry lists and those whose own group it is.
std::vector<unsigned> members_in_databases(unsigned gid);
// Who is in which group, as the file layer is told (FileSystem::groups_of):
// the groups of a user, nullopt for a user no one knows.
using GroupsOf = std::function<std::optional<std::vector<unsigned>>(unsigned uid)>;

// Whether the folder whose writers are `writers` and whose status is `st`
// lets the user `uid`, of the groups `groups`, write in it, judged as the
// kernel judges: its owner (who may change its bits anyway); a user its
// list names by that entry; a member of its group or of a group its list
// names by those entries (write where one of them has it); anyone else as
// others. A user whose groups no one knows is not taken as refused: unless
// it is the owner or named, it counts as one who may write, since nothing
// that could be looked up says it may not.
bool user_may_write(const FolderWriters& writers, const struct stat& st, unsigned uid,
                    const std::optional<std::vector<unsigned>>& groups);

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
  // What this user could do with the file it replaces, as the file system
  // that judges it answered its opens: of the rights in `saver_asked`
  // (read 4, write 2), those in `saver_may`.
  unsigned saver_may = 0;
  unsigned saver_asked = 0;
};

// What the permission bits `mode` of a file owned by `uid` and of the group
// `gid` let this process do with it, as this machine's kernel would judge
// them by its effective ids and groups (as owner, as a member of the group,
// or as others): read 4, write 2, execute 1. Only for what was not asked.
unsigned own_rights_by_bits(unsigned mode, unsigned uid, unsigned gid);

// The rights `derived` with each right in `asked` as the answer `may` gives
// it: what the file system answered wins over what was worked out here.
constexpr unsigned with_answers(unsigned derived, unsigned asked, unsigned may) {
  return (derived & ~asked) | (may & asked);
}

// Gives the file open on `fd`, made by this user in place of one whose
// owner or group it could not keep, an access list that keeps what each
// user could do with the file, as the kernel judged it, and opens it to no
// one new. The list starts from the permission bits `mode` where given,
// else from the list the file has (the one it took from the file it
// replaces), every entry of its group class within the old mask (a list
// whose mask granted nothing counts as its bits alone, as the kernel read
// it). Each right is judged alone: two entries of a member's groups, one
// for read, one for write, let it read and write the file. Then:
// - this user, its owner now, gets what the file system let it do before
//   (its answers in `lost`; a right it was not asked, as the list judges
//   this process by its own named entry, the entries of its groups,
//   others', or as owner), by the owner's entry; its own named entry goes;
// - the file's group, now another, gets the rights of its named entry where
//   it had one (each of its members was judged by it), and else no more than
//   each of its members had: what others had, within what each group entry
//   of the list gave, since any member may also be a member of any group
//   the list names, and is then judged by those entries, never as others;
// - the previous group gets a named entry with what its members had by its
//   own entry and a named entry of it (the two fold into one), and the
//   previous owner one with the rights of the owner's entry; one the folder
//   no longer lets write gets no entry of its own (a group keeps only a
//   named entry the list had for it already), and reaches the file as the
//   rest of the list gives;
// - an entry goes where no one needs it: the previous owner's where, by
//   the groups `groups_of` gives it, the rest of the list gives it just
//   that already (a member of the file's group that may do there what it
//   did as owner); a named user's where the rest gives it the same; a
//   named group's where it gives what others have and no more than any
//   other entry of the group class (whoever its members are, they have the
//   same without it); a named entry for the file's own group that gives
//   all the group's own entry gives, or no more, folds into it;
// and the mask is what the entries need (read where they need nothing).
// A user no one knows keeps its entry. false, with errno set, when the
// list cannot be given; the file then keeps what it had.
bool keep_previous_holders(int fd, std::optional<unsigned> mode, const PreviousHolders& lost, const GroupsOf& groups_of);

}  // namespace kelp
