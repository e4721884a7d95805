// Entry point of the Qt tests: a private settings folder, messages without boxes, a display (the virtual one when tests run
// under xvfb-run, else Qt's offscreen platform) and the C locale for numbers.
#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Every run gets an empty settings folder, so no test sees what an earlier run stored.
    std::string config = std::string(ZEMRI_TEST_TMP) + "/qt-config-XXXXXX";
    if (mkdtemp(config.data()) == nullptr)
        return 1;
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Messages go to standard error: no test may wait for a person to close a box.
    setenv("ZEMRI_NONINTERACTIVE", "1", 1);
    const char* display = std::getenv("DISPLAY");
    if ((display == nullptr || display[0] == '\0') && std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
