#include "ViewModels/SorvekModel.h"

// Rescan reminder, category breakdown, largest files, new-large-file alert, cleanup analysis
// and selection. For now only the paths without a tree and the resets; the walks come with
// the derived-data work.

namespace sorvek {

void SorvekModel::refreshCategoryBreakdown() {
    if (!root_) {
        // A breakdown of the previous tree must not land after this.
        invalidateCategoryBreakdown();
        setCategoryBreakdown({});
        return;
    }
}

void SorvekModel::refreshLargestFiles() {
    if (largestCancellation_)
        largestCancellation_->cancel();
    ++largestToken_;
    if (!root_) {
        setLargestFiles({});
        setIsLoadingLargestFiles(false);
        return;
    }
}

void SorvekModel::resetLargeFileSelection() {
    setSelectedLargeFiles({});
    setShowingSelectedLargeFiles(false);
    setLargeFileFilter(LargeFileFilter{});
}

void SorvekModel::analyzeCleanup() {
    if (!root_) {
        // An analysis or plan discovery of the previous tree must not land after this.
        invalidateCleanupAnalysis();
        setCleanupSuggestions({});
        setSelectedItemIDs({});
        return;
    }
}

void SorvekModel::notifyNewLargeFiles(const NodeRef& root, const std::string& rootPath) {}

} // namespace sorvek
