#pragma once

#include "Models/FileNode.h"

#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace sorvek {

// What the Item commands given by the keys or the menu (Move to Trash, Show in File Manager,
// Quick Look) act on: the item of the row or line the keys are on in the focused view, else the
// item the shown screen holds chosen, else none. Views answer for themselves; the answer is
// asked from the focused widget outwards.
class ItemKeys : public QObject {
    Q_OBJECT
public:
    // A view's answer: no answer (nullopt) leaves it to the view around it; a null node says the
    // keys are on no item, so the commands are unavailable.
    using Source = std::function<std::optional<NodeRef>()>;

    // `view` answers with `source` while it or a widget inside it holds the keys.
    static void setSource(QWidget* view, Source source);
    // The first answer from `from` outwards; nullopt where no view answers.
    static std::optional<NodeRef> target(const QWidget* from);
    // The answer of `view` alone.
    static std::optional<NodeRef> answerOf(const QWidget* view);
    // A view tells that the item its keys are on changed while the focus stayed where it was.
    static void changed();
    // Emits targetChanged().
    static ItemKeys* notifier();

signals:
    void targetChanged();
};

} // namespace sorvek
