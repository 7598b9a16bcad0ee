#pragma once

#include <string>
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

// Whether this run may write, rename, set aside or create the state file or folder `path`. A run
// as another user than the home's owner (a superuser run with the user's HOME) must not follow
// the user's links out of the home: false when `path`, or a folder on the way to it below the
// home (or below an XDG folder outside it), leads to something the home's owner does not own;
// that is said once on standard error. True for a run as the home's owner, for what does not
// exist yet (beyond the last folder that does) and for paths outside the home and XDG folders.
bool mayWrite(const std::string& path);

// Creates the folders of `path` that are missing, with `mode` (less the umask), each owned like
// the folder it is made in. False with errno set when one cannot be made.
bool makeFolders(const std::string& path, mode_t mode = 0777);

} // namespace sorvek::FileOwner
