#include "vcl/controls/internal/ControlWidget.h"

#include "vcl/controls/Controls.h"
#include "vcl/controls/internal/ControlHooks.h"

namespace vcl {

QHash<const QWidget*, TControl*>& ControlsByWidget() {
    static auto* controls = new QHash<const QWidget*, TControl*>();
    return *controls;
}

class ControlEventBridge {
public:
    static bool Dispatch(TControl& control, QEvent* event, void (*deliver)(QWidget*, QEvent*)) {
        return control.DispatchWidgetEvent(event, deliver);
    }
};

bool ControlWidget::event(QEvent* event) {
    if (!Control) return QWidget::event(event);
    return ControlEventBridge::Dispatch(*Control, event, &ControlWidget::Deliver);
}

TControl* FindControl(const QWidget* widget) {
    if (!widget) return nullptr;
    if (auto* own = dynamic_cast<const ControlWidget*>(widget)) return own->Control;
    return ControlsByWidget().value(widget, nullptr);
}

}  // namespace vcl
