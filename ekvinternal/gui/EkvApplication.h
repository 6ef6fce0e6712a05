#pragma once

#include "ekvinternal/gui/EkvStyleLook.h"

#include <QApplication>
#include <QPointer>

class EkvStyle;

// The program's application object: it dresses the whole application in one look.
class EkvApplication : public QApplication
{
    Q_OBJECT

public:
    EkvApplication(int& argc, char** argv, EkvStyleLook look);
    ~EkvApplication() override;

    // Installs the look's finished style sheet again.
    void updateStyleSheet();

private:
    // Owned by the application once installed. The application deletes its style when another one is
    // installed, so the pointer is a guarded one.
    QPointer<EkvStyle> mpStyle;
};
