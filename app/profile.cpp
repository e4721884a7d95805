/*
 * Reads and writes settings through a fresh QSettings on the user-scope INI file at each call, so
 * no settings object is kept between calls. Keys have the form "section/entry", and each write is
 * synced before the function returns.
 */
#include "app/profile.h"

#include <QSettings>

namespace {

QSettings open_profile() { return QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisationName, kApplicationName); }

QString key_of(const char* section, const char* entry) { return QString::fromUtf8(section) + u'/' + QString::fromUtf8(entry); }

} // namespace

int profile_int(const char* section, const char* entry, int fallback)
{
    const QVariant value = open_profile().value(key_of(section, entry));
    bool ok = false;
    const int number = value.toInt(&ok);
    // A stored value that does not convert, such as "abc", leaves ok false and yields the
    // fallback, just as a missing key does.
    return value.isValid() && ok ? number : fallback;
}

void write_profile_int(const char* section, const char* entry, int value)
{
    QSettings settings = open_profile();
    settings.setValue(key_of(section, entry), value);
    settings.sync();
}

QString profile_string(const char* section, const char* entry, const QString& fallback)
{
    const QVariant value = open_profile().value(key_of(section, entry));
    return value.isValid() ? value.toString() : fallback;
}

void write_profile_string(const char* section, const char* entry, const QString& value)
{
    QSettings settings = open_profile();
    settings.setValue(key_of(section, entry), value);
    settings.sync();
}

QString profile_file_path() { return open_profile().fileName(); }
