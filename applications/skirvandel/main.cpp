#include "applications/skirvandel/Skirvandel.h"
#include "ekvinternal/gui/EkvApplication.h"
#include "ekvstuff/system/EKVDebug.h"

int main(int argc, char** argv)
{
    // Without the shared debug log the program runs all the same.
    EKVDebug::Open();
    EkvApplication application(argc, argv, EkvStyleLook_Slate);
    int result = 0;
    {
        // Destroyed before the application object: the window stops a recording and saves its settings.
        Skirvandel window(nullptr, Qt::WindowFlags());
        window.show();
        result = application.exec();
    }
    return result;
}
