/*
 * Builds a small fixed-content dialog in one pass: the constructor sets the window up, then
 * InitMainInterface stacks centred labels in a vertical layout. Nothing is kept in members,
 * because the layout and labels are children of the dialog and Qt deletes them with it.
 */
#include "applications/skirvandel/SkirvandelAbout.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

// CustomizeWindowHint drops the default title bar controls, so the close button has to be asked
// for by its own flag.
SkirvandelAbout::SkirvandelAbout(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QString());
    setToolTip(QString());
    resize(350, 250);
    InitMainInterface();
}

SkirvandelAbout::~SkirvandelAbout() = default;

void SkirvandelAbout::InitMainInterface()
{
    // The box is small: the spaces above and below stand for the margins.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(0);

    auto* icon = new QLabel(this);
    // Only the width is given; the height follows from the picture's own proportions.
    icon->setPixmap(
        QPixmap(QStringLiteral(":/resources/media/app.png")).scaledToWidth(128, Qt::SmoothTransformation));
    auto* name = new QLabel(QStringLiteral("Skirvandel"), this);
    name->setStyleSheet(QStringLiteral("font-weight: bold;font-size: 16px;"));
    auto* version = new QLabel(QStringLiteral("2.0"), this);
    version->setStyleSheet(QStringLiteral("font-size: 13px;"));
    auto* purpose = new QLabel(QStringLiteral("RAW recording for EKV cameras and recorders"), this);
    auto* maker = new QLabel(QStringLiteral("EKV"), this);

    layout->addSpacing(10);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(version, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(purpose, 0, Qt::AlignHCenter);
    layout->addWidget(maker, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
}
