#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sorvek {

// The message of an open alert whose figure is still measured off the window's thread. Until
// it is filled the alert shows its own message and only its cancel button answers; a fill
// may be taken back (what it measured changed) and made again. Main thread only.
class AlertFill {
public:
    bool isFilled() const { return filled_.has_value(); }
    QString message() const { return filled_.value_or(QString()); }
    void fill(QString message) {
        filled_ = std::move(message);
        changed();
    }
    void unfill() {
        filled_.reset();
        changed();
    }
    // Told of every fill and unfill while the alert is shown; empty once it is answered.
    void onChange(std::function<void()> then) { onChange_ = std::move(then); }

private:
    void changed() {
        if (auto then = onChange_)
            then();
    }
    std::optional<QString> filled_;
    std::function<void()> onChange_;
};

// A modal alert the model asks for. Every text is plain text, never markup.
struct ModelAlert {
    enum class Style { informational, warning, critical };
    Style style = Style::warning;
    QString title;         // the alert's message text
    QString message;       // informative text; may be empty
    QStringList buttons;   // empty: the platform's single default button
    int defaultButton = 0; // the button Return answers
    int cancelButton = -1; // the button Esc answers; -1: the last button
    QString accessoryText; // when not empty: a read-only scrolling list under the message
    // When set: `message` stands until this fills it, and only the cancel button answers
    // meanwhile.
    std::shared_ptr<AlertFill> fill;

    bool operator==(const ModelAlert&) const = default;
};

// Everything the model asks of the user or the desktop. The windowed interface implements
// it; tests script it. Called on the main thread only; the modal calls block until answered.
class ModelInteraction {
public:
    virtual ~ModelInteraction() = default;

    // The index of the button that ended the alert. An alert with a fill may end by its cancel
    // button before the fill came; by another only once filled.
    virtual int runAlert(const ModelAlert& alert) = 0;
    virtual void beep() = 0;
    // A folder chooser (folders only, one at a time); nothing when cancelled.
    virtual std::optional<std::string> chooseFolder(const QString& prompt,
                                                    const QString& message) = 0;
    // Shows an item selected in its folder in the file manager.
    virtual void revealInFileManager(const std::string& path) = 0;
    // Opens a folder in the file manager.
    virtual void openFolder(const std::string& path) = 0;
    // Opens a location the desktop knows by URL (the Trash view "trash:///"); false when
    // nothing could open it.
    virtual bool openUrl(const QUrl& url) { return false; }
    // Shows the Trash whose items are in `files`: the desktop's Trash view, else that folder.
    virtual void showTrash(const std::string& files) {
        if (!openUrl(QUrl(QStringLiteral("trash:///"))))
            openFolder(files);
    }
};

// Declines every alert (nothing is moved, deleted or interrupted without a visible question)
// and does nothing else: for models without a user (render modes, benchmarks).
class SilentModelInteraction : public ModelInteraction {
public:
    int runAlert(const ModelAlert& alert) override { return declined(alert); }
    // The answer that changes nothing (Cancel, or "keep going"): the cancel button, else the
    // last one.
    static int declined(const ModelAlert& alert) {
        if (alert.cancelButton >= 0)
            return alert.cancelButton;
        return alert.buttons.isEmpty() ? 0 : int(alert.buttons.size()) - 1;
    }
    void beep() override {}
    std::optional<std::string> chooseFolder(const QString&, const QString&) override {
        return std::nullopt;
    }
    void revealInFileManager(const std::string&) override {}
    void openFolder(const std::string&) override {}
};

} // namespace sorvek
