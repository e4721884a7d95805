/*
 * Runs a command inside two catch layers. The first logs the failure to standard error and falls
 * through to the user's message. The second stops a failure while showing that message from
 * escaping too.
 */
#include "app/guarded_call.h"

#include "platform/ui_services.h"

#include <cstdio>
#include <exception>

bool run_guarded(UiServices& ui, const char* what, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", what, error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: unknown failure\n", what);
    }
    try {
        ui.show_message(kCommandFailedMessage);
    } catch (...) {
        std::fprintf(stderr, "%s: the failure message could not be shown\n", what);
    }
    return false;
}
