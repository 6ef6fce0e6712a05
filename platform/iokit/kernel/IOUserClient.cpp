/*
 * Base behaviour for a connection's method calls, close and death. A call is checked against a
 * dispatch entry and forwarded to its function, while close is unsupported until a subclass
 * overrides it.
 */
#include "platform/iokit/kernel/IOUserClient.h"

bool IOUserClient::initWithTask(task_t owningTask, void* securityToken, UInt32 type)
{
    return init();
}

// The dispatch entry is tested before the arguments, so a call with neither returns
// kIOReturnUnsupported. The selector is not consulted here.
IOReturn IOUserClient::externalMethod(uint32_t selector, IOExternalMethodArguments* arguments,
                                      IOExternalMethodDispatch* dispatch, OSObject* target, void* reference)
{
    if (dispatch == nullptr || dispatch->function == nullptr)
    {
        return kIOReturnUnsupported;
    }
    if (arguments == nullptr)
    {
        return kIOReturnBadArgument;
    }
    // The wildcard applies to scalar counts as well as structure sizes. An entry expecting 2
    // scalar inputs rejects a call with 3.
    if ((dispatch->checkScalarInputCount != kIOUCVariableStructureSize &&
         dispatch->checkScalarInputCount != arguments->scalarInputCount) ||
        (dispatch->checkStructureInputSize != kIOUCVariableStructureSize &&
         dispatch->checkStructureInputSize != arguments->structureInputSize) ||
        (dispatch->checkScalarOutputCount != kIOUCVariableStructureSize &&
         dispatch->checkScalarOutputCount != arguments->scalarOutputCount) ||
        (dispatch->checkStructureOutputSize != kIOUCVariableStructureSize &&
         dispatch->checkStructureOutputSize != arguments->structureOutputSize))
    {
        return kIOReturnBadArgument;
    }
    return dispatch->function(target != nullptr ? target : this, reference, arguments);
}

IOReturn IOUserClient::clientClose()
{
    return kIOReturnUnsupported;
}

// The call is virtual, so a subclass that overrides only clientClose handles death too.
IOReturn IOUserClient::clientDied()
{
    return clientClose();
}
