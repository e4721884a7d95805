// Saving the selected model as ASCII STL, binary STL or IGES: offer the default name in a save
// dialog, write to the chosen path and report a failed write. Nothing else changes.
#pragma once

#include "app/save_name.h"

#include <ctime>
#include <string>

class FileDialogProvider;
class UiServices;
struct ModelSet;

enum class SaveOutcome { no_selection, cancelled, saved, failed };

// Runs the save procedure for the store's selected model at the time `now`. A writer's failure
// shows kSaveFailedMessage through ui (after the IGES writer's own message, if it gives one).
SaveOutcome save_selected_model(ModelSet& models, SaveFormat format, FileDialogProvider& dialogs, UiServices& ui,
                                const std::u16string& start_folder, std::time_t now);
