// "LastPath": the folder of the last model opened, where the file dialogs start.
#pragma once

#include <string>
#include <string_view>

// The remembered folder when it still exists as a file or folder, else the home folder.
std::u16string dialog_start_folder();

// Remembers the folder of a model just opened (the text before its last "/").
void remember_folder_of(std::u16string_view model_path);
