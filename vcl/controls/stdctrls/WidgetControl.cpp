#include "vcl/controls/StdCtrls.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QWidget>

#include "vcl/controls/internal/FocusRing.h"
#include "vcl/controls/internal/QtConversions.h"
#include "vcl/graphics/Contrast.h"

namespace vcl {

TWidgetControl::TWidgetControl(TComponent* owner, QWidget* widget) : TWinControl(owner, widget) {}

bool TWidgetControl::WidgetEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint: {
            // The Qt widget draws itself; a focused one gets the focus ring
            // over its edge, between its own colour and its parent's.
            QWidget* w = Widget();
            if (!w->hasFocus()) return false;
            static_cast<QObject*>(w)->event(event);
            QPainter painter(w);
            const TColor parent = Parent() ? Parent()->Color() : Color();
            PaintFocusRing(painter, w->rect(), FocusRingColor({Color(), parent}));
            return true;
        }
        case QEvent::FocusIn:
            if (!FEntered) {
                FEntered = true;
                DoEnter();
            }
            return false;
        case QEvent::FocusOut: {
            // The control stays the form's active control while another
            // window or a menu has the focus; only a move to another control
            // is an exit.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
            if (FEntered) {
                FEntered = false;
                DoExit();
            }
            return false;
        }
        case QEvent::KeyPress: {
            auto* e = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
            const bool forward = e->key() == Qt::Key_Tab && mods == Qt::NoModifier;
            const bool backward = e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_Tab && mods == Qt::ShiftModifier);
            if (!forward && !backward) break;
            if (TWinControl* next = FindNextControl(TopLevelParent(this), this, forward, true))
                next->Widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        case QEvent::Shortcut:
            // The caption's access key clicks at once, as in the VCL (Qt
            // would animate the press first).
            if (auto* button = qobject_cast<QAbstractButton*>(Widget())) {
                if (Widget()->focusPolicy() != Qt::NoFocus) Widget()->setFocus(Qt::ShortcutFocusReason);
                if (!static_cast<QShortcutEvent*>(event)->isAmbiguous()) button->click();
                return true;
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (FWidgetClicks) return false;
            break;
        default:
            break;
    }
    return TWinControl::WidgetEvent(event);
}

void TWidgetControl::ColorChanged() {
    TWinControl::ColorChanged();
    ApplyPalette();
}

void TWidgetControl::FontChanged() {
    TWinControl::FontChanged();
    ApplyPalette();
}

void TWidgetControl::ApplyPalette() {
    QWidget* w = Widget();
    if (!w) return;
    QPalette palette = w->palette();
    const TColor font = Font().Color();
    const TColor color = Color();
    const QColor back = ToQColor(color);
    // Disabled controls keep the style's grey text. Text on the control's
    // colour and on the style's button face stays readable whatever the
    // theme made of either.
    const QColor text = ToQColor(ThemeTextColor(font, {color}));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const TColor face = FromQColor(palette.color(group, QPalette::Button));
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, ToQColor(ThemeTextColor(font, {face})));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Window, back);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, back);
    w->setPalette(palette);
}

}  // namespace vcl
