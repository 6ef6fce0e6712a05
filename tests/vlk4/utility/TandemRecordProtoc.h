#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

// Runs the Protocol Buffers compiler on our tandem-record schema, as an outside reader and writer of
// the messages: with a fixed argument vector (no shell), in the given working directory, with a file
// of that directory as its standard input. The schema is copied into the working directory first, so
// the compiler sees only that directory. A compiler that cannot be started is a failure of the test,
// never a skip: scripts/install-deps installs it.
class TandemRecordProtoc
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

    static constexpr const char* kSchema = "vlk4/utility/vlk4tandemrecord.proto";
    static constexpr const char* kBaseMessage = "ekv.vlk4tandemrecord.BaseMessage";

    // Text format of the BaseMessage whose wire bytes are given.
    static Result Decode(const std::string& bytes, const std::string& workDirectory)
    {
        return Run({"protoc", std::string("--decode=") + kBaseMessage, "-I", ".", kSchema}, bytes,
                   workDirectory);
    }

    // Wire bytes of the BaseMessage given in text format.
    static Result Encode(const std::string& text, const std::string& workDirectory)
    {
        return Run({"protoc", std::string("--encode=") + kBaseMessage, "-I", ".", kSchema}, text,
                   workDirectory);
    }

private:
    // The schema in the source tree.
    static std::filesystem::path SourceSchema() { return std::filesystem::path(EKV_SOURCE_DIR) / kSchema; }

    static Result Run(const std::vector<std::string>& arguments, const std::string& input,
                      const std::string& workDirectory)
    {
        Result result;
        const std::filesystem::path schema = SourceSchema();
        const std::filesystem::path copy = std::filesystem::path(workDirectory) / kSchema;
        std::error_code error;
        std::filesystem::create_directories(copy.parent_path(), error);
        if (error || !std::filesystem::copy_file(schema, copy,
                                                 std::filesystem::copy_options::overwrite_existing, error))
        {
            result.problem = "cannot copy the schema " + schema.string() + " to " + copy.string();
            return result;
        }

        const std::string inPath = workDirectory + "/.protoc-stdin";
        const std::string outPath = workDirectory + "/.protoc-stdout";
        const std::string errPath = workDirectory + "/.protoc-stderr";
        {
            std::ofstream in(inPath, std::ios::binary | std::ios::trunc);
            in.write(input.data(), static_cast<std::streamsize>(input.size()));
            if (!in)
            {
                result.problem = "cannot write " + inPath;
                return result;
            }
        }

        std::vector<char*> argv;
        for (const std::string& argument : arguments)
        {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, workDirectory.c_str());

        pid_t pid = 0;
        const int spawnError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawnError != 0)
        {
            result.problem = arguments[0] + " cannot be started (" + std::strerror(spawnError) +
                             "); scripts/install-deps installs it";
            return result;
        }
        result.started = true;

        int status = 0;
        while (::waitpid(pid, &status, 0) == -1 && errno == EINTR)
        {
        }
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = ReadAll(outPath);
        result.err = ReadAll(errPath);
        std::remove(inPath.c_str());
        std::remove(outPath.c_str());
        std::remove(errPath.c_str());
        return result;
    }

    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
};
