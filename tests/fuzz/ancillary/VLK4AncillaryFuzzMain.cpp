// The libFuzzer driver of the ancillary packet parsers. EKV_FUZZ_TARGET names the entry point to run.
#include "tests/vlk4/ancillarydata/fuzz/VLK4AncillaryFuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace
{

const VLK4AncillaryFuzzTarget* gTarget = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gTarget = VLK4AncillaryFuzzTargetNamed(std::getenv("EKV_FUZZ_TARGET"));
    if (gTarget == nullptr)
    {
        std::fprintf(stderr, "EKV_FUZZ_TARGET must name one of:\n");
        for (const VLK4AncillaryFuzzTarget& target : VLK4AncillaryFuzzTargets())
        {
            std::fprintf(stderr, "  %s\n", target.name);
        }
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return gTarget->run(data, size);
}
