// Accessibility: the platform's accessibility interfaces for controls that
// describe themselves, and the events that report their changes.
#include "vcl/controls/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <optional>

#include "vcl/controls/Controls.h"
#include "vcl/controls/internal/ControlHooks.h"
#include "vcl/controls/internal/QtConversions.h"
#include "vcl/core/SysUtils.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/Windows.h"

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
        case arFrame:
            return QAccessible::Window;
        case arDialog:
            return QAccessible::Dialog;
        case arValue:
            // Read-only text: a reader speaks its name and then the text it
            // shows ("First, 78"). The platform's bridge carries no value
            // text, and readers speak a progress bar as a percentage.
            return QAccessible::EditableText;
        case arLabel:
            return QAccessible::StaticText;
        case arClient:
            break;
    }
    return QAccessible::Client;
}

// The interface of one control's widget, made from the control's own
// description each time it is asked. It lives as long as the widget: the
// platform's cache frees it when the widget goes.
class TControlAccessible : public QAccessibleWidget, public QAccessibleValueInterface, public QAccessibleTextInterface {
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
                if (const QString given = widget()->accessibleName(); !given.isEmpty()) return given;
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
        const TAccessibleInfo info = Info();
        if (info.Focused) s.focused = true;
        // The focus is told on the part the keyboard acts on, not here.
        if (info.FocusPart) s.focused = false;
        if (info.HasValue || info.Role == arValue) s.readOnly = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface && Info().HasValue) return static_cast<QAccessibleValueInterface*>(this);
        if (t == QAccessible::TextInterface && Info().Role == arValue)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The value is shown, not edited.
    QVariant currentValue() const override { return Info().Value; }
    void setCurrentValue(const QVariant& /*value*/) override {}
    QVariant maximumValue() const override { return Info().Maximum; }
    QVariant minimumValue() const override { return Info().Minimum; }
    QVariant minimumStepSize() const override { return 0.0; }

    // A reading's text is what it shows, read only, with no caret.
    QString text(int startOffset, int endOffset) const override {
        const QString all = ToQString(Info().ValueText);
        if (endOffset < 0 || endOffset > all.size()) endOffset = all.size();
        startOffset = std::clamp(startOffset, 0, static_cast<int>(endOffset));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(ToQString(Info().ValueText).size()); }
    void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QRect characterRect(int /*offset*/) const override { return QRect(); }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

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
        // Changes of controls the keyboard is not on are left for a reader to
        // ask for: a reader would speak every one of them, without a name.
        const bool keyboardOn = info.Focused || widget()->hasFocus();
        if (keyboardOn && info.Role == arValue && info.ValueText != FReported->ValueText) {
            // A reading's text is its value: the platform tells a reader of
            // the new text as it tells of a label's.
            QAccessibleTextUpdateEvent event(object(), 0, ToQString(FReported->ValueText), ToQString(info.ValueText));
            QAccessible::updateAccessibility(&event);
            reported = true;
        } else if (keyboardOn && (info.ValueText != FReported->ValueText || info.Value != FReported->Value)) {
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

QAccessible::UpdateHandler platformHandler = nullptr;
void TellReader(QAccessibleEvent* event);

// Hands an event on to the platform, past this layer's own handler.
void HandOn(QAccessibleEvent* event) {
    if (platformHandler) {
        platformHandler(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&TellReader);
}

// Every event on its way to a reader. The platform tells the focus on the
// widget that takes it; a control whose keyboard acts on one of its parts
// has it told on that part, so that a reader hears the part and only it.
void TellReader(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (event->type() != QAccessible::Focus || event->child() >= 0 || !object || !object->isWidgetType()) {
        HandOn(event);
        return;
    }
    TControl* control = FindControl(static_cast<QWidget*>(object));
    TAccessibleInfo info;
    if (!control || control->ComponentState().Contains(csDestroying) || !control->GetAccessibleInfo(info) ||
        !info.FocusPart || !info.FocusPart->Widget() || info.FocusPart->ComponentState().Contains(csDestroying)) {
        HandOn(event);
        return;
    }
    QAccessibleEvent onPart(info.FocusPart->Widget(), QAccessible::Focus);
    HandOn(&onPart);
}

}  // namespace

bool TControl::GetAccessibleInfo(TAccessibleInfo& /*Info*/) { return false; }

void SetAccessibleName(TControl* control, const String& name) {
    if (!control || !control->Widget()) return;
    control->Widget()->setAccessibleName(ToQString(name));
}

String ColorName(Integer color) {
    if (color == clBtnFace) return "button face";
    String ident;
    if (color >= 0 && ColorToIdent(color, ident) && ident.size() > 2) {
        // "clYellow" reads "yellow".
        String words = ident.substr(2);
        for (char& c : words)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return words;
    }
    const TColor rgb = ColorToRGB(color);
    return Format("red %d, green %d, blue %d", {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF});
}

void InstallAccessibleFactory() {
    // Installed once the application exists, so that it is asked before the
    // platform's own factory for plain widgets.
    static const bool installed = [] {
        QAccessible::installFactory(&ControlAccessibleFactory);
        platformHandler = QAccessible::installUpdateHandler(&TellReader);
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
