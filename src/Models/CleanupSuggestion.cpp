/*
 * Turns one cleanup rule's items into what the interface shows: the bytes they would free, a short
 * list of distinct icons, and a title that also fits when only some of the items are taken. Sizes
 * always run through a FreedSpace::Sum, and items without a node are skipped. partNamer copies
 * everything it needs, so the function it returns does not depend on the suggestion outliving it.
 */
#include "Models/CleanupSuggestion.h"

#include "Utilities/L10n.h"

#include <algorithm>

namespace sorvek {

int64_t CleanupSuggestion::totalSize() const {
    FreedSpace::Sum sum;
    for (const auto& item : items)
        if (item.node)
            sum.add(*item.node, item.space);
    return sum.bytes();
}

// Every item of every suggestion goes into one Sum, so this need not match adding up each
// suggestion's totalSize().
int64_t CleanupSuggestion::freedBytes(const std::vector<CleanupSuggestion>& suggestions) {
    FreedSpace::Sum sum;
    for (const CleanupSuggestion& suggestion : suggestions)
        for (const auto& item : suggestion.items)
            if (item.node)
                sum.add(*item.node, item.space);
    return sum.bytes();
}

std::vector<std::string> CleanupSuggestion::iconPaths(size_t limit) const {
    std::vector<std::string> out;
    for (const auto& item : items) {
        // A limit of zero returns an empty list.
        if (out.size() >= limit)
            break;
        if (!item.iconPath)
            continue;
        if (std::find(out.begin(), out.end(), *item.iconPath) == out.end())
            out.push_back(*item.iconPath);
    }
    return out;
}

LocalText CleanupSuggestion::titleForPart(int64_t taken) const {
    return partNamer()(taken);
}

std::function<LocalText(int64_t taken)> CleanupSuggestion::partNamer() const {
    return [whole = title, key = countedTitleKey, partKey = countedPartKey,
            offered = int64_t(items.size())](int64_t taken) -> LocalText {
        // Example: with 2 items offered, taken 1 is a part, while taken 0 or 2 gives the whole
        // title.
        const bool part = taken >= 1 && taken < offered;
        if (!part)
            return whole;
        // The plural part key is formatted with the count offered first and the count taken
        // second.
        if (key && partKey)
            return LocalText::built([partKey, offered, taken] {
                return Lfn(partKey, {offered, taken});
            });
        return LocalText::built([whole, offered, taken] {
            return Lfn("%@（%lld 项中的 %lld 项）", {whole.text(), offered, taken});
        });
    };
}

} // namespace sorvek
