#include "applications/skirvandel/Skirvandel.h"
#include "ekvinternal/gui/EkvApplication.h"
#include "ekvstuff/system/EKVDebug.h"

#include <QSocketNotifier>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// The handler only writes a byte here; the event loop reads it and ends the program.
int gTerminationPipe[2] = {-1, -1};

void OnTerminationSignal(int)
{
    const char byte = 1;
    if (::write(gTerminationPipe[1], &byte, 1) < 0)
    {
        // Nothing can be done inside a signal handler; the program would have to be killed.
    }
}

// SIGTERM, SIGINT and SIGHUP end the program as closing the window does: the recording is stopped and its
// clip closed, the settings saved and the engine ended, rather than the process dying mid-file.
bool CatchTerminationSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gTerminationPipe) != 0)
    {
        return false;
    }
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
    {
        ::sigaction(signalNumber, &action, nullptr);
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    // Without the shared debug log the program runs all the same.
    EKVDebug::Open();
    const bool caught = CatchTerminationSignals();
    EkvApplication application(argc, argv, EkvStyleLook_Slate);
    int result = 0;
    {
        // Destroyed before the application object: the window stops a recording and saves its settings.
        Skirvandel window(nullptr, Qt::WindowFlags());
        std::unique_ptr<QSocketNotifier> termination;
        if (caught)
        {
            termination = std::make_unique<QSocketNotifier>(gTerminationPipe[0], QSocketNotifier::Read);
            QObject::connect(termination.get(), &QSocketNotifier::activated, &window,
                             [&window]
                             {
                                 char byte = 0;
                                 if (::read(gTerminationPipe[0], &byte, 1) < 0)
                                 {
                                     return;
                                 }
                                 window.close();
                                 QCoreApplication::quit();
                             });
        }
        window.show();
        result = application.exec();
    }
    return result;
}
