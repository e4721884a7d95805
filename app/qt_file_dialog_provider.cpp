/*
 * Runs one modal, non-native QFileDialog per request and returns the chosen path as UTF-16, or
 * nothing when the user cancels. Opening and saving share run_dialog and differ only in their
 * accept mode and file mode.
 */
#include "app/qt_file_dialog_provider.h"

#include <QFileDialog>

namespace {

QString to_qstring(const std::u16string& text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

std::optional<std::u16string> run_dialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // An open dialog accepts only a file that exists, while a save dialog also accepts a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromUtf8(request.filter));
    // The suffix is added when the user types a name without one.
    dialog.setDefaultSuffix(QString::fromUtf8(request.default_suffix));
    dialog.setDirectory(to_qstring(request.start_folder));
    if (!request.default_name.empty())
        dialog.selectFile(to_qstring(request.default_name));
    // A cancel, or an accept with no file chosen, yields nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first().toStdU16String();
}

} // namespace

QtFileDialogProvider::QtFileDialogProvider(QWidget* parent) : parent_(parent) {}

std::optional<std::u16string> QtFileDialogProvider::open_file(const FileDialogRequest& request)
{
    return run_dialog(parent_, request, QFileDialog::AcceptOpen);
}

std::optional<std::u16string> QtFileDialogProvider::save_file(const FileDialogRequest& request)
{
    return run_dialog(parent_, request, QFileDialog::AcceptSave);
}
