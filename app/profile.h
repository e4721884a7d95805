// The program's settings: an INI file under the XDG config folder
// ($XDG_CONFIG_HOME/Kavel Software/Zemri V2.ini), read and written value by value. Every write is
// flushed at once, so nothing is lost when the process ends abruptly.
#pragma once

#include <QString>

inline constexpr const char* kOrganisationName = "Kavel Software";
inline constexpr const char* kApplicationName = "Zemri V2";

// Section of the program's own values ("LastPath", mouse directions).
inline constexpr const char* kSettingsSection = "Settings";
// Section of the frame's own state ("ApplicationLook").
inline constexpr const char* kWorkspaceSection = "Workspace";

inline constexpr const char* kLastPathEntry = "LastPath";
inline constexpr const char* kMouseMiddleInverseEntry = "MouseMiddleInverse";
inline constexpr const char* kMouseWheelInverseEntry = "MouseWheelInverse";
inline constexpr const char* kApplicationLookEntry = "ApplicationLook";

// The integer value, or fallback when it is absent or not an integer.
int profile_int(const char* section, const char* entry, int fallback);
void write_profile_int(const char* section, const char* entry, int value);

// The string value, or fallback when it is absent.
QString profile_string(const char* section, const char* entry, const QString& fallback = QString());
void write_profile_string(const char* section, const char* entry, const QString& value);

// Full path of the settings file.
QString profile_file_path();
