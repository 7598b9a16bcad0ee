#pragma once

#include "Models/AppDetails.h"
#include "Models/FileNode.h"

#include <QFuture>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace sorvek {

class SelectablePath;
class SymbolButton;

// The panel under the sidebar describing the selected node: icon, name, kind, facts, path and
// the actions on it. An application's details load in the background; an answer that arrives
// after the node changed is dropped.
class SelectionInspector : public QWidget {
    Q_OBJECT
public:
    using DetailsSource = std::function<QFuture<std::optional<AppDetails>>(const std::string&)>;

    SelectionInspector(NodeRef node, NodeRef subject, bool canTrash, QWidget* parent = nullptr);

    // The details lookup of every inspector made later; none: AppDetailsStore::details.
    static void setDetailsSourceForTesting(DetailsSource source);

    void setInputs(NodeRef node, NodeRef subject, bool canTrash);
    const NodeRef& node() const { return node_; }
    const std::optional<AppDetails>& details() const { return details_; }
    // The fact rows as shown: label and value.
    std::vector<std::pair<QString, QString>> facts() const;
    QString sizeText() const;
    QString kindLabel() const;
    QString symbol() const;
    SymbolButton* revealButton() const { return reveal_; }
    SymbolButton* enterButton() const { return enter_; }
    SymbolButton* previewButton() const { return preview_; }
    SymbolButton* trashButton() const { return trash_; }
    // The path line; none for an aggregate.
    SelectablePath* pathText() const { return path_; }

signals:
    void preview();
    void reveal();
    void trash();
    void enter();

private:
    // A fact row: its label, its value, and the value as shown (wrapping only between figures).
    struct Fact {
        QString label;
        QString value;
        QString shown;
    };
    std::vector<Fact> factRows() const;
    std::optional<QString> shareText() const;
    void startDetails();
    void rebuild();

    NodeRef node_;
    NodeRef subject_;
    bool canTrash_;
    std::optional<AppDetails> details_;
    std::string detailsKey_;
    quint64 detailsToken_ = 0;
    QWidget* content_ = nullptr;
    QVBoxLayout* layout_;
    SymbolButton* reveal_ = nullptr;
    SymbolButton* enter_ = nullptr;
    SymbolButton* preview_ = nullptr;
    SymbolButton* trash_ = nullptr;
    SelectablePath* path_ = nullptr;
};

} // namespace sorvek
