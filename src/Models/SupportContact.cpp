/*
 * Builds the feedback mail and the plain support mail link, and opens them. current() gathers the
 * program version and build, the operating system and the first UI language. body() lays these out
 * below a space for the user's text, and url() percent-encodes subject, body and address into a
 * strict mailto link. open() falls back to copying the address and showing an alert when no
 * program takes the link.
 */
#include "Models/SupportContact.h"

#include "BuildSettings.h"
#include "Platform/AppFolder.h"
#include "Platform/DesktopBridge.h"
#include "Utilities/L10n.h"

#include <QLocale>
#include <QSysInfo>

namespace sorvek {

FeedbackInfo FeedbackInfo::current() {
    FeedbackInfo info;
    // Version and build stay empty, and print as "?", when no application folder is found.
    if (std::optional<AppFolder> bundle = AppFolder::main()) {
        info.version = bundle->version;
        info.build = bundle->build;
    }
    // Reads as the product name followed by the kernel type and version in parentheses.
    info.system = QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() +
                  ' ' + QSysInfo::kernelVersion() + ')';
    const QStringList languages = QLocale::system().uiLanguages();
    // With no UI languages the language stays empty and the mail shows "?".
    if (!languages.isEmpty())
        info.language = languages.first();
    return info;
}

QString FeedbackMail::body(const FeedbackInfo& info) {
    // A line of twelve U+2500 box-drawing characters. The three newlines before it leave blank
    // lines for the user to type above the program details.
    const QString rule(12, QChar(0x2500));
    return L("请在下方描述你的反馈或问题(可中英文均可):") + QStringLiteral("\n\n\n") + rule + '\n' +
           QStringLiteral("Sorvek ") + info.version.value_or(QStringLiteral("?")) +
           QStringLiteral(" (build ") + info.build.value_or(QStringLiteral("?")) +
           QStringLiteral(")\n") + info.system + QStringLiteral("\nLocale: ") +
           info.language.value_or(QStringLiteral("?"));
}

QUrl FeedbackMail::url(const FeedbackInfo& info, const QString& address) {
    // Every character outside the unreserved set is percent-encoded, "+" and "&" included,
    // so that no mail program reads the texts differently.
    const QByteArray query = "subject=" + QUrl::toPercentEncoding(L("Sorvek 反馈")) +
                             "&body=" + QUrl::toPercentEncoding(body(info));
    // The second argument keeps "@" unencoded in the address. StrictMode makes fromEncoded reject
    // malformed percent-encoding rather than repair it.
    return QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(address, "@") + "?" + query,
                             QUrl::StrictMode);
}

QUrl FeedbackMail::url() {
    return url(FeedbackInfo::current(), SupportContact::address());
}

const QUrl& supportEmailURL() {
    // Built once on first call. The address comes from a build setting, so the link cannot change
    // while the program runs.
    static const QUrl url = QUrl::fromEncoded(
        "mailto:" + QUrl::toPercentEncoding(SupportContact::address(), "@"), QUrl::StrictMode);
    return url;
}

QString SupportContact::address() {
    return QString::fromUtf8(BuildSettings::supportEmail);
}

void SupportContact::open(const QUrl& url) {
    // A false result from openUrl is taken as no mail program; the user then gets the address
    // another way.
    if (!DesktopBridge::current().openUrl(url))
        copyToPasteboardAndAlert();
}

void SupportContact::copyToPasteboardAndAlert() {
    DesktopBridge::current().copyAndAlert(
        address(), L("没找到默认邮件客户端"),
        Lf("已把支持邮箱 %@ 复制到剪贴板,可粘贴到浏览器或任意邮件 app 里使用。", {address()}),
        L("好"));
}

} // namespace sorvek
