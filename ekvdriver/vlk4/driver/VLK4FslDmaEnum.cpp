/*
 * Answers for engines that the host cannot drive: the enumerator reports a count of zero and
 * fails, and the information and transfer operations fail without looking at their arguments.
 */
#include "ekvdriver/vlk4/driver/VLK4FslDmaEnum.h"

EKVStatus VLK4FslDmaEngineEnumerator(VLK4Root* root, _VLK4DmaEngineItem* items, uint32_t room,
                                     uint32_t* count)
{
    (void)root;
    (void)items;
    (void)room;
    if (count != nullptr)
    {
        *count = 0;
    }
    return VLK4_STATUS_FAILED;
}

EKVStatus VLK4FslDmaInfo(void* engine, _VLK4DmaInfoMessage* message)
{
    (void)engine;
    (void)message;
    return VLK4_STATUS_FAILED;
}

EKVStatus VLK4FslDmaTransfer(void* engine, _VLK4DmaTransferMessage* message)
{
    (void)engine;
    (void)message;
    return VLK4_STATUS_FAILED;
}
