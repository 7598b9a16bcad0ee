#include "Views/Settings/SettingsView.h"

#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/PageScroll.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Settings/AdvancedSettings.h"
#include "Views/Settings/CleanupSettings.h"
#include "Views/Settings/GeneralSettings.h"
#include "Views/Settings/ScanSettings.h"
#include "Views/Settings/SettingsTab.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace sorvek {

namespace {

// A tab's page in a scroll area that asks for the page's whole height: it scrolls only when
// the window is held to a screen too short for the tab.
class TabScroller : public QScrollArea {
public:
    explicit TabScroller(SettingsTab* page) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setWidget(page);
        viewport()->setAutoFillBackground(false);
        // No stop of Tab of its own: it would take the focus and show nothing of it.
        PageScroll::followKeyboard(*this);
    }

    QSize sizeHint() const override {
        return {SettingsTab::kWidth, heightForWidth(SettingsTab::kWidth)};
    }
    QSize minimumSizeHint() const override { return {SettingsTab::kWidth, 0}; }
    bool hasHeightForWidth() const override { return true; }
    // A tab set aside (its height policy Ignored) asks for no height, as its page would.
    int heightForWidth(int width) const override {
        if (sizePolicy().verticalPolicy() == QSizePolicy::Ignored)
            return 0;
        const QWidget* page = widget();
        return page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
    }
};

} // namespace

SettingsView::SettingsView(SorvekModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setFixedWidth(SettingsTab::kWidth);
    build();
    connect(Preferences::instance(), &Preferences::changed, this, [this](const QString& key) {
        // Later: the change may come from a control of the tabs being replaced.
        if (key == Pref::appLanguage) {
            languageChosen_ = true;
            QTimer::singleShot(0, this, [this] { retranslate(); });
        }
    });
}

void SettingsView::retranslate() {
    // Once, whoever asks first, and again where the language's font came after.
    if (languageChosen_ || QGuiApplication::font() != builtFont_)
        build();
}

void SettingsView::build() {
    languageChosen_ = false;
    builtFont_ = QGuiApplication::font();
    const int current = tabs_ ? tabs_->currentIndex() : 0;
    const FocusSpot::Keeper keep(tabs_);
    if (tabs_) {
        tabs_->hide();
        tabs_->deleteLater();
    }
    tabs_ = new QTabWidget;
    tabs_->setDocumentMode(true);
    tabs_->addTab(new TabScroller(new GeneralSettings(model_)), L("通用"));
    tabs_->addTab(new TabScroller(new ScanSettings), L("扫描"));
    tabs_->addTab(new TabScroller(new CleanupSettings(model_)), L("清理"));
    tabs_->addTab(new TabScroller(new AdvancedSettings(model_)), L("高级"));
    paintTabIcons();
    tabs_->setCurrentIndex(current);
    tabs_->tabBar()->installEventFilter(this);
    layout()->addWidget(tabs_);
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { fitToCurrentTab(); });
    fitToCurrentTab();
}

void SettingsView::paintTabIcons() {
    const QColor color = SystemColors::secondaryLabel(Appearance::resolve(this));
    const char* symbols[] = {"gearshape", "externaldrive", "sparkles", "wrench.and.screwdriver"};
    for (int i = 0; i < tabs_->count() && i < int(std::size(symbols)); ++i)
        tabs_->setTabIcon(
            i, QIcon(QPixmap::fromImage(Symbols::image(QLatin1String(symbols[i]), color, 16, 2))));
}

bool SettingsView::event(QEvent* event) {
    if (tabs_ && Appearance::restyles(event))
        paintTabIcons();
    return QWidget::event(event);
}

void SettingsView::takeKeys(bool keyboard) {
    FocusRing::restore(tabs_->tabBar(), keyboard);
}

bool SettingsView::eventFilter(QObject* watched, QEvent* event) {
    // The arrows move the tab bar's current tab: the keys are there, and its ring shows it,
    // also where a click gave the window the keys.
    if (tabs_ && watched == tabs_->tabBar() && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            FocusRing::keysMovedIn(tabs_->tabBar());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The window takes the height of the tab shown, not of the tallest, as far as its screen allows.
void SettingsView::fitToCurrentTab() {
    for (int i = 0; i < tabs_->count(); ++i) {
        QWidget* page = tabs_->widget(i);
        page->setSizePolicy(QSizePolicy::Preferred, i == tabs_->currentIndex()
                                                        ? QSizePolicy::Preferred
                                                        : QSizePolicy::Ignored);
    }
    tabs_->updateGeometry();
    // Once the layouts have taken in the new policies: measured now, the window would keep the
    // height of the tab before.
    QTimer::singleShot(0, this, [this] {
        QWidget* w = window();
        // As adjustSize, without its bound of two thirds of the screen: the screen's own
        // bound comes below.
        QSize size = w->sizeHint();
        if (QLayout* top = w->layout()) {
            top->invalidate();
            top->activate();
            size = w->sizeHint();
            if (top->hasHeightForWidth())
                size.setHeight(top->totalHeightForWidth(size.width()));
        }
        if (size.isValid())
            w->resize(size);
        if (w->isVisible())
            if (QScreen* screen = w->screen())
                keepInside(*w, screen->availableGeometry());
    });
}

void SettingsView::keepInside(QWidget& window, const QRect& area) {
    const int frameHeight = window.frameGeometry().height() - window.height();
    if (window.frameGeometry().height() > area.height())
        window.resize(window.width(), std::max(0, area.height() - frameHeight));
    const QRect frame = window.frameGeometry();
    QPoint to = frame.topLeft();
    to.setX(std::max(area.left(), std::min(to.x(), area.right() + 1 - frame.width())));
    to.setY(std::max(area.top(), std::min(to.y(), area.bottom() + 1 - frame.height())));
    if (to != frame.topLeft())
        window.move(to);
}

} // namespace sorvek
