#include "Models/HeldElsewhere.h"

#include "Models/FileTree.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

namespace sorvek {

QString HeldElsewhere::note(const FileNode& node) {
    if (!node.isLinked() && !node.holdsLinks())
        return {};
    const FileTree::Held held = FileTree::held(node);
    if (held.elsewhereFiles < 1)
        return {};
    if (held.countedAt)
        return Lf("大小计在另一个硬链接处：%@", {Formatting::tildePath(held.countedAt->path())});
    return Lfn("其中 %lld 个文件（%@）已计在另一个硬链接处", {qlonglong(held.elsewhereFiles),
                                                          Formatting::bytes(held.elsewhereBytes)});
}

} // namespace sorvek
