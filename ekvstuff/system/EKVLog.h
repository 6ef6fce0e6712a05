#pragma once

// A marker that a console log has been set up.
class EKVLog
{
public:
    EKVLog();
    virtual ~EKVLog() = default;

    static bool bInitialized;
};
