// The standard scroll bar, as StdCtrls.h declares it.
#include "vcl/controls/StdCtrls.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace vcl {

TScrollBar::TScrollBar(TComponent* owner) : TWidgetControl(owner, new QScrollBar(Qt::Horizontal)) {
    FWidgetClicks = true;
    SetTabStop(true);
    SetBounds(0, 0, 121, 16);
    SyncWidget();
    QObject::connect(Bar(), &QAbstractSlider::valueChanged, this, [this](int value) {
        if (!FSyncing) SetPosition(value);
    });
    ApplyPalette();
}

TScrollBar::~TScrollBar() {
    Destroying();
    QObject::disconnect(Widget(), nullptr, this, nullptr);
}

QScrollBar* TScrollBar::Bar() const { return static_cast<QScrollBar*>(Widget()); }

void TScrollBar::SetKind(TScrollBarKind kind) {
    if (kind == FKind) return;
    FKind = kind;
    Bar()->setOrientation(kind == sbVertical ? Qt::Vertical : Qt::Horizontal);
    if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
}

void TScrollBar::SetSmallChange(Integer value) {
    FSmallChange = std::clamp(value, 1, 32767);
    SyncWidget();
}

void TScrollBar::SetLargeChange(Integer value) {
    FLargeChange = std::clamp(value, 1, 32767);
    SyncWidget();
}

void TScrollBar::SetPageSize(Integer value) {
    FPageSize = std::max(value, 0);
    SyncWidget();
}

void TScrollBar::SetParams(Integer position, Integer min, Integer max) {
    const bool loading = ComponentState().Contains(csLoading);
    if (max < min && !loading) throw EInvalidOperation("Scrollbar property out of range");
    FMin = min;
    FMax = max;
    if (max >= min) position = std::clamp(position, min, max);
    const bool changed = position != FPosition;
    FPosition = position;
    SyncWidget();
    if (changed && !loading) Change();
}

void TScrollBar::Loaded() {
    TWidgetControl::Loaded();
    // The range was taken as it came; now that all of it is known it must
    // hold the position.
    if (FMax < FMin) FMax = FMin;
    FPosition = std::clamp(FPosition, FMin, FMax);
    SyncWidget();
}

void TScrollBar::Change() { OnChange(this); }

bool TScrollBar::WidgetEvent(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return TWidgetControl::WidgetEvent(event);
    // The keys of a Windows scroll bar: arrows by SmallChange (left and up
    // towards Min), Page Up and Page Down by LargeChange, Home and End to
    // the ends. Qt's scroll bar turns Left and Right around.
    auto* e = static_cast<QKeyEvent*>(event);
    Int64 position = FPosition;
    switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            position -= FSmallChange;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            position += FSmallChange;
            break;
        case Qt::Key_PageUp:
            position -= FLargeChange;
            break;
        case Qt::Key_PageDown:
            position += FLargeChange;
            break;
        case Qt::Key_Home:
            position = FMin;
            break;
        case Qt::Key_End:
            position = FMax;
            break;
        default:
            return TWidgetControl::WidgetEvent(event);
    }
    SetPosition(static_cast<Integer>(std::clamp<Int64>(position, FMin, FMax)));
    return true;
}

void TScrollBar::SyncWidget() {
    FSyncing = true;
    QScrollBar* bar = Bar();
    // With a page size the thumb covers that many positions, so the last
    // position it can reach is Max - PageSize + 1.
    const Int64 span = static_cast<Int64>(FMax) - FMin + 1;
    const Int64 page = std::min<Int64>(FPageSize, std::max<Int64>(span, 0));
    const Integer top = page > 1 ? static_cast<Integer>(FMax - (page - 1)) : FMax;
    bar->setRange(FMin, std::max(FMin, top));
    bar->setSingleStep(FSmallChange);
    bar->setPageStep(FLargeChange);
    bar->setValue(FPosition);
    FSyncing = false;
}

}  // namespace vcl
