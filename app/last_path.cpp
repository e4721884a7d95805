/*
 * Reads and writes the last opened folder through the profile. When nothing is stored, or the
 * stored path no longer exists, the home folder is used.
 */
#include "app/last_path.h"

#include "app/path_parts.h"
#include "app/profile.h"

#include <QDir>
#include <QFileInfo>

std::u16string dialog_start_folder()
{
    const QString last = profile_string(kSettingsSection, kLastPathEntry);
    if (!last.isEmpty() && QFileInfo::exists(last))
        return last.toStdU16String();
    return QDir::homePath().toStdU16String();
}

void remember_folder_of(std::u16string_view model_path)
{
    const std::u16string folder = remembered_folder(model_path);
    write_profile_string(kSettingsSection, kLastPathEntry, QString::fromStdU16String(folder));
}
