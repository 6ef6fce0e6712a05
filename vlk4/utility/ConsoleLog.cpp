/*
 * Opens a log file in the constructor, shows it if a GUI application exists, and appends formatted
 * lines until the destructor closes it. LogPath builds the path on top of HomeFolder, and Log
 * picks its output on each call by whether the file was opened.
 */
#include "vlk4/utility/ConsoleLog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QString>
#include <QUrl>

#include <cstdarg>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

ConsoleLog::ConsoleLog(const char* name) : mpFile(nullptr)
{
    const std::string path = LogPath(name);
    // This mode empties an existing file, so opening the same name again drops the earlier lines.
    mpFile = std::fopen(path.c_str(), "w+");
    if (mpFile == nullptr)
    {
        return;
    }
    std::setvbuf(mpFile, nullptr, _IONBF, 0);
    // The desktop's own opener shows the file; it takes the file as a URL, so nothing in the path can be
    // read as a command. Without a desktop session there is nobody to show it to.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(path.c_str())));
    }
}

ConsoleLog::~ConsoleLog()
{
    if (mpFile != nullptr)
    {
        std::fclose(mpFile);
    }
}

std::string ConsoleLog::HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr)
    {
        return home;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the system states no limit.
    if (size <= 0)
    {
        size = 16384;
    }
    std::vector<char> buffer(static_cast<size_t>(size));
    struct passwd entry = {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
    {
        // The string lies in buffer, so it is copied into the result before buffer is destroyed.
        return found->pw_dir;
    }
    return std::string();
}

std::string ConsoleLog::LogPath(const char* name)
{
    return HomeFolder() + "/Library/Logs/ekv_debug_" + (name != nullptr ? name : "") + ".log";
}

void ConsoleLog::Log(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list measure;
    // The measuring pass uses up its argument list, so it works on a copy.
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0)
    {
        va_end(arguments);
        return;
    }
    // For "abc" length is 3: text and terminator take four bytes, then the line end replaces the
    // terminator.
    std::vector<char> text(static_cast<size_t>(length) + 2);
    std::vsnprintf(text.data(), static_cast<size_t>(length) + 1, format, arguments);
    va_end(arguments);
    text[static_cast<size_t>(length)] = '\n';

    FILE* out = mpFile != nullptr ? mpFile : stdout;
    std::fwrite(text.data(), 1, static_cast<size_t>(length) + 1, out);
    if (out == stdout)
    {
        std::fflush(stdout);
    }
}
