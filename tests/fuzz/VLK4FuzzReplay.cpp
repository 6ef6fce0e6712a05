// Runs a fuzz target over every file of the directories and files named on the command line, once
// each: the bounded replay of its corpus that the test suite runs under the sanitizers.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{

bool Replay(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
    {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<uint8_t> input((std::istreambuf_iterator<char>(stream)),
                                     std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(input.data(), input.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    size_t count = 0;
    for (int i = 1; i < argc; i++)
    {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path))
        {
            for (const auto& entry : std::filesystem::directory_iterator(path))
            {
                if (entry.is_regular_file())
                {
                    if (!Replay(entry.path()))
                    {
                        return 1;
                    }
                    count++;
                }
            }
        }
        else if (!Replay(path))
        {
            return 1;
        }
        else
        {
            count++;
        }
    }
    std::printf("replayed %zu inputs\n", count);
    // An empty corpus tests nothing.
    return count > 0 ? 0 : 1;
}
