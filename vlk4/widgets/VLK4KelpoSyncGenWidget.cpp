#include "vlk4/widgets/VLK4KelpoSyncGenWidget.h"

VLK4KelpoSyncGenWidget::VLK4KelpoSyncGenWidget() = default;
