/*
 * Saves the selected model. The selection index is checked first, then a save dialog is filled
 * with the format's filter and suffix and a default name built from the model's path and `now`.
 * The writer for the format is called on the chosen path. Cancelling the dialog writes nothing,
 * and a failed write shows kSaveFailedMessage.
 */
#include "app/save_command.h"

#include "app/file_dialog_provider.h"
#include "app/path_parts.h"
#include "model/model_set.h"
#include "platform/ui_services.h"

SaveOutcome save_selected_model(ModelSet& models, SaveFormat format, FileDialogProvider& dialogs, UiServices& ui,
                                const std::u16string& start_folder, std::time_t now)
{
    const int32_t selected = models.selected_model;
    // Both bounds are checked before model_path is indexed, so -1 or a stale index returns
    // no_selection without opening the dialog.
    if (selected < 0 || selected >= models.model_count || selected >= kMaxModels)
        return SaveOutcome::no_selection;

    const SaveFormatInfo& info = save_format_info(format);
    FileDialogRequest request;
    request.start_folder = start_folder;
    request.default_name = default_save_name(models.model_path[selected], format, now);
    request.filter = info.filter;
    request.default_suffix = info.default_suffix;
    const std::optional<std::u16string> path = dialogs.save_file(request);
    if (!path)
        return SaveOutcome::cancelled;

    bool written = false;
    switch (format) {
    case SaveFormat::stl_ascii: written = models.write_stl_ascii(*path); break;
    case SaveFormat::stl_binary: written = models.write_stl_binary(*path); break;
    // The IGES writer also gets the chosen file's name part and `now` in seconds.
    case SaveFormat::iges: written = models.write_iges(*path, file_name_part(*path), static_cast<int64_t>(now)); break;
    }
    if (written)
        return SaveOutcome::saved;
    ui.show_message(kSaveFailedMessage);
    return SaveOutcome::failed;
}
