#include "vlk4/widgets/VLK4AudioOutWidget.h"

VLK4AudioOutWidget::VLK4AudioOutWidget() : mpExpansion(nullptr), mpMain(nullptr) {}

EKVStatus VLK4AudioOutWidget::SetExpansionWidget(VLK4AudioOutExpansionWidget* part)
{
    mpExpansion = part;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioOutWidget::SetMainWidget(VLK4AudioOutMainWidget* part)
{
    mpMain = part;
    return EKV_STATUS_SUCCESS;
}

VLK4AudioOutExpansionWidget* VLK4AudioOutWidget::GetExpansionWidget() const
{
    return mpExpansion;
}

VLK4AudioOutMainWidget* VLK4AudioOutWidget::GetMainWidget() const
{
    return mpMain;
}
