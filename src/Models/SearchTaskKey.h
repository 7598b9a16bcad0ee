#pragma once

#include "Models/FileNode.h"

#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace sorvek {

// What a running search stands for: a new query, folder or tree version starts a new search.
struct SearchTaskKey {
    QString query;
    const FileNode* subjectID = nullptr; // identity of the folder searched under; null: none
    int64_t version = 0;                 // the tree version shown

    friend bool operator==(const SearchTaskKey&, const SearchTaskKey&) = default;
};

inline size_t qHash(const SearchTaskKey& key, size_t seed = 0) {
    // The query, a presence tag, the identity when present, then the version.
    if (key.subjectID)
        return qHashMulti(seed, key.query, 1, key.subjectID, qint64(key.version));
    return qHashMulti(seed, key.query, 0, qint64(key.version));
}

} // namespace sorvek

template <> struct std::hash<sorvek::SearchTaskKey> {
    size_t operator()(const sorvek::SearchTaskKey& key) const noexcept { return qHash(key); }
};
