// The about box: the program's picture and its version line, closed with OK.
#pragma once

#include <QDialog>

inline constexpr const char* kAboutTitle = "バージョン情報";
inline constexpr const char* kAboutText = "Zemri V2 version 2.00";

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
