// Switches the process to a locale with a decimal comma for the life of the object, to show
// that number texts do not depend on it; restores "C" afterwards.
#pragma once

#include <clocale>

class DecimalCommaLocale {
public:
    DecimalCommaLocale() : active_(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {}
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, "C"); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // False when the locale is not installed (scripts/setup generates it).
    bool active() const { return active_; }

private:
    bool active_;
};
