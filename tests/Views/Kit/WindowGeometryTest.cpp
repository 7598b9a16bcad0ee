#include "Views/Kit/WindowGeometry.h"

#include "Models/Preferences.h"
#include "Models/TempLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>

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
    EXPECT_FALSE(QFile::exists(Preferences::filePath()));

    QWidget again;
    ASSERT_TRUE(WindowGeometry::restore(again, name));
    EXPECT_EQ(again.geometry(), QRect(30, 40, 700, 500));
    WindowGeometry::remove(name);
    EXPECT_FALSE(WindowGeometry::has(name));
}

TEST_F(WindowGeometryTest, DamagedEntriesAreIgnored) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(WindowGeometry::filePath()).path()));
    for (const QByteArray& json :
         {QByteArray("{\"frame.SorvekPreview\": 12}"),
          QByteArray("{\"frame.SorvekPreview\": \"bm90IGEgZ2VvbWV0cnk=\"}"),
          QByteArray("not json")}) {
        QFile file(WindowGeometry::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
        file.close();
        QWidget window;
        window.setGeometry(5, 6, 300, 200);
        EXPECT_FALSE(WindowGeometry::restore(window, QStringLiteral("SorvekPreview")))
            << json.data();
        EXPECT_EQ(window.geometry(), QRect(5, 6, 300, 200));
    }
}

} // namespace
} // namespace sorvek
