/*
 * Self-test commands: run scans a path with DiskScanner, prints the total, a machine-readable
 * metrics line, any unreadable-folder figures and the largest top-level items, then lays the tree
 * out as a treemap and checks its geometry with validate. runCleanup scans the same way and prints
 * the CleanupEngine suggestions. Every line goes out through print, and text taken from the disk
 * passes through printable first. Both return 0 on success and 1 when the scan yields nothing or
 * the geometry check fails.
 */
#include "SelfTest.h"

#include "Cleanup/CleanupEngine.h"
#include "Layout/Treemap.h"
#include "Scanner/DiskScanner.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

#include <QRectF>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace sorvek::SelfTest {

namespace {

// Half a pixel of slack: a child may pass its parent's edge by up to this much. Sibling overlaps
// are measured against a copy shrunk by it and must still exceed it before they count.
constexpr double kTolerance = 0.5;

// Flushes after every line, so each line reaches the stream at once, even when it is a pipe.
void print(std::FILE* out, const QString& line) {
    std::fputs(line.toUtf8().constData(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

// A name as one printable run: control characters (and line or paragraph separators) are shown
// escaped, so a file name can neither break a line nor pass for a line of its own or steer the
// terminal. The backslash is escaped too, so what is shown reads back unambiguously.
QString printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Iterates UTF-16 code units, so a character outside the basic plane arrives as two surrogate
    // halves; their category is Other_Surrogate, so they pass through unchanged and stay paired.
    for (QChar c : text) {
        char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            out += QStringLiteral("\\\\");
            continue;
        case u'\n':
            out += QStringLiteral("\\n");
            continue;
        case u'\r':
            out += QStringLiteral("\\r");
            continue;
        case u'\t':
            out += QStringLiteral("\\t");
            continue;
        default:
            break;
        }
        auto category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            out += u < 0x80 ? QString::asprintf("\\x%02x", unsigned(u))
                            : QString::asprintf("\\u%04x", unsigned(u));
        else
            out += c;
    }
    return out;
}

// fromUtf8 turns invalid byte sequences into replacement characters, so the shown name need not
// match the bytes on disk.
QString printable(std::string_view bytes) {
    return printable(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A size in exactly 10 characters: padded on the right, or cut.
QString padded(const QString& text) {
    // With truncation on, "1.5 GB" becomes "1.5 GB" plus four spaces, and anything longer than 10
    // characters is cut to 10.
    return text.leftJustified(10, u' ', true);
}

} // namespace

// Sorts a copy of the child pointers, so the node's own order is untouched; stable_sort keeps the
// listed order among equal sizes.
void printTop(const FileNode& node, int count, std::FILE* out) {
    auto span = node.children();
    std::vector<const FileNode*> children(span.begin(), span.end());
    std::stable_sort(children.begin(), children.end(),
                     [](const FileNode* a, const FileNode* b) { return a->size() > b->size(); });
    // The count is clamped at 0 before the size_t cast, so a negative count shows nothing instead
    // of wrapping to a huge limit.
    size_t shown = std::min(children.size(), size_t(std::max(count, 0)));
    for (size_t i = 0; i < shown; ++i) {
        const FileNode* child = children[i];
        QString mark = child->isDirectory() ? QStringLiteral("📁") : QStringLiteral("  ");
        print(out, QStringLiteral("  ") + mark + u' ' + padded(Formatting::bytes(child->size())) +
                       u' ' + printable(child->name()));
    }
}

// Depth-first walk with an explicit stack; every node counts as one rectangle, the root included.
// Empty child rectangles are skipped by the containment check.
Stats validate(const TreemapNode& root) {
    Stats stats;
    std::vector<const TreemapNode*> stack{&root};
    while (!stack.empty()) {
        const TreemapNode* node = stack.back();
        stack.pop_back();
        stats.rectangles += 1;
        QRectF container = node->rect.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
        for (const auto& child : node->children) {
            const QRectF& r = child->rect;
            if (r.isEmpty())
                continue;
            // The overflow is the largest distance any edge passes the grown parent. Example: a
            // parent spanning 0 to 100 grows to 100.5, so a child reaching 101 overflows by 0.5.
            double amount = std::max({container.left() - r.left(), r.right() - container.right(),
                                      container.top() - r.top(), r.bottom() - container.bottom()});
            if (amount > 0) {
                stats.overflows += 1;
                stats.maxOverflow = std::max(stats.maxOverflow, amount);
            }
        }
        const auto& kids = node->children;
        // Compares each unordered pair of siblings once, so the cost grows with the square of a
        // node's child count.
        for (size_t i = 0; i < kids.size(); ++i) {
            QRectF shrunk =
                kids[i]->rect.adjusted(kTolerance, kTolerance, -kTolerance, -kTolerance);
            if (shrunk.width() < 0 || shrunk.height() < 0)
                continue; // nothing left of it after shrinking
            for (size_t j = i + 1; j < kids.size(); ++j) {
                const QRectF& other = kids[j]->rect;
                double width =
                    std::min(shrunk.right(), other.right()) - std::max(shrunk.left(), other.left());
                double height =
                    std::min(shrunk.bottom(), other.bottom()) - std::max(shrunk.top(), other.top());
                // Example with equal vertical spans 0 to 10: siblings at 0 to 10 and 9 to 20 give
                // shrunk 0.5 to 9.5, so the width is 0.5, which is not counted; starting the
                // second at 8 gives 1.5, which is counted.
                if (width > kTolerance && height > kTolerance) {
                    stats.overlaps += 1;
                    stats.maxOverlap = std::max(stats.maxOverlap, std::min(width, height));
                }
            }
        }
        // Pushed in reverse, so children are popped and checked in their listed order.
        for (size_t i = kids.size(); i-- > 0;)
            stack.push_back(kids[i].get());
    }
    return stats;
}

int run(const std::string& path, std::optional<int64_t> concurrency, bool usesBulkMetadata,
        std::FILE* out) {
    print(out, L("== Sorvek 自检 =="));
    QString scanLine = L("扫描：") + printable(DiskScanner::absolutePath(path));
    if (concurrency)
        scanLine += Lf("（并发 %lld）", {*concurrency});
    print(out, scanLine);

    std::optional<int> workers;
    // Clamped to the int range first, so a huge requested value is not wrapped by the narrowing
    // cast.
    if (concurrency)
        workers = int(std::clamp<int64_t>(*concurrency, INT32_MIN, INT32_MAX));
    DiskScanner scanner(workers, false, false, {}, {}, usesBulkMetadata);
    std::mutex lock;
    int64_t files = 0;
    ScanProgress latest;
    // The scanner may call this on worker threads, hence the mutex; files holds the latest
    // reported count, which is why the summary says "about".
    scanner.onProgress = [&](ScanProgress p) {
        std::lock_guard guard(lock);
        files = p.files;
        latest = std::move(p);
    };

    auto started = std::chrono::steady_clock::now();
    NodeRef root = scanner.scan(path);
    double t = seconds(started);
    if (!root) {
        print(out, L("❌ 扫描失败或被取消"));
        return 1;
    }
    std::lock_guard guard(lock); // the workers are done; this only orders the reads
    print(out,
          Lfn("扫描完成：%@（约 %d 个文件，%.2fs）", {Formatting::bytes(root->size()), files, t}));
    // A machine-readable line: never translated, its figures never grouped.
    print(out, QString::asprintf("SCAN_METRICS backend=%s seconds=%.6f files=%lld bytes=%lld",
                                 usesBulkMetadata ? "bulk" : "foundation", t, (long long)files,
                                 (long long)root->size()));
    // The counts and samples come from the last progress snapshot received, and are printed only
    // when at least one folder could not be read.
    if (latest.unreadableDirectories >= 1) {
        print(out, QString::asprintf("UNREADABLE 总计=%lld 授权可解=%lld 系统权限保护=%lld",
                                     (long long)latest.unreadableDirectories,
                                     (long long)latest.permissionDeniedDirectories,
                                     (long long)latest.systemProtectedDirectories));
        for (const auto& sample : latest.unreadableSamples)
            print(out, QStringLiteral("  · ") + printable(sample));
    }
    print(out, L("顶层子项：") + QString::number(root->childCount()));
    printTop(*root, 8, out);

    auto layoutStarted = std::chrono::steady_clock::now();
    // Lays the tree out on a fixed 1200 by 800 canvas, so the pixel tolerances above apply at that
    // scale.
    auto layout = Treemap::layout(root, QSizeF(1200, 800), 6, false);
    double t2 = seconds(layoutStarted);
    Stats stats = validate(*layout);
    print(out, Lfn("布局完成：%d 个矩形（%.3fs）", {stats.rectangles, t2}));
    // Any overlap or overflow at all fails the test with exit code 1, and the worst amounts are
    // printed.
    if (stats.overlaps != 0 || stats.overflows != 0) {
        print(out, Lf("❌ 几何校验失败：重叠 %d 处，越界 %d 处", {stats.overlaps, stats.overflows}));
        print(out,
              Lf("   最大重叠：%.2f px，最大越界：%.2f px", {stats.maxOverlap, stats.maxOverflow}));
        return 1;
    }
    print(out, L("✅ 几何校验通过：兄弟矩形不重叠、子矩形均在父矩形内"));
    return 0;
}

int runCleanup(const std::string& path, std::FILE* out) {
    print(out, L("== Sorvek 清理引擎自检 =="));
    print(out, L("扫描：") + printable(DiskScanner::absolutePath(path)));
    // Uses the default worker count and bulk metadata, with no progress callback or cancellation
    // check.
    DiskScanner scanner(std::nullopt, false, false, {}, {}, true);
    NodeRef root = scanner.scan(path);
    if (!root) {
        print(out, L("❌ 扫描失败"));
        return 1;
    }
    print(out, L("扫描完成：") + Formatting::bytes(root->size()));

    auto suggestions = CleanupEngine::analyze(root, {});
    // No suggestions is not a failure: the command still returns 0.
    if (suggestions.empty()) {
        print(out, L("（未识别到可清理项）"));
        return 0;
    }
    const int64_t total = CleanupSuggestion::freedBytes(suggestions);
    print(out, Lfn("可释放：%@，共 %lld 条建议",
                   {Formatting::bytes(total), qint64(suggestions.size())}) +
                   u'\n');
    for (const auto& suggestion : suggestions) {
        QString tier = suggestion.tier == CleanupTier::safe ? L("🟢安全") : L("🟠检查");
        print(out, tier + u' ' + padded(Formatting::bytes(suggestion.totalSize())) + u' ' +
                       printable(suggestion.title.text()) +
                       Lfn("（%lld 项）", {qint64(suggestion.items.size())}));
        print(out, QStringLiteral("        ") + printable(suggestion.detail.text()));
    }
    return 0;
}

} // namespace sorvek::SelfTest
