#pragma once

#include "Models/AppInfo.h"
#include "Models/CancellationFlag.h"
#include "Models/CleanupSuggestion.h"
#include "Models/SearchHit.h"
#include "Models/StorageCategory.h"
#include "Views/Result/PathCrumb.h"
#include "Views/Result/ResultScreen.h"
#include "Views/Result/SubcategoryAmount.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace sorvek {

class SorvekModel;

// Derives everything the result screen shows from the model and runs the work that follows the
// shown folder: the background recomputation (breakdown, application facts, scoped
// suggestions), the debounced name search and the navigation list. Main thread only; results of
// background work land only while their folder and tree version are still on screen.
class ResultController : public QObject {
    Q_OBJECT
public:
    // The identity of the folder-dependent work.
    struct FocusTaskKey {
        const FileNode* nodeID = nullptr;
        int version = 0;
        bool operator==(const FocusTaskKey&) const = default;
    };

    using JobRunner = std::function<void(std::function<void()>)>;
    static constexpr int kSearchDelayMs = 220;
    static constexpr int kPurposeMinimumApps = 3;

    explicit ResultController(SorvekModel& model, QObject* parent = nullptr);
    ~ResultController() override;

    // Where the recomputation's background half runs; none: the model's user-initiated pool.
    void setJobRunnerForTesting(JobRunner runner) { runner_ = std::move(runner); }

    // Derived values.
    NodeRef subject() const;
    bool isRoot() const;
    double fractionOfRoot() const;
    std::vector<PathCrumb> crumbs() const;
    QString displayName(const FileNode& node) const;
    int visibleCount() const;
    // A folder's items as the sidebar lists them: those the map shows, then those holding files
    // counted at another link, by the bytes each holds.
    static std::vector<NodeRef> listedChildren(const NodeRef& folder);
    int64_t headerAvailable() const;
    std::vector<SubcategoryAmount> purposeSubcategories() const;
    std::vector<NodeRef> staleApps() const;
    // Of the shown folder when none is given.
    std::vector<NodeRef> foldedItems(const NodeRef& folder = nullptr) const;
    FocusTaskKey focusKey() const;

    // View state.
    const std::vector<CategoryAmount>& breakdown() const { return breakdown_; }
    std::optional<StorageCategory> activeCategory() const { return activeCategory_; }
    void setActiveCategory(std::optional<StorageCategory> category);
    const std::vector<SearchHit>& searchHits() const { return searchHits_; }
    // How many names matched in all; the hits are the best of them.
    int64_t searchMatchCount() const { return searchMatchCount_; }
    bool isSearching() const { return isSearching_; }
    const std::unordered_map<const FileNode*, AppInfo>& appInfoCache() const {
        return appInfoCache_;
    }
    bool isAppDir() const { return isAppDir_; }
    const std::vector<CleanupSuggestion>& scopedSuggestions() const { return scopedSuggestions_; }
    const std::vector<NodeRef>& navItems() const { return navItems_; }
    // How often names were matched afresh for the item count (its cache missed).
    int visibleCountComputations() const { return visibleCountComputations_; }

    // Takes the hits of `old`'s finished search where it searched what this one is about to (a
    // screen built again): no search again, the same hits. False where there is none to take.
    bool takeSearchOf(const ResultController& old);

    // Starts the background recomputation for the shown folder; returns at once.
    void recompute();
    void onPreview(const NodeRef& node);

    // Everything the screen is built from, with its actions bound to the model.
    ResultScreen::Inputs inputs();

    // The purpose groups of a folder's children, given each application's facts.
    static std::vector<SubcategoryAmount>
    purposeGroups(const FileNode& folder,
                  const std::unordered_map<const FileNode*, AppInfo>& facts);
    static SubcategoryAmount purposeGroup(AppPurpose purpose, int64_t bytes);
    // The first suggestion made entirely of applications, its nodes largest first.
    static std::vector<NodeRef> staleFrom(const std::vector<CleanupSuggestion>& suggestions);
    static QString withoutAppSuffix(QString name);

signals:
    // Something the screen shows changed.
    void changed();

private:
    struct Recomputed {
        std::vector<CategoryAmount> breakdown;
        std::unordered_map<const FileNode*, AppInfo> facts;
        bool isAppDir = false;
        std::vector<CleanupSuggestion> suggestions;
        QString countedIn;
    };

    void focusKeyMaybeChanged();
    void searchKeyMaybeChanged();
    void startSearch();
    void apply(const NodeRef& subject, int version, Recomputed result);
    void notify();

    SorvekModel& model_;
    JobRunner runner_;

    std::vector<CategoryAmount> breakdown_;
    std::optional<StorageCategory> activeCategory_;
    std::vector<SearchHit> searchHits_;
    int64_t searchMatchCount_ = 0;
    bool isSearching_ = false;
    std::unordered_map<const FileNode*, AppInfo> appInfoCache_;
    bool isAppDir_ = false;
    std::vector<CleanupSuggestion> scopedSuggestions_;
    std::vector<NodeRef> navItems_;
    // Where the shown folder's files are counted, for a folder with none counted in it.
    QString countedIn_;

    std::optional<FocusTaskKey> focusKey_;
    const FileNode* shownSubject_ = nullptr;
    const FileNode* shownRoot_ = nullptr;
    std::optional<std::tuple<QString, const FileNode*, int>> searchKey_;
    QTimer searchDelay_;
    std::shared_ptr<CancellationFlag> searchFlag_;
    quint64 searchToken_ = 0;

    // Item count cache, keyed by (text, subject, tree version).
    mutable std::optional<std::tuple<QString, const FileNode*, int>> countKey_;
    mutable int countValue_ = 0;
    mutable int visibleCountComputations_ = 0;
    bool notifyPending_ = false;
};

} // namespace sorvek
