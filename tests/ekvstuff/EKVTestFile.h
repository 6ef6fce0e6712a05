#pragma once

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

// What a test reads back from the files the code under test wrote.
class EKVTestFile
{
public:
    // The file's bytes; empty when it cannot be read.
    static std::string Content(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    static bool Exists(const std::string& path)
    {
        struct stat info = {};
        return ::stat(path.c_str(), &info) == 0;
    }
};
