// A FileDialogProvider for tests: answers the dialogs in turn from a list (an empty list or an
// empty answer cancels) and keeps every request.
#pragma once

#include "app/file_dialog_provider.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class ScriptedDialogs : public FileDialogProvider {
public:
    std::deque<std::optional<std::u16string>> answers;
    std::vector<FileDialogRequest> requests;
    std::optional<std::u16string> open_file(const FileDialogRequest& request) override { return next(request); }
    std::optional<std::u16string> save_file(const FileDialogRequest& request) override { return next(request); }

private:
    std::optional<std::u16string> next(const FileDialogRequest& request)
    {
        requests.push_back(request);
        if (answers.empty())
            return std::nullopt;
        std::optional<std::u16string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
