/*
 * Keeps each view's answer function in a named child object of the view, so it goes when the view
 * goes, and asks views for answers from a widget out through its parents. One lasting notifier
 * object carries targetChanged for changes that leave focus in place.
 */
#include "Views/Kit/ItemKeys.h"

#include <QWidget>

namespace sorvek {

namespace {

class SourceHolder : public QObject {
public:
    SourceHolder(ItemKeys::Source s, QObject* parent) : QObject(parent), source(std::move(s)) {
        setObjectName(name());
    }
    static QString name() { return QStringLiteral("itemKeysSource"); }
    // Only direct children are searched, so a view inside this one is not taken for it; the cast
    // turns away an unrelated child with the same name.
    static SourceHolder* of(const QWidget* view) {
        return view ? dynamic_cast<SourceHolder*>(
                          view->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly))
                    : nullptr;
    }
    ItemKeys::Source source;
};

} // namespace

void ItemKeys::setSource(QWidget* view, Source source) {
    if (!view)
        return;
    // A second call replaces the source instead of adding another holder.
    if (SourceHolder* holder = SourceHolder::of(view))
        holder->source = std::move(source);
    else
        new SourceHolder(std::move(source), view);
}

std::optional<NodeRef> ItemKeys::target(const QWidget* from) {
    // The first view giving a value wins, a null node included; nullopt moves on to the parent.
    for (const QWidget* w = from; w; w = w->parentWidget())
        if (std::optional<NodeRef> answer = answerOf(w))
            return answer;
    return std::nullopt;
}

std::optional<NodeRef> ItemKeys::answerOf(const QWidget* view) {
    const SourceHolder* holder = SourceHolder::of(view);
    // An empty function counts as no answer.
    return holder && holder->source ? holder->source() : std::nullopt;
}

void ItemKeys::changed() {
    emit notifier()->targetChanged();
}

ItemKeys* ItemKeys::notifier() {
    // Made on first use and never deleted, with no parent.
    static ItemKeys* instance = new ItemKeys;
    return instance;
}

} // namespace sorvek
