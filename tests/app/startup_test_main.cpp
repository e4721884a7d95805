// Entry point of the program's start-up tests: an empty settings folder, the validation layer on,
// no message box waiting for a person, and a virtual display of the test's own, so that windows of
// tests running side by side never cover the one whose pixels are read (when no display can be had,
// the tests skip themselves, or fail under CI).
#include "app/zemri_app.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// The virtual screen's size; a test binary may ask for another.
#ifndef ZEMRI_TEST_SCREEN
#define ZEMRI_TEST_SCREEN "1280x1024x24"
#endif

// Starts Xvfb on a free display number and returns its pid, with the display name; -1 on failure.
// The server does not reset when its last client leaves: a connection made during a reset is refused.
pid_t start_private_display(std::string& display)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", ZEMRI_TEST_SCREEN, "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (pid < 0 || number.empty()) {
        if (pid > 0)
            kill(pid, SIGTERM);
        return -1;
    }
    display = ":" + number;
    return pid;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::string config = std::string(ZEMRI_TEST_TMP) + "/startup-config-XXXXXX";
    if (mkdtemp(config.data()) == nullptr)
        return 1;
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv(kValidationVariable, "1", 1);
    setenv("ZEMRI_NONINTERACTIVE", "1", 1);
    setenv("VK_ICD_FILENAMES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json", 0);

    std::string display;
    const pid_t server = start_private_display(display);
    if (server > 0)
        setenv("DISPLAY", display.c_str(), 1);
    const char* current = std::getenv("DISPLAY");
    setenv("QT_QPA_PLATFORM", current != nullptr && current[0] != '\0' ? "xcb" : "offscreen", 1);

    int result = 0;
    {
        QApplication app(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        result = RUN_ALL_TESTS();
    }
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    return result;
}
