#include "VLK4AncillaryFuzzTargets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

fs::path CorpusOf(const char* target)
{
    return fs::path(EKV_ANCILLARY_CORPUS_DIR) / target;
}

// Every checked-in seed of every target runs through the target; a fault in a parser shows as a
// sanitizer report or a trap.
TEST(VLK4AncillaryFuzzReplayTest, EverySeedRunsCleanThroughItsTarget)
{
    for (const VLK4AncillaryFuzzTarget& target : VLK4AncillaryFuzzTargets())
    {
        const fs::path dir = CorpusOf(target.name);
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        size_t seeds = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        {
            std::ifstream file(entry.path(), std::ios::binary);
            ASSERT_TRUE(file) << entry.path();
            const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
            // An allocation of exactly the seed's size, so that a read past its end is caught.
            std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
            std::copy(bytes.begin(), bytes.end(), exact.get());
            EXPECT_EQ(target.run(exact.get(), bytes.size()), 0) << entry.path();
            ++seeds;
        }
        EXPECT_GE(seeds, 3u) << target.name;
    }
}

TEST(VLK4AncillaryFuzzReplayTest, TargetsAreFoundByName)
{
    for (const VLK4AncillaryFuzzTarget& target : VLK4AncillaryFuzzTargets())
    {
        EXPECT_EQ(VLK4AncillaryFuzzTargetNamed(target.name), &target);
    }
    EXPECT_EQ(VLK4AncillaryFuzzTargetNamed("NoSuchParser"), nullptr);
    EXPECT_EQ(VLK4AncillaryFuzzTargetNamed(nullptr), nullptr);
}

} // namespace
