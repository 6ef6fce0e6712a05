#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// Found through its block feature; see the list in VLK4FeatureWidget.h.
class VLK4TestSignalWidget : public VLK4FeatureWidget
{
public:
    VLK4TestSignalWidget();

    EKVStatus BuildRegisterIndex() override;
};
