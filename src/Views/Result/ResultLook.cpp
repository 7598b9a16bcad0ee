/*
 * Maps file nodes and tones to the symbol names, colours, kind labels and tooltip text the result
 * screen draws with. storageSymbol checks packages and folders first and classifies everything
 * else. inspectorSymbol adds aggregates on top of storageSymbol, and kindSymbol follows the node's
 * own category. Colours are built from RGB fractions, and tones resolve against a colour scheme,
 * taken from the widget when one is given.
 */
#include "Views/Result/ResultLook.h"

#include "Models/StorageCategory.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/CategorySymbol.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/SystemColors.h"

namespace sorvek {

QString ResultLook::storageSymbol(const FileNode& node) {
    // Packages are checked before folders, so a package directory gets the application symbol.
    if (node.isPackage())
        return QStringLiteral("app.fill");
    if (node.isDirectory())
        return QStringLiteral("folder.fill");
    return CategorySymbol::of(StorageCategory::classifyFile(node));
}

QString ResultLook::inspectorSymbol(const FileNode& node) {
    if (node.isAggregate())
        return QStringLiteral("ellipsis.circle.fill");
    return storageSymbol(node);
}

QString ResultLook::kindSymbol(const FileNode& node) {
    switch (node.category()) {
    case FileNode::Category::folder:
        return QStringLiteral("folder.fill");
    case FileNode::Category::image:
        return QStringLiteral("photo.fill");
    case FileNode::Category::video:
        return QStringLiteral("film.fill");
    case FileNode::Category::audio:
        return QStringLiteral("music.note");
    case FileNode::Category::document:
        return QStringLiteral("doc.fill");
    case FileNode::Category::code:
        return QStringLiteral("chevron.left.forwardslash.chevron.right");
    case FileNode::Category::archive:
        return QStringLiteral("archivebox.fill");
    case FileNode::Category::app:
        return QStringLiteral("app.fill");
    case FileNode::Category::other:
        // other leaves the switch and gets the plain document symbol below, as would any unlisted
        // value.
        break;
    }
    return QStringLiteral("doc");
}

QColor ResultLook::rgb(double r, double g, double b) {
    return QColor::fromRgbF(float(r), float(g), float(b), 1.0f);
}

QColor ResultLook::tint(const FileNode& node) {
    const RgbColor c = StorageCategory::category(node).color();
    return rgb(c.red, c.green, c.blue);
}

QColor ResultLook::kindColor(const FileNode& node) {
    const RgbColor c = categoryColor(node.category());
    return rgb(c.red, c.green, c.blue);
}

QString ResultLook::kindLabel(const FileNode& node) {
    if (node.isPackage())
        return L("应用或包");
    if (node.isDirectory())
        return L("文件夹");
    return StorageCategory::classifyFile(node).label();
}

std::optional<std::string> ResultLook::iconPath(const FileNode& node) {
    // Only a package that is not an aggregate has an icon path, and it is the node's own path.
    if (node.isAggregate() || !node.isPackage())
        return std::nullopt;
    return node.path();
}

QString ResultLook::tooltip(const QString& text) {
    // The text is HTML-escaped and wrapped in qt tags, so the tooltip is rich text that still
    // shows any markup in the text literally.
    return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

QColor ResultLook::withAlpha(QColor color, qreal alpha) {
    // Multiplies the existing alpha rather than replacing it: a colour at 0.5 with alpha 0.6 ends
    // at 0.3.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

QColor ResultLook::tone(Tone tone, ColorScheme scheme) {
    switch (tone) {
    case Tone::primary:
        return SystemColors::label(scheme);
    case Tone::secondary:
        return SystemColors::secondaryLabel(scheme);
    case Tone::tertiary:
        return SystemColors::tertiaryLabel(scheme);
    case Tone::accent:
        return SystemColors::accent(scheme);
    case Tone::ink:
        return Palette::ink.resolve(scheme);
    case Tone::white:
    // custom falls through to white as well; ResultLabel resolves its custom colour itself before
    // calling here.
    case Tone::custom:
        break;
    }
    return Qt::white;
}

QColor ResultLook::tone(Tone t, const QWidget* widget) {
    return tone(t, Appearance::resolve(widget));
}

} // namespace sorvek
