/*
 * Holds the machinery every render mode shares: creating the Qt application (offscreen or on a
 * live display), moving the XDG folders into a private temporary folder, the sample file tree, and
 * the draw-and-write pipeline. render fixes the view's size, settles its layouts because the
 * widget is never shown, paints it into an image at kScale and passes the image to write. write
 * encodes the PNG in memory, replaces the output file and prints exactly one status line. Callers
 * are expected to run isolateUserFolders and ensureApplication before anything creates an
 * application or reads a preference.
 */
#include "RenderTest/RenderTest.h"

#include "Utilities/L10n.h"
#include "Utilities/QtCatalogue.h"
#include "Utilities/StateFile.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/DiskTreemap.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace sorvek {

namespace {

// Lays out a widget tree that is never shown, so every child has its final geometry.
void settleLayouts(QWidget& root) {
    // Depth first with an explicit stack. A parent is handled before its children, so each child
    // layout runs after its parent has given the child its size.
    std::vector<QWidget*> stack{&root};
    while (!stack.empty()) {
        QWidget* w = stack.back();
        stack.pop_back();
        // Polishing applies the style before the layout measures, so style-dependent fonts and
        // margins count toward geometry.
        w->ensurePolished();
        if (QLayout* layout = w->layout())
            layout->activate();
        // Child windows are skipped: they are separate top-level widgets, and rendering the frame
        // does not draw them.
        for (QObject* child : w->children())
            if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow())
                stack.push_back(cw);
    }
}

// Decimal gigabytes, truncated toward zero: 6.3 gives 6'300'000'000, or one byte less when the
// product lands just below the whole number.
constexpr int64_t bytesOfGigabytes(double gb) {
    return int64_t(gb * 1'000'000'000);
}

} // namespace

void RenderTest::printLine(const QString& line) {
    // UTF-8 bytes go straight to stdout, and each line is flushed so a script reading a pipe sees
    // it at once.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int RenderTest::notBuilt() {
    printLine(L("❌ 渲染失败"));
    return 1;
}

// Guarded by a static pointer: after one success, later calls answer true and keep the same
// folders and environment.
bool RenderTest::isolateUserFolders() {
    // Lives until the process ends; its destructor removes the folders.
    static std::unique_ptr<QTemporaryDir> home;
    if (home)
        return true;
    // QTemporaryDir replaces the XXXXXX with random characters, so runs that happen at the same
    // time get separate folders.
    auto dir =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/sorvek-render-XXXXXX"));
    if (!dir->isValid())
        return false;
    const std::pair<const char*, const char*> folders[] = {{"XDG_CONFIG_HOME", "config"},
                                                           {"XDG_DATA_HOME", "data"},
                                                           {"XDG_CACHE_HOME", "cache"},
                                                           {"XDG_STATE_HOME", "state"}};
    for (const auto& [variable, name] : folders) {
        const QString path = dir->filePath(QString::fromLatin1(name));
        // On failure home stays empty, so a later call starts again with a new temporary folder.
        if (!QDir().mkpath(path))
            return false;
        // QFile::encodeName gives the path in the file system's encoding, which is the form the
        // environment variables expect.
        qputenv(variable, QFile::encodeName(path));
    }
    // Stored only after all four variables point at folders that exist.
    home = std::move(dir);
    return true;
}

bool RenderTest::ensureApplication() {
    // Only when no application exists yet; qputenv then overrides any platform already named in
    // the environment.
    if (!QCoreApplication::instance())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return ensureLiveApplication();
}

bool RenderTest::ensureLiveApplication() {
    // An existing application counts only if it is a QApplication. A QCoreApplication or
    // QGuiApplication alone answers false because it cannot show widgets.
    if (QCoreApplication::instance())
        return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    // A platform or display already named in the environment is kept; offscreen is used only when
    // none is named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps using argc and argv for its whole lifetime.
    static int argc = 1;
    static char name[] = "sorvek";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the process ends
    QtCatalogue::follow();        // Qt's own words in the language of "--locale"
    return true;
}

NodeRef RenderTest::syntheticTree() {
    // f makes a plain file leaf. app makes a package folder under /Applications with no children.
    // d makes a folder whose size is the sum of its children, so web-app is 6.3 + 1.2 = 7.5 GB.
    auto f = [](std::string_view name, double gb, std::string_view path) {
        return FileNode::make(path, name, false, bytesOfGigabytes(gb));
    };
    auto app = [](std::string_view name, double gb) {
        return FileNode::make("/Applications/" + std::string(name), name, true,
                              bytesOfGigabytes(gb));
    };
    auto d = [](std::string_view name, std::string_view path, std::vector<NodeRef> children) {
        int64_t total = 0;
        for (const auto& c : children)
            total += c->size();
        return FileNode::make(path, name, true, total, children);
    };
    // A folder given a fixed size and no children, so it is a leaf of the tree.
    auto photos = FileNode::make("/Users/brask/Pictures/Photos Library.photoslibrary",
                                 "Photos Library.photoslibrary", true, 84'200'000'000);

    // The root adds up to 128 (applications) + 84.2 (photos) + 56 (movies) + 17 (Code) + 12
    // (documents) + 32 (library) = 329.2 GB, give or take truncated bytes.
    return d("Macintosh HD", "/",
             {
                 d("应用程序", "/Applications",
                   {app("Xcode.app", 18.4), app("Final Cut Pro.app", 12.8),
                    app("Logic Pro.app", 8.1), app("Adobe Photoshop.app", 14.2),
                    app("Android Studio.app", 9.2), f("其他应用", 65.3, "/Applications/_other")}),
                 photos,
                 d("影片", "/Users/brask/Movies",
                   {f("旅行 2024.mov", 22, "/Users/brask/Movies/trip.mov"),
                    f("婚礼.mov", 18, "/Users/brask/Movies/wedding.mov"),
                    f("讲座.mp4", 16, "/Users/brask/Movies/lecture.mp4")}),
                 d("Code", "/Users/brask/Code",
                   {d("web-app", "/Users/brask/Code/web-app",
                      {f("node_modules", 6.3, "/Users/brask/Code/web-app/node_modules"),
                       f("bundle.js", 1.2, "/Users/brask/Code/web-app/bundle.js")}),
                    f("DerivedData", 9.5, "/Users/brask/Library/Developer/Xcode/DerivedData")}),
                 d("文档", "/Users/brask/Documents",
                   {f("论文.pdf", 6, "/Users/brask/Documents/thesis.pdf"),
                    f("数据.xlsx", 4, "/Users/brask/Documents/data.xlsx"),
                    f("笔记.md", 2, "/Users/brask/Documents/notes.md")}),
                 d("资源库", "/Library",
                   {f("Caches", 24, "/Library/Caches"), f("Logs", 8, "/Library/Logs")}),
             });
}

NodeRef RenderTest::firstLeaf(const NodeRef& node) {
    // A null node answers null rather than being dereferenced.
    if (!node)
        return nullptr;
    FileNode* at = node.get();
    // Always follows the first child. From the Code folder this goes Code → web-app →
    // node_modules.
    while (at->childCount() > 0)
        at = at->children()[0];
    // The raw pointer is turned back into a NodeRef within the tree that `node` heads.
    return refInTree(node, at);
}

int RenderTest::render(QWidget& view, QSize size, const QString& output) {
    view.setFixedSize(size);
    settleLayouts(view);
    // Two device pixels per logical pixel, so 1180 × 860 becomes 2360 × 1720. The image is null
    // when it cannot be allocated.
    QImage image(size * int(kScale), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        printLine(L("❌ 渲染失败"));
        return 1;
    }
    // With this device pixel ratio the view paints in logical coordinates and still covers the
    // whole pixel image.
    image.setDevicePixelRatio(kScale);
    // Any area the view leaves unpainted stays transparent in the PNG, for example a RenderFrame
    // with no background.
    image.fill(Qt::transparent);
    // Only DrawChildren is passed, so the view's palette background is not filled; widgets that
    // paint their own fill, such as RenderFrame, still draw it.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return write(image, output);
}

int RenderTest::write(const QImage& image, const QString& output) {
    // The PNG is encoded in memory first, so the output path is touched only after encoding has
    // worked.
    QByteArray png;
    {
        // The buffer is closed at the end of this block, before png is read.
        QBuffer buffer(&png);
        if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") ||
            png.isEmpty()) {
            printLine(L("❌ 编码 PNG 失败"));
            return 1;
        }
    }
    // Written beside the target and renamed over it: a failed write leaves nothing behind. So
    // only a new file or a regular one (a link followed to one) may be replaced: renaming over
    // a device, a pipe or a socket would destroy it.
    struct stat st;
    // stat follows links. A path that does not exist makes stat fail and is accepted as a new
    // file.
    if (::stat(QFile::encodeName(output).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        printLine(L("❌ 写文件失败：") + L("不是普通文件"));
        return 1;
    }
    if (!StateFile::replaceFile(QFile::encodeName(output).toStdString(), png)) {
        // The message uses errno as replaceFile left it.
        printLine(L("❌ 写文件失败：") + QString::fromLocal8Bit(std::strerror(errno)));
        return 1;
    }
    // Scripts read the size: plain digits in every language.
    printLine(LfnPlainDigits("✅ 已写出 %lld 字节 → %@", {qlonglong(png.size()), output}));
    return 0;
}

} // namespace sorvek
