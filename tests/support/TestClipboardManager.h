#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace sorvek::test {

// A clipboard manager on an X display, as desktops run one: it owns the CLIPBOARD_MANAGER
// selection and, asked to SAVE_TARGETS, takes the clipboard's text (UTF8_STRING) from its owner
// and answers. One that refuses answers at once that it keeps nothing (no property, as a manager
// that will not take the clipboard says it); one that does not answer keeps the request
// unanswered, as a hung manager would. Runs on a thread of its own until the object goes.
class TestClipboardManager {
public:
    enum class Manner { answers, refuses, neverAnswers };

    TestClipboardManager(const QString& display, Manner manner);
    ~TestClipboardManager();
    TestClipboardManager(const TestClipboardManager&) = delete;
    TestClipboardManager& operator=(const TestClipboardManager&) = delete;

    // Whether it owns CLIPBOARD_MANAGER (false when the display or Xlib could not be had).
    bool running() const { return running_; }
    // Whether a client asked it to save the clipboard.
    bool asked() const { return asked_; }
    // The text it saved, once it has.
    std::optional<QString> saved() const;

private:
    // The thread: `ready` once the selection is taken, or could not be.
    void serve(const QString& display, const std::function<void()>& ready);

    const Manner manner_;
    std::atomic<bool> running_{false};
    std::atomic<bool> asked_{false};
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::optional<QString> saved_;
    std::thread thread_;
};

} // namespace sorvek::test
