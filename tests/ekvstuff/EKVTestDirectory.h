#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

// A fresh temporary directory for one test, removed with everything in it when the test ends. It is
// made under $TMPDIR (else /tmp), or under the given base directory.
class EKVTestDirectory
{
public:
    EKVTestDirectory() : EKVTestDirectory(DefaultBase()) {}

    explicit EKVTestDirectory(const std::string& base)
    {
        std::string pattern = base + "/ekvtest-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
        {
            mPath = pattern;
        }
        EXPECT_FALSE(mPath.empty()) << "cannot make a temporary directory from " << pattern;
    }

    ~EKVTestDirectory()
    {
        if (!mPath.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(mPath, ignored);
        }
    }

    EKVTestDirectory(const EKVTestDirectory&) = delete;
    EKVTestDirectory& operator=(const EKVTestDirectory&) = delete;

    const std::string& Path() const { return mPath; }
    std::string File(const std::string& name) const { return mPath + "/" + name; }

private:
    static std::string DefaultBase()
    {
        const char* base = std::getenv("TMPDIR");
        return base != nullptr && *base != '\0' ? base : "/tmp";
    }

    std::string mPath;
};
