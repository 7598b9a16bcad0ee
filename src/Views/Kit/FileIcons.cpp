/*
 * Keeps a process-wide, mutex-guarded cache from path to icon image and fills it on a one-thread
 * pool. prepare must first run on the main thread to capture the style's folder and file icons and
 * an IconTheme built from the search paths. lookUp picks a MIME type from lstat and the file name
 * alone. It then tries, in turn, an image already found for that icon name, the theme file, the
 * generic name, the style icon and a drawn symbol. loadAndCache stores results first in first out
 * up to kLimit; icon and prefetch queue that work and post results back through deliver.
 */
#include "Views/Kit/FileIcons.h"

#include "Platform/IconTheme.h"
#include "Utilities/PoolsAtExit.h"
#include "Utilities/PostToMain.h"
#include "Views/Kit/Symbols.h"

#include <QApplication>
#include <QFile>
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QThread>
#include <QThreadPool>

#include <sys/stat.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace sorvek {

namespace {

// Two locks split the data: lock covers the per-path cache and its eviction order, and baseLock
// covers what lookUp reuses across paths. Only clearForTesting holds both, taking lock first.
struct State {
    std::mutex lock; // guards cache and order together
    std::unordered_map<std::string, QImage> cache;
    std::deque<std::string> order; // insertion order, oldest first

    std::mutex baseLock;
    QImage folderIcon; // from the desktop style, captured on the main thread
    QImage fileIcon;
    QHash<QString, QImage> byIconName;      // theme icons already rasterised
    std::shared_ptr<const IconTheme> theme; // the desktop's theme, named on the main thread
    // Set last, under baseLock, so once it reads true the captured icons and theme are in place.
    std::atomic<bool> prepared{false};
};

State& state() {
    // Never destroyed: pool jobs may still use it while the process exits.
    static auto* s = new State;
    return *s;
}

QThreadPool& queue() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool();
        p->setObjectName(QStringLiteral("app.sorvek.file-icons"));
        p->setMaxThreadCount(1); // serial: jobs run one at a time, in order
        // A negative timeout keeps the single worker thread alive between jobs.
        p->setExpiryTimeout(-1);
        return PoolsAtExit::add(p);
    }();
    return *pool;
}

bool onMainThread() {
    auto* app = QCoreApplication::instance();
    // False before any QCoreApplication exists, so prepare then does nothing.
    return app && QThread::currentThread() == app->thread();
}

QImage imageOfIcon(const QIcon& icon) {
    if (icon.isNull())
        return {};
    QImage img(FileIcons::kPixelSide, FileIcons::kPixelSide, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    icon.paint(&p, img.rect());
    p.end();
    return img;
}

// Reads a theme icon's image file: the worker only reads and scales files, it never asks the
// toolkit's icon loader (which belongs to the GUI thread).
QImage imageOfFile(const std::string& file) {
    // 4 << 20 is 4 MiB; larger files are refused before opening, and the read never takes more
    // than that.
    constexpr qint64 kFileLimit = 4 << 20;
    const QString name = QFile::decodeName(file.c_str());
    QFile f(name);
    if (file.empty() || f.size() > kFileLimit || !f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.read(kFileLimit);
    // An SVG is rendered straight onto the 96 × 96 canvas; other formats decode at their own size
    // and are scaled later by rasterize.
    if (name.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer svg(bytes);
        if (!svg.isValid())
            return {};
        QImage img(FileIcons::kPixelSide, FileIcons::kPixelSide,
                   QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        svg.render(&p, QRectF(img.rect()));
        return img;
    }
    QImage img = QImage::fromData(bytes);
    if (img.isNull() || img.width() > 4096 || img.height() > 4096)
        return {};
    return img;
}

QImage symbolImage(const QString& symbol) {
    // Passes the cache's logical side with ratio 2.0; lookUp still redraws the result through
    // rasterize.
    return Symbols::image(symbol, QColor(0x8A, 0x95, 0x9E), FileIcons::kLogicalSide, 2.0);
}

// Runs `fn` on the main thread unless the context (when one was given) is gone by then. The
// guard is only ever read there.
void deliver(QPointer<QObject> guard, bool hasContext, std::function<void()> fn) {
    postToMain([guard, hasContext, fn = std::move(fn)] {
        // With no context the call always runs; with one, the QPointer is read on the main thread,
        // so an object deleted meanwhile gets no call.
        if (!hasContext || guard)
            fn();
    });
}

} // namespace

void FileIcons::prepare() {
    std::atomic<bool>& done = state().prepared;
    // Only a main-thread call under a QApplication does any work; elsewhere prepared stays false
    // and the style icons stay null.
    if (done.load() || !onMainThread() ||
        !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QFileIconProvider provider;
    QImage folder = rasterize(imageOfIcon(provider.icon(QFileIconProvider::Folder)));
    QImage file = rasterize(imageOfIcon(provider.icon(QFileIconProvider::File)));
    std::vector<std::string> folders;
    for (const QString& path : QIcon::themeSearchPaths())
        if (!path.startsWith(u':')) // resources hold no desktop theme
            folders.push_back(QFile::encodeName(path).toStdString());
    folders.push_back("/usr/share/pixmaps");
    QString name = QIcon::themeName();
    if (name.isEmpty())
        name = QIcon::fallbackThemeName();
    auto theme = std::make_shared<const IconTheme>(std::move(folders),
                                                   QFile::encodeName(name).toStdString());
    // Everything captured is published together under baseLock.
    std::lock_guard lock(state().baseLock);
    state().folderIcon = folder;
    state().fileIcon = file;
    state().theme = std::move(theme);
    done = true;
}

QImage FileIcons::cached(const std::string& path) {
    std::lock_guard lock(state().lock);
    auto it = state().cache.find(path);
    return it == state().cache.end() ? QImage() : it->second;
}

std::vector<std::string> FileIcons::uncached(const std::vector<std::string>& paths) {
    std::vector<std::string> missing;
    std::lock_guard lock(state().lock);
    for (const auto& p : paths)
        if (!state().cache.count(p))
            missing.push_back(p);
    return missing;
}

QImage FileIcons::rasterize(const QImage& source) {
    if (source.isNull())
        return source;
    QImage img(kPixelSide, kPixelSide, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return source;
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QImage src = source;
        // The ratio is reset so drawImage fills the rectangle by pixels. The result then gets a
        // ratio of 96 / 48 = 2, so it paints at 48 logical pixels.
        src.setDevicePixelRatio(1);
        p.drawImage(QRectF(0, 0, kPixelSide, kPixelSide), src);
    }
    img.setDevicePixelRatio(qreal(kPixelSide) / kLogicalSide);
    return img;
}

QImage FileIcons::lookUp(const std::string& path) {
    struct stat st {};
    // lstat describes a symlink as itself and never follows it; a failed call yields a null image.
    if (::lstat(path.c_str(), &st) != 0)
        return {};

    QString mimeName;
    if (S_ISDIR(st.st_mode)) {
        mimeName = QStringLiteral("inode/directory");
    } else if (S_ISLNK(st.st_mode)) {
        mimeName = QStringLiteral("inode/symlink");
    } else if (S_ISFIFO(st.st_mode)) {
        mimeName = QStringLiteral("inode/fifo");
    } else if (S_ISSOCK(st.st_mode)) {
        mimeName = QStringLiteral("inode/socket");
    } else if (S_ISCHR(st.st_mode)) {
        mimeName = QStringLiteral("inode/chardevice");
    } else if (S_ISBLK(st.st_mode)) {
        mimeName = QStringLiteral("inode/blockdevice");
    }

    static QMimeDatabase db; // thread-safe
    QMimeType mime;
    // Regular files are matched by the extension of the last path component, never by content;
    // "/a/b/report.pdf" is matched as "report.pdf".
    if (mimeName.isEmpty()) {
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        mime = db.mimeTypeForFile(QString::fromUtf8(name.data(), qsizetype(name.size())),
                                  QMimeDatabase::MatchExtension);
    } else {
        mime = db.mimeTypeForName(mimeName);
    }

    const bool isDir = S_ISDIR(st.st_mode);
    const QString iconName = isDir ? QStringLiteral("folder") : mime.iconName();
    const QString generic = isDir ? QString() : mime.genericIconName();

    State& s = state();
    {
        std::lock_guard lock(s.baseLock);
        // For a folder the style's folder icon wins. Other names reuse an image already found for
        // the same icon name, so many .txt files cost one theme search.
        if (isDir && !s.folderIcon.isNull())
            return s.folderIcon; // the desktop's own folder icon
        auto it = s.byIconName.constFind(iconName);
        if (it != s.byIconName.constEnd())
            return *it;
    }
    // The theme is copied out under the lock, so the file reads below run unlocked while the
    // shared_ptr keeps it alive.
    std::shared_ptr<const IconTheme> theme;
    {
        std::lock_guard lock(s.baseLock);
        theme = s.theme;
    }
    QImage img;
    if (theme && !iconName.isEmpty())
        img = rasterize(imageOfFile(theme->find(iconName.toStdString(), kPixelSide)));
    if (theme && img.isNull() && !generic.isEmpty())
        img = rasterize(imageOfFile(theme->find(generic.toStdString(), kPixelSide)));
    // Falls back from the specific theme icon to the generic one, then the style icon, then a
    // drawn symbol.
    if (img.isNull()) {
        std::lock_guard lock(s.baseLock);
        img = isDir ? s.folderIcon : s.fileIcon;
    }
    if (img.isNull())
        img = rasterize(
            symbolImage(isDir ? QStringLiteral("folder.fill") : QStringLiteral("doc.fill")));
    std::lock_guard lock(s.baseLock);
    // Fallback images are stored under the icon name too, so a name missing from the theme is not
    // searched for again until clearForTesting.
    if (!iconName.isEmpty())
        s.byIconName.insert(iconName, img);
    return img;
}

QImage FileIcons::loadAndCache(const std::string& path) {
    if (QImage hit = cached(path); !hit.isNull())
        return hit;
    // prepare does nothing off the main thread, so worker loads rely on icon or prefetch having
    // called it first.
    if (onMainThread())
        prepare();
    QImage img = lookUp(path);
    if (img.isNull())
        return img; // nothing at the path: cache nothing, ask again next time

    State& s = state();
    std::lock_guard lock(s.lock);
    // Two loads of one path can race because lookUp runs unlocked; the first insert stays, and the
    // later image is returned without being stored.
    if (s.cache.count(path))
        return img; // another caller won; the earlier image stays
    const size_t before = s.order.size();
    s.cache.emplace(path, img);
    s.order.push_back(path);
    // Evicts after inserting: with 600 entries already there, the next insert drops the oldest and
    // leaves 600.
    if (before >= kLimit) {
        s.cache.erase(s.order.front());
        s.order.pop_front();
    }
    return img;
}

void FileIcons::icon(const std::string& path, const QObject* context,
                     std::function<void(LoadedIcon)> done) {
    prepare();
    // QPointer needs a non-const pointer; deliver only tests the guard.
    QPointer<QObject> guard(const_cast<QObject*>(context));
    const bool hasContext = context != nullptr;
    handoff::start(queue(), [path, guard, hasContext, done = std::move(done)] {
        QImage img = loadAndCache(path);
        deliver(guard, hasContext, [done, img] { done(LoadedIcon{img}); });
    });
}

void FileIcons::prefetch(const std::vector<std::string>& paths, const QObject* context,
                         std::function<void()> done) {
    prepare();
    // Checked now, on the caller's thread; loadAndCache checks again, so a path cached meanwhile
    // costs only a lookup.
    std::vector<std::string> missing = uncached(paths);
    if (missing.empty()) {
        if (done)
            done();
        return;
    }
    QPointer<QObject> guard(const_cast<QObject*>(context));
    const bool hasContext = context != nullptr;
    handoff::start(queue(),
                   [missing = std::move(missing), guard, hasContext, done = std::move(done)] {
                       for (const auto& p : missing)
                           loadAndCache(p);
                       if (done)
                           deliver(guard, hasContext, done);
                   });
}

bool FileIcons::isGenericFileIcon(const QImage& image) {
    std::lock_guard lock(state().baseLock);
    // Identity is by cacheKey: lookUp hands out the stored fileIcon itself, and its copies share
    // that key.
    return !image.isNull() && image.cacheKey() == state().fileIcon.cacheKey();
}

size_t FileIcons::count() {
    std::lock_guard lock(state().lock);
    return state().cache.size();
}

std::vector<std::string> FileIcons::order() {
    std::lock_guard lock(state().lock);
    return {state().order.begin(), state().order.end()};
}

void FileIcons::waitForQueue() {
    queue().waitForDone();
}

void FileIcons::clearForTesting() {
    // The queue is drained first so that no job refills the cache after it is cleared.
    waitForQueue();
    std::lock_guard lock(state().lock);
    state().cache.clear();
    state().order.clear();
    std::lock_guard base(state().baseLock);
    state().byIconName.clear();
    // The style icons and theme stay set until the next prepare replaces them.
    state().prepared = false; // the next view captures the theme in force then
}

} // namespace sorvek
