// Accessibility: the platform's accessibility interfaces for controls that
// describe themselves, and the events that report their changes.
#include "vcl/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

#include "vcl/Controls.h"
#include "vcl/Windows.h"

namespace vcl {

namespace {

QAccessible::Role RoleOf(TAccessibleRole role) {
    switch (role) {
        case arGrouping:
            return QAccessible::Grouping;
        case arRow:
            return QAccessible::Row;
        case arCell:
            return QAccessible::Cell;
        case arProgressBar:
            return QAccessible::ProgressBar;
        case arClient:
            break;
    }
    return QAccessible::Client;
}

QString ToQString(const String& s) { return QString::fromStdString(s); }

// The interface of one control's widget, made from the control's own
// description each time it is asked. It lives as long as the widget: the
// platform's cache frees it when the widget goes.
class TControlAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    // What the control shows when the interface is made is what a screen
    // reader finds there; only later changes are reported.
    TControlAccessible(QWidget* widget, TControl* control) : QAccessibleWidget(widget), FControl(control) {
        // The platform makes interfaces for every widget it shows, with or
        // without a screen reader; only one that listens needs the baseline.
        if (QAccessible::isActive()) FReported = Info();
    }

    bool isValid() const override {
        return QAccessibleWidget::isValid() && FindControl(widget()) == FControl &&
               !FControl->ComponentState().Contains(csDestroying);
    }

    QAccessible::Role role() const override { return RoleOf(Info().Role); }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return ToQString(Info().Name);
            case QAccessible::Description:
                return ToQString(Info().Description);
            case QAccessible::Value:
                return ToQString(Info().ValueText);
            default:
                return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (Info().Focused) s.focused = true;
        if (Info().HasValue) s.readOnly = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface && Info().HasValue) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The value is shown, not edited.
    QVariant currentValue() const override { return Info().Value; }
    void setCurrentValue(const QVariant& /*value*/) override {}
    QVariant maximumValue() const override { return Info().Maximum; }
    QVariant minimumValue() const override { return Info().Minimum; }
    QVariant minimumStepSize() const override { return 0.0; }

    // A change of the value: reported at once when the last report is long
    // enough ago, otherwise once the interval is over, with the value the
    // control has then.
    void ValueChanged() {
        if (FTimer && FTimer->isActive()) return;
        const auto now = Clock::now();
        if (!FLastReport || now - *FLastReport >= AccessibleValueInterval) {
            Report();
            return;
        }
        if (!FTimer) {
            FTimer = std::make_unique<QTimer>();
            FTimer->setSingleShot(true);
            FTimer->setTimerType(Qt::PreciseTimer);
            QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(),
                             [this] { PlatformCall([this] { Report(); }); });
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*FLastReport + AccessibleValueInterval - now);
        FTimer->start(wait);
    }

private:
    using Clock = std::chrono::steady_clock;

    TAccessibleInfo Info() const {
        TAccessibleInfo info;
        if (isValid()) FControl->GetAccessibleInfo(info);
        return info;
    }

    // Tells what changed since the last report; nothing when nothing did.
    void Report() {
        if (!isValid() || !QAccessible::isActive()) return;
        const TAccessibleInfo info = Info();
        // Made while no screen reader listened: what it shows now is what a
        // reader that came since finds, not a change.
        if (!FReported) {
            FReported = info;
            return;
        }
        bool reported = false;
        if (info.Name != FReported->Name) {
            QAccessibleEvent event(object(), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
            reported = true;
        }
        if (info.ValueText != FReported->ValueText || info.Value != FReported->Value) {
            QAccessibleValueChangeEvent event(object(), info.HasValue ? QVariant(info.Value) : QVariant());
            QAccessible::updateAccessibility(&event);
            reported = true;
        }
        FReported = info;
        if (reported) FLastReport = Clock::now();
    }

    // A control's widget can outlive it for a moment while its parent is
    // freed, and the platform asks the interface about it then: the control
    // is used only while its widget still names it (a control takes its
    // name off its widget first thing when it goes). A weak pointer would
    // cost an allocation for every widget the platform shows.
    TControl* FControl;
    std::unique_ptr<QTimer> FTimer;
    std::optional<Clock::time_point> FLastReport;
    std::optional<TAccessibleInfo> FReported;
};

QAccessibleInterface* ControlAccessibleFactory(const QString& /*key*/, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    TControl* control = FindControl(widget);
    if (!control || control->ComponentState().Contains(csDestroying)) return nullptr;
    // Whether a control describes itself is a matter of its class, asked
    // once: the platform asks for every widget it shows, and describing a
    // control costs far more than looking its class up.
    static QHash<const QMetaObject*, bool> describes;
    const QMetaObject* type = control->metaObject();
    auto known = describes.constFind(type);
    if (known == describes.constEnd()) {
        TAccessibleInfo info;
        known = describes.insert(type, control->GetAccessibleInfo(info));
    }
    if (!*known) return nullptr;
    return new TControlAccessible(widget, control);
}

}  // namespace

bool TControl::GetAccessibleInfo(TAccessibleInfo& /*Info*/) { return false; }

void InstallAccessibleFactory() {
    // Installed once the application exists, so that it is asked before the
    // platform's own factory for plain widgets.
    static const bool installed = [] {
        QAccessible::installFactory(&ControlAccessibleFactory);
        return true;
    }();
    (void)installed;
}

void NotifyWinEvent(DWORD event, HWND hwnd, LONG /*idObject*/, LONG /*idChild*/) {
    if (!hwnd || !hwnd->Widget() || !QAccessible::isActive()) return;
    QWidget* widget = hwnd->Widget();
    switch (event) {
        case EVENT_OBJECT_VALUECHANGE:
            if (auto* iface = dynamic_cast<TControlAccessible*>(QAccessible::queryAccessibleInterface(widget)))
                iface->ValueChanged();
            break;
        case EVENT_OBJECT_FOCUS: {
            QAccessibleEvent e(widget, QAccessible::Focus);
            QAccessible::updateAccessibility(&e);
            break;
        }
        default:
            break;
    }
}

}  // namespace vcl
