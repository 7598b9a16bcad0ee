/*
 * Checks WindowGeometry, which keeps window frames by name in a file of its own rather than in the
 * preferences. The tests run a save, has, restore and remove round trip. They show that a lock
 * held by another process neither delays save nor loses the frame. They also show that damaged
 * stored entries leave a window's geometry untouched.
 */
#include "Views/Kit/WindowGeometry.h"

#include "Models/Preferences.h"
#include "Models/TempLayout.h"
#include "support/StoppedLockHolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>

namespace sorvek {
namespace {

class WindowGeometryTest : public test::TempLayoutTest {};

TEST_F(WindowGeometryTest, SavesByNameApartFromThePreferences) {
    const QString name = QStringLiteral("SorvekPreview");
    QWidget window;
    EXPECT_FALSE(WindowGeometry::restore(window, name)); // nothing saved yet
    window.setGeometry(30, 40, 700, 500);
    WindowGeometry::save(window, name);
    EXPECT_TRUE(WindowGeometry::has(name));
    EXPECT_FALSE(WindowGeometry::has(QStringLiteral("Other")));
    // Saving does not create the preferences file, which shows the frames are stored elsewhere.
    EXPECT_FALSE(QFile::exists(Preferences::filePath()));

    QWidget again;
    ASSERT_TRUE(WindowGeometry::restore(again, name));
    EXPECT_EQ(again.geometry(), QRect(30, 40, 700, 500));
    WindowGeometry::remove(name);
    EXPECT_FALSE(WindowGeometry::has(name));
}

// Closing a window never waits for another process that holds the file's lock (stopped, or on a
// network disk that does not answer); the frame is saved once the holder is gone.
TEST_F(WindowGeometryTest, ALockHeldElsewhereNeverHoldsAWindowUp) {
    using namespace std::chrono;
    const QString name = QStringLiteral("SorvekPreview");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(WindowGeometry::filePath()).path()));
    // The lock is a sibling file named after the geometry file with ".lock" added, held by
    // test::StoppedLockHolder until release().
    test::StoppedLockHolder holder(QFile::encodeName(WindowGeometry::filePath()).toStdString() +
                                   ".lock");
    ASSERT_TRUE(holder.held());
    QWidget window;
    window.setGeometry(30, 40, 700, 500);
    const auto started = steady_clock::now();
    WindowGeometry::save(window, name);
    EXPECT_LT(steady_clock::now() - started, milliseconds(500));
    // Even waiting three seconds past StateFile::kLockPatience, flush reports failure and writes
    // nothing while the lock is held.
    EXPECT_FALSE(WindowGeometry::flush(StateFile::kLockPatience + seconds(3)));
    EXPECT_FALSE(QFile::exists(WindowGeometry::filePath()));
    EXPECT_TRUE(WindowGeometry::has(name)); // kept in memory meanwhile

    holder.release();
    // Once the lock is free, a flush with its default wait writes the entry kept in memory under
    // the key frame.SorvekPreview.
    EXPECT_TRUE(WindowGeometry::flush());
    QFile file(WindowGeometry::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("frame.SorvekPreview"));
}

TEST_F(WindowGeometryTest, DamagedEntriesAreIgnored) {
    int home = 0;
    // The three contents are a number where a frame is stored, a string value, and text that is
    // not JSON at all.
    for (const QByteArray& json :
         {QByteArray("{\"frame.SorvekPreview\": 12}"),
          QByteArray("{\"frame.SorvekPreview\": \"bm90IGEgZ2VvbWV0cnk=\"}"),
          QByteArray("not json")}) {
        // A home each: the file is read once.
        const std::string folder = tmp / ("home-" + std::to_string(++home));
        PlatformLayout::setCurrent(PlatformLayout::underHome(folder, folder + "/root"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(WindowGeometry::filePath()).path()));
        QFile file(WindowGeometry::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
        file.close();
        QWidget window;
        window.setGeometry(5, 6, 300, 200);
        EXPECT_FALSE(WindowGeometry::restore(window, QStringLiteral("SorvekPreview")))
            << json.data();
        // A failed restore must not move or resize the window.
        EXPECT_EQ(window.geometry(), QRect(5, 6, 300, 200));
    }
}

} // namespace
} // namespace sorvek
