#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace sorvek {

// What the feedback mail says about the running program.
struct FeedbackInfo {
    std::optional<QString> version; // "?" in the mail when missing
    std::optional<QString> build;
    QString system;                  // the operating system, human-readable
    std::optional<QString> language; // first preferred language

    static FeedbackInfo current();
};

// A prefilled feedback mail to the support address, built anew on each use.
class FeedbackMail {
public:
    static QUrl url();
    static QUrl url(const FeedbackInfo& info, const QString& address);
    static QString body(const FeedbackInfo& info);
};

// "mailto:" and the support address, nothing else.
const QUrl& supportEmailURL();

class SupportContact {
public:
    // The support address, a setting of the build.
    static QString address();
    // Opens a mail link; when nothing opens it (no mail program), the address goes to the
    // clipboard and an alert says so.
    static void open(const QUrl& url);

private:
    static void copyToPasteboardAndAlert();
};

} // namespace sorvek
