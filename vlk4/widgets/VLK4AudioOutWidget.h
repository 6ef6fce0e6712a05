#pragma once

#include "vlk4/widgets/VLK4Widget.h"

class VLK4AudioOutExpansionWidget;
class VLK4AudioOutMainWidget;

// The audio output as one block over its two parts, the expansion board's and the main board's. It has no
// registers of its own; the device owns the parts, which the facade only refers to.
class VLK4AudioOutWidget : public VLK4Widget
{
public:
    VLK4AudioOutWidget();

    // Keep the part (null for none); 2.
    EKVStatus SetExpansionWidget(VLK4AudioOutExpansionWidget* part);
    EKVStatus SetMainWidget(VLK4AudioOutMainWidget* part);
    VLK4AudioOutExpansionWidget* GetExpansionWidget() const;
    VLK4AudioOutMainWidget* GetMainWidget() const;

protected:
    VLK4AudioOutExpansionWidget* mpExpansion;
    VLK4AudioOutMainWidget* mpMain;
};
