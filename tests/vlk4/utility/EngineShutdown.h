#pragma once

#include "tests/vlk4/utility/VLK4RecordRAWProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

// Destroys the engine, whose destructor must end both its loops. An engine that does not stop within the
// limit leaves its threads running on everything the test owns, so the test process ends there.
inline void DestroyEngineWithin(std::unique_ptr<VLK4RecordRAWProbe>& engine, std::chrono::milliseconds limit)
{
    if (engine == nullptr)
    {
        return;
    }
    std::promise<void> ended;
    std::future<void> done = ended.get_future();
    std::thread stopper(
        [&engine, &ended]
        {
            engine.reset();
            ended.set_value();
        });
    if (done.wait_for(limit) != std::future_status::ready)
    {
        ADD_FAILURE() << "the engine did not stop";
        stopper.detach();
        std::quick_exit(1);
    }
    stopper.join();
}
