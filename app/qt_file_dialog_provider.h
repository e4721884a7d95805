// The file dialogs on Qt's own (non-native) QFileDialog, which behaves the same on every desktop.
#pragma once

#include "app/file_dialog_provider.h"

#include <QPointer>
#include <QWidget>

class QtFileDialogProvider : public FileDialogProvider {
public:
    explicit QtFileDialogProvider(QWidget* parent = nullptr);
    std::optional<std::u16string> open_file(const FileDialogRequest& request) override;
    std::optional<std::u16string> save_file(const FileDialogRequest& request) override;

private:
    QPointer<QWidget> parent_;
};
