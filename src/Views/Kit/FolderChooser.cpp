#include "Views/Kit/FolderChooser.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTreeView>

namespace sorvek {

namespace {

// The file system model's columns of names, kinds and modification dates.
constexpr int kNameColumn = 0;
constexpr int kKindColumn = 2;
constexpr int kDateColumn = 3;

// Qt's file system model with the kind of a folder and every date in the program's words. What
// it reads is the model's own record of the file: no file system call here.
class ChooserColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        if (index.column() == kKindColumn && files->isDir(mapToSource(index)))
            return L("文件夹");
        if (index.column() == kDateColumn) {
            const QDateTime modified = files->lastModified(mapToSource(index));
            if (modified.isValid())
                return Formatting::date(
                    Date(std::chrono::milliseconds(modified.toMSecsSinceEpoch())));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

void FolderChooser::prepare(QFileDialog& dialog) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setProxyModel(new ChooserColumns(&dialog));
    // Our dates are longer than Qt's short ones: shown whole, not cut to "2026年…午9:15", with
    // the names taking the room that is left.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        list->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
        list->header()->setSectionResizeMode(kDateColumn, QHeaderView::ResizeToContents);
    }
}

} // namespace sorvek
