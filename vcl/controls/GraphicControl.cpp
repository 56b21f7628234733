/*
 * Gives each graphic control, such as a label, its own parentless widget at construction.
 */
#include "vcl/controls/Controls.h"
#include "vcl/controls/internal/ControlWidget.h"

namespace vcl {

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {
    AttachWidget(new ControlWidget(false, nullptr), true);
}

}  // namespace vcl
