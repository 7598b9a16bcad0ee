#include "Models/CleanupHistoryStore.h"

#include "Utilities/CachedJsonStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sorvek {

namespace {

// What the file holds: the totals every build reads, and the items followed under a key older
// builds ignore (and drop when they write the file: their items are then no longer followed).
struct HistoryFile {
    CleanupHistory history;
    std::vector<RecordedMove> moves;
    std::vector<FreedTogether> together; // their places in `moves`
};

// Each item is an array: its place in the Trash, where it came from, device, inode, kind (0 a
// file, 1 a folder, 2 a link), bytes, and its birth time in nanoseconds where known. Arrays,
// not objects: a file of thousands of items is read whole at every change, and objects would
// take twice the memory to read.
constexpr const char* kMovesKey = "inTrash";
enum Kind { file = 0, folder = 1, link = 2 };
// What the items freed only together: each an array of the bytes, then the places of the items
// in the list above. Builds that do not know the key drop it with any change they write, which
// leaves no place pointing at another item.
constexpr const char* kTogetherKey = "inTrashTogether";
// The share of the file those may take, the newest kept.
constexpr size_t kMaxTogetherFileBytes = CleanupHistoryStore::kMaxMovesFileBytes / 4;

// Paths are bytes: written percent-encoded, as a Trash record writes them, so any name survives.
QString encodePath(const std::string& path) {
    return QString::fromLatin1(
        QByteArray(path.data(), qsizetype(path.size())).toPercentEncoding("/"));
}

std::optional<std::string> decodePath(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromPercentEncoding(value.toString().toUtf8());
    if (bytes.isEmpty() || bytes.front() != '/')
        return std::nullopt;
    return bytes.toStdString();
}

std::optional<RecordedMove> decodeMove(const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray item = value.toArray();
    if (item.size() != 6 && item.size() != 7)
        return std::nullopt;
    auto trash = decodePath(item.at(0));
    auto from = decodePath(item.at(1));
    // Device and inode numbers are unsigned 64-bit: kept as the signed integer of their bits.
    auto device = StateFile::decodeInt64(item.at(2));
    auto inode = StateFile::decodeInt64(item.at(3));
    auto kind = StateFile::decodeInt64(item.at(4));
    auto bytes = StateFile::decodeInt64(item.at(5));
    auto birth = item.size() == 7 ? StateFile::decodeInt64(item.at(6)) : std::nullopt;
    if (!trash || !from || !device || !inode || *inode == 0 || !kind || *kind < file ||
        *kind > link || !bytes || (item.size() == 7 && !birth))
        return std::nullopt;
    RecordedMove move;
    move.trashPath = std::move(*trash);
    move.originalPath = std::move(*from);
    move.arrived.device = uint64_t(*device);
    move.arrived.inode = uint64_t(*inode);
    move.arrived.isDirectory = *kind == folder;
    move.arrived.isSymlink = *kind == link;
    move.arrived.bytes = *bytes;
    move.arrived.birthNs = birth;
    return move;
}

QJsonArray encodeMove(const RecordedMove& move) {
    QJsonArray item{encodePath(move.trashPath),
                    encodePath(move.originalPath),
                    qint64(move.arrived.device),
                    qint64(move.arrived.inode),
                    move.arrived.isSymlink     ? link
                    : move.arrived.isDirectory ? folder
                                               : file,
                    qint64(move.arrived.bytes)};
    if (move.arrived.birthNs)
        item.append(qint64(*move.arrived.birthNs));
    return item;
}

std::optional<CleanupHistory> totalsFrom(const QJsonObject& object) {
    CleanupHistory history;
    // Each key is optional and may be null; present with another type spoils the file.
    const QJsonValue date = object.value(QLatin1String("lastCleanupDate"));
    if (!date.isUndefined() && !date.isNull()) {
        history.lastCleanupDate = StateFile::decodeDate(date);
        if (!history.lastCleanupDate)
            return std::nullopt;
    }
    for (auto [key, field] : {std::pair{"totalFreedBytes", &history.totalFreedBytes},
                              std::pair{"cleanupCount", &history.cleanupCount}}) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            continue;
        auto number = StateFile::decodeInt64(value);
        if (!number)
            return std::nullopt;
        *field = *number;
    }
    return history;
}

QJsonObject objectOf(const CleanupHistory& history) {
    QJsonObject object;
    if (history.lastCleanupDate)
        object.insert(QLatin1String("lastCleanupDate"),
                      StateFile::encodeDate(*history.lastCleanupDate));
    object.insert(QLatin1String("totalFreedBytes"), qint64(history.totalFreedBytes));
    object.insert(QLatin1String("cleanupCount"), qint64(history.cleanupCount));
    return object;
}

struct HistoryCodec {
    static std::optional<HistoryFile> decode(const QByteArray& json, bool* dropped) {
        auto object = StateFile::jsonObject(json);
        auto history = object ? totalsFrom(*object) : std::nullopt;
        if (!history)
            return std::nullopt;
        HistoryFile file{*history, {}, {}};
        // The items are independent of the totals and of one another: one that does not read
        // is dropped, the rest and the totals stay.
        const QJsonValue moves = object->value(QLatin1String(kMovesKey));
        if (moves.isUndefined() || moves.isNull())
            return file;
        bool lost = !moves.isArray();
        // Each item's place as written, and where it is now: none for one dropped.
        std::vector<std::optional<uint32_t>> places;
        if (moves.isArray()) {
            const QJsonArray items = moves.toArray();
            file.moves.reserve(size_t(items.size()));
            for (const QJsonValue& item : items) {
                if (auto move = decodeMove(item)) {
                    places.push_back(uint32_t(file.moves.size()));
                    file.moves.push_back(std::move(*move));
                } else {
                    places.push_back(std::nullopt);
                    lost = true;
                }
            }
        }
        const QJsonValue together = object->value(QLatin1String(kTogetherKey));
        if (together.isArray()) {
            for (const QJsonValue& value : together.toArray()) {
                const QJsonArray entry = value.toArray();
                // A record without its bytes reads as 0 and is dropped below.
                const int64_t bytes =
                    entry.isEmpty() ? 0 : StateFile::decodeInt64(entry.at(0)).value_or(0);
                FreedTogether freed{bytes, {}};
                for (qsizetype i = 1; i < entry.size(); ++i) {
                    auto at = StateFile::decodeInt64(entry.at(i));
                    if (at && *at >= 0 && size_t(*at) < places.size() && places[size_t(*at)])
                        freed.moves.push_back(*places[size_t(*at)]);
                }
                if (bytes >= 1 && !freed.moves.empty())
                    file.together.push_back(std::move(freed));
                else
                    lost = true;
            }
        } else if (!together.isUndefined() && !together.isNull()) {
            lost = true;
        }
        if (lost && dropped)
            *dropped = true;
        return file;
    }

    static std::optional<QByteArray> encode(const HistoryFile& file) {
        QJsonObject object = objectOf(file.history);
        if (!file.moves.empty()) {
            QJsonArray moves;
            for (const RecordedMove& move : file.moves)
                moves.append(encodeMove(move));
            object.insert(QLatin1String(kMovesKey), moves);
        }
        if (!file.together.empty()) {
            QJsonArray together;
            for (const FreedTogether& freed : file.together) {
                QJsonArray entry{qint64(freed.bytes)};
                for (const uint32_t at : freed.moves)
                    entry.append(qint64(at));
                together.append(entry);
            }
            object.insert(QLatin1String(kTogetherKey), together);
        }
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
};

using HistoryStore = CachedJsonStore<HistoryFile, HistoryCodec>;

HistoryStore& historyStore() {
    // Never destroyed: quit must not wait for a write that hangs on a network disk.
    static auto* s = new HistoryStore("sorvek.cleanup.save", "cleanup.json");
    return *s;
}

// Sums stop at the largest figure instead of wrapping: a hand-written or damaged file may hold
// any number, and a sum that wrapped would turn a put-back into a gain.
int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

// What a path takes in the file: percent-encoded as encodePath writes it.
size_t encodedSize(const std::string& path) {
    size_t size = 0;
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                           (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' ||
                           b == '~' || b == '/';
        size += plain ? 1 : 3;
    }
    return size;
}

size_t digits(int64_t n) {
    return std::to_string(n).size();
}

// What an item takes in the file as encodeMove writes it, and the comma before it.
size_t encodedSize(const RecordedMove& move) {
    size_t size = encodedSize(move.trashPath) + encodedSize(move.originalPath) + 4 /* quotes */ +
                  2 /* brackets */ + 1 /* comma before */ + 5 /* commas */ +
                  digits(int64_t(move.arrived.device)) + digits(int64_t(move.arrived.inode)) +
                  1 /* kind */ + digits(move.arrived.bytes);
    if (move.arrived.birthNs)
        size += 1 + digits(*move.arrived.birthNs);
    return size;
}

// Takes the items marked in `out` out of the list, and out of what they freed together; an
// entry that follows no item any more goes too.
void eraseMoves(HistoryFile& file, const std::vector<bool>& out) {
    std::vector<uint32_t> placeOf(file.moves.size());
    uint32_t kept = 0;
    for (size_t i = 0; i < file.moves.size(); ++i)
        placeOf[i] = out[i] ? UINT32_MAX : kept++;
    size_t index = 0;
    std::erase_if(file.moves, [&](const RecordedMove&) { return out[index++]; });
    std::erase_if(file.together, [&](FreedTogether& freed) {
        std::erase_if(freed.moves, [&](uint32_t& at) {
            at = at < placeOf.size() ? placeOf[at] : UINT32_MAX;
            return at == UINT32_MAX;
        });
        return freed.moves.empty();
    });
}

// Keeps the newest items within the limits.
void trim(HistoryFile& file) {
    size_t kept = 0;
    size_t fileBytes = 0;
    for (auto it = file.moves.rbegin();
         it != file.moves.rend() && kept < CleanupHistoryStore::kMaxMoves; ++it, ++kept) {
        fileBytes += encodedSize(*it);
        if (fileBytes > CleanupHistoryStore::kMaxMovesFileBytes)
            break;
    }
    std::vector<bool> out(file.moves.size(), false);
    std::fill(out.begin(), out.end() - ptrdiff_t(kept), true);
    eraseMoves(file, out);
    size_t togetherBytes = 0;
    size_t together = 0;
    for (auto it = file.together.rbegin(); it != file.together.rend(); ++it, ++together) {
        togetherBytes += 3 + digits(it->bytes);
        for (const uint32_t at : it->moves)
            togetherBytes += 1 + digits(at);
        if (togetherBytes > kMaxTogetherFileBytes)
            break;
    }
    file.together.erase(file.together.begin(), file.together.end() - ptrdiff_t(together));
}

// Takes the items among `which` out of the list; answers the bytes they had added, and where
// they were put back, what they had freed together with others: those files are back too.
int64_t takeOut(HistoryFile& file, const std::vector<RecordedMove>& which, bool putBack) {
    MoveIndex<bool> wanted;
    for (const RecordedMove& move : which)
        wanted.add(move.trashPath, move.arrived, true);
    int64_t bytes = 0;
    std::vector<bool> out(file.moves.size(), false);
    for (size_t i = 0; i < file.moves.size(); ++i) {
        const RecordedMove& move = file.moves[i];
        if (!wanted.find(move.trashPath, move.arrived))
            continue;
        out[i] = true;
        bytes = saturatingAdd(bytes, std::max<int64_t>(move.arrived.bytes, 0));
    }
    if (putBack)
        std::erase_if(file.together, [&](const FreedTogether& freed) {
            const bool back = std::any_of(freed.moves.begin(), freed.moves.end(), [&](uint32_t at) {
                return at < out.size() && out[at];
            });
            if (back)
                bytes = saturatingAdd(bytes, std::max<int64_t>(freed.bytes, 0));
            return back;
        });
    eraseMoves(file, out);
    return bytes;
}

// A change is kept, and copied, until it is written: a list it names is shared, not copied.
using SharedMoves = std::shared_ptr<const std::vector<RecordedMove>>;

const CleanupHistory& totalsOf(const HistoryFile& file) {
    return file.history;
}

} // namespace

CleanupHistory CleanupHistoryStore::load() {
    return historyStore().read(totalsOf);
}

CleanupHistory CleanupHistoryStore::record(int64_t freed, Date now,
                                           std::vector<RecordedMove> moves,
                                           std::vector<FreedTogether> together) {
    return historyStore().update(
        [=,
         moves = SharedMoves(std::make_shared<const std::vector<RecordedMove>>(std::move(moves))),
         together = std::make_shared<const std::vector<FreedTogether>>(std::move(together))](
            HistoryFile& file) {
            CleanupHistory& history = file.history;
            history.totalFreedBytes =
                std::max<int64_t>(saturatingAdd(history.totalFreedBytes, freed), 0);
            history.cleanupCount = std::max<int64_t>(saturatingAdd(history.cleanupCount, 1), 0);
            history.lastCleanupDate = now;
            if (moves->empty())
                return;
            const size_t first = file.moves.size();
            file.moves.insert(file.moves.end(), moves->begin(), moves->end());
            for (const FreedTogether& freed : *together) {
                FreedTogether& added = file.together.emplace_back(freed);
                std::erase_if(added.moves, [&](uint32_t at) { return at >= moves->size(); });
                for (uint32_t& at : added.moves)
                    at += uint32_t(first);
                if (added.moves.empty() || added.bytes < 1)
                    file.together.pop_back();
            }
            trim(file);
        },
        totalsOf);
}

CleanupHistory CleanupHistoryStore::putBack(std::vector<RecordedMove> found) {
    return historyStore().update(
        [found = SharedMoves(std::make_shared<const std::vector<RecordedMove>>(std::move(found)))](
            HistoryFile& file) {
            // Never more than the total: a put-back lowers it, at most to nothing.
            const int64_t total = std::max<int64_t>(file.history.totalFreedBytes, 0);
            file.history.totalFreedBytes =
                total - std::min(takeOut(file, *found, true), total);
        },
        totalsOf);
}

void CleanupHistoryStore::forget(std::vector<RecordedMove> gone) {
    historyStore().update(
        [gone = SharedMoves(std::make_shared<const std::vector<RecordedMove>>(std::move(gone)))](
            HistoryFile& file) { takeOut(file, *gone, false); },
        [](const HistoryFile&) { return 0; });
}

std::vector<RecordedMove> CleanupHistoryStore::moves() {
    return historyStore().read([](const HistoryFile& file) { return file.moves; });
}

bool CleanupHistoryStore::hasMoves() {
    return historyStore().read([](const HistoryFile& file) { return !file.moves.empty(); });
}

bool CleanupHistoryStore::flush(std::optional<std::chrono::milliseconds> bound) {
    return historyStore().flush(bound);
}

void CleanupHistoryStore::setFileOverride(std::optional<std::string> path) {
    historyStore().setFileOverride(std::move(path));
}

void CleanupHistoryStore::resetForTesting() {
    historyStore().reset();
}

std::optional<CleanupHistory> CleanupHistoryStore::decode(const QByteArray& json) {
    auto object = StateFile::jsonObject(json);
    return object ? totalsFrom(*object) : std::nullopt;
}

std::optional<QByteArray> CleanupHistoryStore::encode(const CleanupHistory& history) {
    return QJsonDocument(objectOf(history)).toJson(QJsonDocument::Compact);
}

} // namespace sorvek
