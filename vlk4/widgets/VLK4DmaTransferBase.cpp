/*
 * Puts the fields common to DMA requests back to zero.
 */
#include "vlk4/widgets/VLK4DmaTransferBase.h"

void VLK4DmaTransferBase::Clear()
{
    direction = 0;
    reserved0 = 0;
    reserved1 = 0;
}
