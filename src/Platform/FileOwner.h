#pragma once

#include "Platform/UniqueFd.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace sorvek::FileOwner {

// What a run writes into a home must stay the home owner's: a run as the superuser on a user's
// home (sudo -E, su without -, a kept HOME) would otherwise leave files, folders and locks the
// user cannot read or replace. Only the superuser may give a file away; for anyone else these
// change nothing and fail quietly, as the owner is then already the right one.

// Gives `fd` the owner and group `uid`/`gid` where they differ.
void match(int fd, uid_t uid, gid_t gid);

// Gives the entry `fd`, just made in the folder `folderFd`, the folder's owner and group when
// another user owns the folder.
void followFolder(int fd, int folderFd);

// Gives the entry `name` just made in the folder `folderFd` (which may be an O_PATH descriptor)
// the folder's owner and group when another user owns the folder; links are not followed.
void followFolder(int folderFd, const char* name);

// A folder a run writes in, opened once: every later step (lock, new file, owner, rename,
// removal) is taken relative to `fd`, so a link swapped in on the way afterwards redirects
// nothing.
struct Folder {
    UniqueFd fd; // O_PATH
    // The home's owner, for a run held to what that owner owns (see openFolder).
    std::optional<uid_t> heldTo;

    // Whether this run may write or replace what `st` describes, found in this folder.
    bool allows(const struct stat& st) const { return !heldTo || st.st_uid == *heldTo; }
};

// Why openFolder refused a way.
enum class Refusal {
    none,
    openWay,        // other users, or more than one, could change the way
    missing,        // the folder the way starts at is missing: its owner's to make
    notTheOwners,   // something on the way is not the owner's, or leads to what is not
    cannotGiveAway, // the run cannot give what it makes to the owner
};

// The folder `path`, opened for writing in it. A run with privileges other users lack (the
// superuser with a user's HOME) first opens the way to the home, and to an XDG folder outside it,
// from / one step at a time without letting the kernel follow a link, and notes who could have
// changed it: the owners of every folder and link on the way, the folder itself included, and
// anyone at all where a folder on the way is writable by others without the sticky bit. When
// that is nobody but the superuser and this run, the folders are the run's own and it opens the
// path as it is. When it is one other user, the home is that user's: the run goes on from the
// folder it opened, one step at a time, checking with fstat what each step opened; a link is
// followed only to a folder that user owns, and the folder the way starts at must be theirs.
// When it is more than one user, or anyone, nothing is written there. A refused way is said once
// on standard error; nothing with errno EACCES, and `*refused` set. Any other run (an ordinary
// user, whoever owns the home) can only write where it may already and opens the path as it is.
// A run that cannot give what it makes to the owner (no CAP_CHOWN) is refused too; `*why` says
// which refusal it was.
// With `create`, missing folders are made (`mode` less the umask), each owned like the folder it
// is made in; but not the folder a way held to another user starts at. Nothing, with errno set,
// when the folder cannot be opened.
std::optional<Folder> openFolder(const std::string& path, bool create, mode_t mode = 0777,
                                 bool* refused = nullptr, Refusal* why = nullptr);

// The entry a write of `name` in `folder` replaces.
struct Entry {
    Folder folder;
    std::string name;
};

// `name` itself, or, where a link stands there and leads to an entry that exists, that entry in
// its own folder (a dangling link is itself replaced). For a run held to the home owner's files,
// an entry that is not the owner's, or a link to a folder that is not, is refused: said once as
// `path`, nothing with errno EACCES. Nothing with errno set also when no descriptor is left.
std::optional<Entry> followEntry(const Folder& folder, const std::string& name,
                                 const std::string& path);

// Whom what a run makes for the user belongs to.
struct Owner {
    uid_t uid;
    gid_t gid;
};

// The user a run writes for, decided as openFolder decides for the home: for a privileged run on
// another user's home that user, with the home's group; otherwise this run's own user and group.
// Nothing, with errno EACCES and `*refused` set, where openFolder refuses the home (said once).
std::optional<Owner> homeOwner(bool* refused = nullptr, Refusal* why = nullptr);

// Creates the folders of `path` that are missing, with `mode` (less the umask), each owned like
// the folder it is made in, as openFolder does. False with errno set when one cannot be made or
// the way is refused.
bool makeFolders(const std::string& path, mode_t mode = 0777);

// Whether this run may write where other users may not (see openFolder).
bool isPrivileged();

// Whether nobody but the superuser and this run could have changed the way from / to `path`,
// looked at as openFolder looks at the way to a home: the owners of the folders and links on it,
// and folders others may write in without the sticky bit. A missing end counts as made by
// whoever may write in the deepest folder that exists. False also when the way cannot be
// followed.
bool ownWay(const std::string& path);

// Runs `hook` where a folder made for another user is made and not yet given away (tests only:
// another store opens the same way meanwhile).
void setBeforeGivingFolderForTesting(std::function<void()> hook);

} // namespace sorvek::FileOwner
