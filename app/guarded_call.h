// Runs a command so that no exception escapes into Qt's event handling: a failure is shown as a
// message and the program goes on.
#pragma once

#include <functional>
#include <string_view>

class UiServices;

// Shown when a command fails unexpectedly.
inline constexpr std::u16string_view kCommandFailedMessage = u"コマンドを実行できませんでした。";

// Runs work; an exception it throws is reported through ui (and its text on standard error, with
// what names the command). Returns whether work ran to its end.
bool run_guarded(UiServices& ui, const char* what, const std::function<void()>& work);
