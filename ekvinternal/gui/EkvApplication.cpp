/*
 * Creates the style for the chosen look and applies its palette and style sheet; updateStyleSheet
 * later reapplies only the sheet.
 */
#include "ekvinternal/gui/EkvApplication.h"

#include "ekvinternal/gui/EkvStyle.h"

EkvApplication::EkvApplication(int& argc, char** argv, EkvStyleLook look) : QApplication(argc, argv)
{
    EkvStyle* style = new EkvStyle(look);
    mpStyle = style;
    setStyle(style);
    setPalette(style->standardPalette());
    setStyleSheet(style->getStyleSheet());
}

EkvApplication::~EkvApplication() = default;

void EkvApplication::updateStyleSheet()
{
    // Null once the style has been deleted.
    if (mpStyle.isNull())
    {
        return;
    }
    setStyleSheet(mpStyle->getStyleSheet());
}
