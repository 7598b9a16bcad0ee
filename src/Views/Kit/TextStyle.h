#pragma once

#include <QFont>
#include <QString>

namespace sorvek {

// The named text styles of the screens, in logical pixels: caption 10, callout 12, body 13,
// headline 13 semibold, title 3 15, title 2 17, large title 26.
class TextStyle {
public:
    static QFont caption(QFont::Weight weight = QFont::Normal);
    static QFont callout(QFont::Weight weight = QFont::Normal);
    static QFont body(QFont::Weight weight = QFont::Normal);
    static QFont headline();
    static QFont title3(QFont::Weight weight = QFont::Normal);
    static QFont title2(QFont::Weight weight = QFont::Normal);
    static QFont largeTitle(QFont::Weight weight = QFont::Normal);
    // The fixed-pitch face at a size (paths, byte figures).
    static QFont monospaced(qreal pixelSize, QFont::Weight weight = QFont::Normal);
    // Figures of equal width in the interface face (counters that tick).
    static QFont digits(qreal pixelSize, QFont::Weight weight = QFont::Normal);

    // The height one line of `text` takes in `font`, fallback fonts included. Chinese set
    // beside a Latin interface face needs more than that face's own height, and a label cut
    // to the face's height loses what hangs below the baseline, underscores first.
    static int lineHeight(const QFont& font, const QString& text);
    // The height one line of any file or folder name takes in `font`: what the interface face
    // and the Chinese face it falls back to need together, the higher ascent over the deeper
    // descent. Rows of names sized by it have the same height whatever the names hold.
    static int nameLineHeight(const QFont& font);
};

} // namespace sorvek
