/*
 * Builds the modal about box: a picture painted at run time sits beside the version text, above
 * one OK button that accepts the dialog. program_picture paints two filled triangles that share an
 * edge onto a 48 by 48 pixmap, and the constructor lays that picture and the text out as a row
 * over the button box.
 */
#include "app/about_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The program's picture: a shaded triangle mesh, drawn here rather than loaded.
QPixmap program_picture()
{
    QPixmap picture(48, 48);
    // A new QPixmap's pixels are undefined, so it is cleared to transparent first; otherwise the
    // corners outside the triangles would show stray colour.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 60, 90), 1.5));
    painter.setBrush(QColor(88, 144, 216));
    painter.drawPolygon(QPolygonF({QPointF(6, 40), QPointF(24, 6), QPointF(30, 40)}));
    painter.setBrush(QColor(131, 162, 203));
    painter.drawPolygon(QPolygonF({QPointF(24, 6), QPointF(42, 38), QPointF(30, 40)}));
    return picture;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(kAboutTitle));
    QFont dialog_font = font();
    // Qt tries the families in order and uses the first one that is installed.
    dialog_font.setFamilies({QStringLiteral("Meiryo UI"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    setFont(dialog_font);

    auto* picture = new QLabel(this);
    picture->setPixmap(program_picture());
    auto* text = new QLabel(QString::fromUtf8(kAboutText), this);
    text->setObjectName(QStringLiteral("about_text"));
    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    // Stretch factor 1 gives all spare width to the text, so the picture keeps its size when the
    // dialog grows.
    row->addWidget(text, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    setModal(true);
}
