#pragma once

#include "Platform/FileIdentity.h"
#include "Platform/FileOwner.h"
#include "Platform/UniqueFd.h"
#include "Utilities/Date.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvek {

// One Trash folder of this user, laid out as the freedesktop.org Trash specification says: the
// home Trash ($XDG_DATA_HOME/Trash) for items on its mount; on any other mount
// $topdir/.Trash/$uid (only when $topdir/.Trash is a real folder with the sticky bit) or else
// $topdir/.Trash-$uid. An item lives in files/NAME and is described by info/NAME.trashinfo.
// Items are only ever renamed into a Trash on their own mount, never copied.
class TrashDirectory {
public:
    TrashDirectory(TrashDirectory&&) = default;
    TrashDirectory& operator=(TrashDirectory&&) = default;

    // Why a run on another user's home leaves an item where it is: the way to that user's Trash
    // is refused (as FileOwner::openFolder refuses it), or the item's mount is not the user's
    // and holds no Trash of theirs.
    enum class Refusal { none, openWay, missing, notTheOwners, cannotGiveAway, otherMount };

    // The Trash for `item`, an entry of the folder `parentFd`, its folders created as needed.
    // A run on another user's home (see FileOwner::openFolder) uses that user's Trash, and
    // everything it makes there is theirs. Nothing when no Trash on the item's mount can be
    // used; `error` then holds errno (EXDEV when the only Trash at hand lies on another mount;
    // EACCES with `refusal` set where the run refuses it, nothing made).
    static std::optional<TrashDirectory> forItem(int parentFd, const FileIdentity& item, int* error,
                                                 Refusal* refusal = nullptr);
    // The Trash whose files/ folder directly holds `pathInTrash` (absolute), opened without
    // creating anything, and the entry's name there. Nothing when the path lies in no Trash
    // folder of this user (`error` EINVAL) or the Trash cannot be opened (`error` errno).
    static std::optional<TrashDirectory> holding(std::string_view pathInTrash, std::string* name,
                                                 int* error);

    // $XDG_DATA_HOME/Trash of the current layout.
    static std::string homePath();
    // Shows the Trash: the desktop's trash:/// view, else the home Trash's files/ folder.
    // `open` is the desktop's URL opener; QDesktopServices::openUrl when empty.
    static bool show(const std::function<bool(const QUrl&)>& open = {});

    // Records the entry `name` of `parentFd` (found at the absolute `originalPath`) in info/
    // and renames it into files/ under a free name, never replacing anything. Answers that
    // name, or nothing with errno in `error`; the record is then gone again. Where the name is
    // taken, the numbered names after it are searched in steps that double, and the next item
    // of that name starts after the last one given: the names looked at grow with the log of
    // how many share the name, and only for the first of them in a batch.
    std::optional<std::string> moveIn(int parentFd, const std::string& name,
                                      const std::string& originalPath, int* error);
    // Runs `hook` with each name a move finds taken (tests only: what a free name costs).
    static void setNameTakenForTesting(std::function<void(const std::string&)> hook);
    // Undoes moveIn: renames files/`trashName` back to `name` in `parentFd`, never replacing
    // anything, and drops its record.
    bool moveBack(const std::string& trashName, int parentFd, const std::string& name, int* error);
    // Removes info/`trashName`.trashinfo, if there is one.
    void dropInfo(const std::string& trashName) const;
    // Renames info/`from`.trashinfo to info/`to`.trashinfo, never replacing a record: for an
    // entry that now has the name `to` in files/.
    bool renameInfo(const std::string& from, const std::string& to) const;

    // Gives the record of files/`from` the second name info/`to`.trashinfo (a hard link),
    // never replacing one: 0, or errno (ENOENT when there is no record).
    int linkInfo(const std::string& from, const std::string& to) const;

    // Removes what a move ended between its two steps (where rename flags are refused) left
    // here: an entry that is the same file as the item still standing where its record says it
    // came from (the new link made, the old name not yet dropped), or an empty placeholder of a
    // move (see renameNoReplace) while the item its record names still stands there. Only that
    // entry and its record go, never the item. An entry whose move is still under way (in this
    // process, or in another that holds its record's lock) stays, and so does everything where
    // records cannot be locked. Answers how many entries went.
    int clearInterruptedMoves() const;

    // Whether files/ and info/ are still the folders their paths name (not removed, moved away
    // or replaced, nor the Trash above them), and no info/ has come where there was none: a
    // Trash kept open for a batch of items serves the next one only while it is, so that an
    // item's record and entry land in one Trash.
    bool stillInPlace() const;

    int filesFd() const { return files_.get(); }
    int infoFd() const { return info_.get(); } // -1 when the Trash has no info/
    const FileIdentity& filesIdentity() const { return filesIdentity_; }
    const std::string& filesPath() const { return filesPath_; } // absolute
    // Where the kernel finds files/ (links resolved), for telling the mounts below an entry;
    // looked up once (a Trash found moved is opened afresh), filesPath() where it cannot be.
    const std::string& resolvedFilesPath() const;
    const std::string& topdir() const { return topdir_; } // empty for the home Trash
    bool isHome() const { return topdir_.empty(); }

    // Path= of a record: relative to the top directory in a top-directory Trash.
    std::string storedPath(std::string_view originalPath) const;
    // The bytes of a path percent-encoded for Path=; '/' and unreserved characters stay.
    static std::string encodePath(std::string_view path);
    // The whole .trashinfo text; DeletionDate in local time.
    static std::string infoText(std::string_view storedPath, Date deletionDate);
    // The name to try at `attempt` (1: the name itself; then "name 2.ext", "name 3.ext" ...),
    // short enough that NAME.trashinfo fits a file name.
    static std::string candidateName(std::string_view name, int64_t attempt);

    // Renames files/`from` back to `to` (an entry set aside there), never replacing anything.
    // With `recorded`, its record info/`from`.trashinfo takes the name `to` first, so the name
    // is not given to another writer meanwhile; where it is taken the entry stays at `from`,
    // record and all. False with errno in `error` when it stays.
    bool putBack(const std::string& from, const std::string& to, bool recorded, int* error) const;

    // renameat2 with RENAME_NOREPLACE. Where the file system lacks the flag (EINVAL), the name is
    // taken in one step that fails when something is there: a file by a hard link and an unlink
    // of the old name, a folder (or a file where no hard link can be made) by an empty entry of
    // its kind made exclusively at the name and the rename onto that; never by a look and a
    // rename that could replace what another writer put there meanwhile.
    static int renameNoReplace(int fromFd, const char* from, int toFd, const char* to);
    // Runs `hook` where a move without rename flags has taken the new name and not yet left the
    // old one (tests only: a move ended there).
    static void setBetweenMoveStepsForTesting(std::function<void()> hook);
    // The absolute path an open folder has now, however long.
    static std::optional<std::string> pathOf(int fd);

private:
    TrashDirectory() = default;

    // renameNoReplace for an entry going into or out of files/ under `trashName`. Where the
    // flag is refused the entry's record is locked while the name changes hands, and the first
    // such move into this Trash clears what interrupted ones left; a placeholder made for a move
    // in (`inward`) is marked as one.
    int moveNoReplace(int fromFd, const char* from, int toFd, const char* to,
                      const std::string& trashName, bool inward) const;
    std::optional<std::string> originalPathOf(std::string_view record) const;
    // Whether info/ holds a record for the candidate `attempt` of `name` (or cannot tell).
    bool recordTaken(std::string_view name, int64_t attempt) const;
    // A candidate number at or after `from` whose record is free as far as a look can tell:
    // steps that double until one is free, then halving back between the last taken and it.
    int64_t freeAttempt(std::string_view name, int64_t from) const;
    void setOwner(FileOwner::Owner owner);
    std::string trashPath() const; // the folder above files/

    UniqueFd files_;
    UniqueFd info_;
    // Whose the Trash is: what a move makes in it (records, placeholders) is given to them.
    FileOwner::Owner owner_{};
    bool giveAway_ = false; // the owner is not this run's user
    FileIdentity filesIdentity_;
    FileIdentity infoIdentity_; // when info_ is open
    std::string filesPath_;
    mutable std::optional<std::string> resolvedFilesPath_;
    std::string topdir_;
    // Per name numbered in this Trash: the candidate its next item starts at.
    std::unordered_map<std::string, int64_t> nextAttempt_;
};

// The Trashes one batch of moves or deletions works in, on one thread: each is opened (the way to
// it checked, its folders made) at the first item that needs it, and serves the later ones while
// it stays in place (TrashDirectory::stillInPlace); one found changed is opened afresh.
class TrashDirectories {
public:
    // TrashDirectory::forItem for an item of the batch.
    TrashDirectory* forItem(int parentFd, const FileIdentity& item, int* error,
                            TrashDirectory::Refusal* refusal = nullptr);
    // TrashDirectory::holding for an entry of the batch. Unless `checked`, a Trash kept open
    // serves without the look at its folders, for a caller that looks where an entry is missing.
    TrashDirectory* holding(std::string_view pathInTrash, std::string* name, int* error,
                            bool checked = true);
    // Drops `trash`, which an item's step found changed: the next item opens its Trash afresh.
    void forget(const TrashDirectory* trash);

private:
    TrashDirectory* kept(std::optional<TrashDirectory> opened);

    std::vector<std::unique_ptr<TrashDirectory>> open_;
};

} // namespace sorvek
