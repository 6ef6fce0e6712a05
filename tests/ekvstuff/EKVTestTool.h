#pragma once

#include "tests/ekvstuff/EKVTestFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

// Runs an outside program with a fixed argument vector (no shell), in a given working directory, and
// collects its exit code and output. A program that cannot be started counts as a failure of the test
// that asked for it, never as a skip: the test environment installs every tool the tests use.
class EKVTestTool
{
public:
    struct Result
    {
        bool started = false;
        int exitCode = -1;
        std::string out;
        std::string err;
        std::string problem;
    };

    static Result Run(const std::vector<std::string>& arguments, const std::string& workDirectory)
    {
        Result result;
        if (arguments.empty())
        {
            result.problem = "no program named";
            return result;
        }
        const std::string outPath = workDirectory + "/.tool-stdout";
        const std::string errPath = workDirectory + "/.tool-stderr";

        std::vector<char*> argv;
        for (const std::string& argument : arguments)
        {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, workDirectory.c_str());

        pid_t pid = 0;
        const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
        {
            result.problem = arguments[0] + " cannot be started (" + std::strerror(error) +
                             "); scripts/install-deps installs it";
            return result;
        }
        result.started = true;

        int status = 0;
        while (::waitpid(pid, &status, 0) == -1 && errno == EINTR)
        {
        }
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = EKVTestFile::Content(outPath);
        result.err = EKVTestFile::Content(errPath);
        std::remove(outPath.c_str());
        std::remove(errPath.c_str());
        return result;
    }

    // The value of "key=value" or "key: value" lines, trimmed; empty when the key is absent.
    static std::string Value(const std::string& text, const std::string& key, char separator)
    {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
        {
            const size_t at = line.find(separator);
            if (at == std::string::npos)
            {
                continue;
            }
            if (Trim(line.substr(0, at)) == key)
            {
                return Trim(line.substr(at + 1));
            }
        }
        return std::string();
    }

private:
    static std::string Trim(const std::string& text)
    {
        const size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos)
        {
            return std::string();
        }
        const size_t last = text.find_last_not_of(" \t\r");
        return text.substr(first, last - first + 1);
    }
};
