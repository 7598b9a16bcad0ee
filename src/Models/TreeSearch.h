#pragma once

#include "Models/CancellationFlag.h"
#include "Models/FileNode.h"
#include "Models/SearchHit.h"

#include <QString>

#include <cstdint>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace sorvek::TreeSearch {

inline constexpr int kHitLimit = 50;
inline constexpr int kPollInterval = 128; // examined nodes between cancellation checks

// The best names under `under` (never `under` itself), best first, at most 50: higher score,
// then larger size, then the order the walk met them. Packages can be hits but are not entered;
// treemap aggregates are skipped. Asks `isCancelled` before the walk, every 128 examined nodes
// and after the walk; once it says stop the answer is empty, never partial. Runs on the
// caller's thread and takes no lock: run it inside TreeAccess::read. `matched`, when given,
// receives how many names matched in all, the hits among them (0 when the answer is empty).
std::vector<SearchHit> search(const QString& query, const NodeRef& under,
                              const std::function<bool()>& isCancelled, int64_t* matched = nullptr);

// The search as a background job: runs on the shared user-initiated pool as a tree reader and
// hands the hits and the number of all matches to `done` on the main thread, once, unless
// `context` is gone by then. Cancel the returned flag to end the walk early; `done` then gets
// an empty list.
std::shared_ptr<CancellationFlag>
run(const QString& query, NodeRef under, QObject* context,
    std::function<void(std::vector<SearchHit>, int64_t matched)> done);

} // namespace sorvek::TreeSearch
