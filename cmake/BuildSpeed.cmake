# Precompiled headers: most of a translation unit's time went into parsing the same standard,
# Qt and GoogleTest headers again. Only outside headers go here: a project header in a
# precompiled set would rebuild every file whenever it changed.
# Off by default: with batched compilation a precompiled header saves less parsing than loading
# it costs (GCC's are ~200 MB each, read again by every file).
option(SORVEK_PRECOMPILED_HEADERS "Precompile the common outside headers" OFF)

set(SORVEK_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cstdint> <cstdio> <cstring> <functional> <map>
  <memory> <mutex> <optional> <set> <span> <string> <string_view> <thread> <unordered_map>
  <unordered_set> <utility> <vector>
  <fcntl.h> <sys/stat.h> <unistd.h>)
set(SORVEK_PCH_QT_CORE
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray>
  <QJsonDocument> <QJsonObject> <QList> <QLocale> <QObject> <QPointer> <QString> <QStringList>
  <QTimer> <QUrl> <QUuid> <QVariant>)
set(SORVEK_PCH_QT_WIDGETS
  <QAbstractButton> <QApplication> <QColor> <QEvent> <QFont> <QFontMetricsF> <QHBoxLayout>
  <QImage> <QKeyEvent> <QLabel> <QMenu> <QMouseEvent> <QPainter> <QPainterPath> <QPushButton>
  <QScrollArea> <QVBoxLayout> <QVariantAnimation> <QWidget>)
set(SORVEK_PCH_TEST <gtest/gtest.h> <gmock/gmock.h> <QSignalSpy> <QTest>)

# sorvek_precompile(TARGET core|ui|core-test|ui-test): the set for that kind of target.
function(sorvek_precompile target kind)
  if(NOT SORVEK_PRECOMPILED_HEADERS)
    return()
  endif()
  set(headers ${SORVEK_PCH_STD} ${SORVEK_PCH_QT_CORE})
  if(kind MATCHES "^ui")
    list(APPEND headers ${SORVEK_PCH_QT_WIDGETS})
  endif()
  if(kind MATCHES "test$")
    list(APPEND headers ${SORVEK_PCH_TEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Targets compiled with the same flags share one precompiled header instead of building their own.
function(sorvek_reuse_precompiled target from)
  if(SORVEK_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

option(SORVEK_UNITY_BUILD "Compile the libraries and test programs a batch of files at a time" ON)
function(sorvek_unity target)
  if(SORVEK_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# The tests' own code (fixtures, checks, GoogleTest's macros) is compiled without optimisation:
# in about half the processor time of the libraries' -O2, and the suite runs as fast, as the code
# under test keeps the libraries' flags.
option(SORVEK_OPTIMIZE_TESTS "Compile the test programs' own code with the libraries' flags" OFF)
function(sorvek_test_code target)
  if(NOT SORVEK_OPTIMIZE_TESTS)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# A test object compiled at -O0 carries its own copies of every inline function and template it
# shares with the libraries (a struct's destructor, StateFile<T>::load, std::vector<FileNode*>
# methods); the linker keeps the first copy it meets. The libraries' objects go first, whole, on
# the test program's link line, so the code under test runs as the libraries compiled it.
# tests/scripts/library-code-is-optimised checks the result.
function(sorvek_link_library_code_first target)
  set(archives)
  foreach(lib ${ARGN})
    list(APPEND archives "$<TARGET_FILE:${lib}>")
  endforeach()
  list(JOIN archives " " archives)
  target_link_options(${target} PRIVATE
    "SHELL:LINKER:--whole-archive ${archives} LINKER:--no-whole-archive")
endfunction()
