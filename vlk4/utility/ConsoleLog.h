#pragma once

#include <cstdio>
#include <string>

// A small file logger: one file per name under the user's log folder, written without buffering, shown in
// the desktop's viewer for it when it opens. Lines go to the standard output when the file cannot be
// opened.
class ConsoleLog
{
public:
    explicit ConsoleLog(const char* name);
    virtual ~ConsoleLog();

    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

    // printf-style; a line end is appended.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

protected:
    // Where the log lives: "<home>/Library/Logs/ekv_debug_<name>.log".
    static std::string LogPath(const char* name);
    // HOME, else the current user's home folder from the user database.
    static std::string HomeFolder();

private:
    // Null when the file could not be opened.
    FILE* mpFile;
};
