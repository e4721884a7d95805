/*
 * Exercises the Qt user-interface services: messages in non-interactive mode, repaint requests,
 * and the progress window that begin_progress opens and that lives as long as the returned sink.
 * The last test reads and writes real binary STL files through ModelSet, using a watching subclass
 * to see which progress windows open.
 */
#include "app/progress_window.h"
#include "app/qt_ui_services.h"
#include "model/model_set.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Returns the first visible top-level ProgressWindow, or nullptr, so a test can see whether a
// window is open at a given moment.
ProgressWindow* open_progress_window()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ProgressWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

TEST(QtUiServices, NonInteractiveMessagesGoToStandardErrorAsUtf8)
{
    setenv(kNonInteractiveVariable, "1", 1);
    QtUiServices ui;
    ::testing::internal::CaptureStderr();
    ui.show_message(u"[ ファイル保存中 ... ]\n\n   > \"ファイルの保存に失敗しました。");
    const std::string written = ::testing::internal::GetCapturedStderr();
    // show_message adds a trailing newline and writes the text's UTF-8 bytes otherwise unchanged.
    EXPECT_EQ(written, "[ ファイル保存中 ... ]\n\n   > \"ファイルの保存に失敗しました。\n");
}

TEST(QtUiServices, RepaintRequestReachesItsHandler)
{
    QtUiServices ui;
    int repaints = 0;
    ui.set_repaint_handler([&] { ++repaints; });
    ui.request_repaint();
    ui.request_repaint();
    // Each request reaches the handler without the event loop running, so two requests give a
    // count of two.
    EXPECT_EQ(repaints, 2);
}

TEST(ProgressWindow, ShowsTitleCountAndPositionAndClosesWithItsSink)
{
    struct Case {
        ProgressKind kind;
        const char* title;
    } const cases[] = {{ProgressKind::load, "STLファイル入力中..."}, {ProgressKind::save, "STLファイル出力中..."}};
    QtUiServices ui;
    for (const Case& c : cases) {
        {
            auto sink = ui.begin_progress(c.kind, u"100,001 facets");
            ProgressWindow* window = open_progress_window();
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(window->count_text(), QStringLiteral("100,001 facets"));
            EXPECT_EQ(window->position(), 0);
            EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
            sink->set_position(42);
            EXPECT_EQ(window->position(), 42);
            // Positions are clamped to 0..100: 250 shows as 100 and -3 as 0.
            sink->set_position(250);
            EXPECT_EQ(window->position(), 100) << "positions stay within the bar's range";
            sink->set_position(-3);
            EXPECT_EQ(window->position(), 0);
        }
        EXPECT_EQ(open_progress_window(), nullptr) << "the window closes with its sink";
    }
}

// Notes, as each progress window opens, what it shows.
class WatchingUi : public QtUiServices {
public:
    std::unique_ptr<ProgressSink> begin_progress(ProgressKind kind, std::u16string_view count_text) override
    {
        auto sink = QtUiServices::begin_progress(kind, count_text);
        const ProgressWindow* window = open_progress_window();
        opened.push_back(window ? window->windowTitle() + u'|' + window->count_text() : QStringLiteral("not shown"));
        return sink;
    }
    std::vector<QString> opened;
};

// A binary STL of facet_count small triangles.
std::string binary_stl(int32_t facet_count)
{
    // Binary STL layout: an 80-byte header, a 4-byte facet count in host byte order, then 50 bytes
    // per facet, which are twelve floats (normal 0,0,1 and three vertices) and a 2-byte attribute;
    // 100001 facets make 5000134 bytes.
    std::string bytes(80, ' ');
    bytes.append(reinterpret_cast<const char*>(&facet_count), 4);
    for (int32_t f = 0; f < facet_count; ++f) {
        const float record[12] = {0, 0, 1, float(f), 0, 0, float(f) + 1, 0, 0, float(f), 1, 0};
        bytes.append(reinterpret_cast<const char*>(record), sizeof(record));
        bytes.append(2, '\0');
    }
    return bytes;
}

TEST(ProgressWindow, OpensWhileAModelAboveOneHundredThousandFacetsIsReadAndWritten)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/zemri-progress-") + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkpath(folder));
    WatchingUi ui;
    // 100000 facets opens no window, while 100001 opens one for reading and one for writing, so
    // the progress threshold lies between the two.
    for (int32_t facets : {100000, 100001}) {
        const QString path = folder + QStringLiteral("/m%1.stl").arg(facets);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = binary_stl(facets);
        ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
        file.close();
        ModelSet models;
        models.ui = &ui;
        ASSERT_TRUE(models.add_file(path.toStdU16String()));
        ASSERT_TRUE(models.write_stl_binary((path + QStringLiteral(".out")).toStdU16String()));
    }
    EXPECT_EQ(ui.opened, (std::vector<QString>{QStringLiteral("STLファイル入力中...|100,001 facets"),
                                               QStringLiteral("STLファイル出力中...|100,001 facets")}));
    EXPECT_EQ(open_progress_window(), nullptr);
    QDir(folder).removeRecursively();
}

} // namespace
