#include "vcl/controls/internal/ControlWidget.h"

#include "vcl/controls/internal/ControlHooks.h"

namespace vcl {

QHash<const QWidget*, TControl*>& ControlsByWidget() {
    static auto* controls = new QHash<const QWidget*, TControl*>();
    return *controls;
}

TControl* FindControl(const QWidget* widget) {
    if (!widget) return nullptr;
    if (auto* own = dynamic_cast<const ControlWidget*>(widget)) return own->Control;
    return ControlsByWidget().value(widget, nullptr);
}

}  // namespace vcl
