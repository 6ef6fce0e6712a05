#include "vlk4/widgets/VLK4AudioInWidget.h"

VLK4AudioInWidget::VLK4AudioInWidget() : mpExpansion(nullptr), mpMain(nullptr) {}

EKVStatus VLK4AudioInWidget::SetExpansionWidget(VLK4AudioInExpansionWidget* part)
{
    mpExpansion = part;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioInWidget::SetMainWidget(VLK4AudioInMainWidget* part)
{
    mpMain = part;
    return EKV_STATUS_SUCCESS;
}

VLK4AudioInExpansionWidget* VLK4AudioInWidget::GetExpansionWidget() const
{
    return mpExpansion;
}

VLK4AudioInMainWidget* VLK4AudioInWidget::GetMainWidget() const
{
    return mpMain;
}
