#pragma once

#include "vlk4/widgets/VLK4Widget.h"

class VLK4AudioInExpansionWidget;
class VLK4AudioInMainWidget;

// The audio input as one block over its two parts, the expansion board's and the main board's. It has no
// registers of its own; the device owns the parts, which the facade only refers to.
class VLK4AudioInWidget : public VLK4Widget
{
public:
    VLK4AudioInWidget();

    // Keep the part (null for none); 2.
    EKVStatus SetExpansionWidget(VLK4AudioInExpansionWidget* part);
    EKVStatus SetMainWidget(VLK4AudioInMainWidget* part);
    VLK4AudioInExpansionWidget* GetExpansionWidget() const;
    VLK4AudioInMainWidget* GetMainWidget() const;

protected:
    VLK4AudioInExpansionWidget* mpExpansion;
    VLK4AudioInMainWidget* mpMain;
};
