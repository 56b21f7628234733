#include "vcl/controls/StdCtrls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

#include "vcl/controls/internal/QtConversions.h"

namespace vcl {

TButton::TButton(TComponent* owner) : TWidgetControl(owner, new QPushButton) {
    FWidgetClicks = true;
    Button()->setAutoDefault(false);
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
    QObject::connect(Button(), &QAbstractButton::clicked, this, [this] { Click(); });
    ApplyPalette();
}

TButton::~TButton() {
    Destroying();
    QObject::disconnect(Widget(), nullptr, this, nullptr);
    delete FDefaultKey;
    delete FCancelKey;
}

QPushButton* TButton::Button() const { return static_cast<QPushButton*>(Widget()); }

void TButton::SetDefault(bool value) {
    FDefault = value;
    Button()->setDefault(value);
    if (value && !FDefaultKey) {
        FDefaultKey = new QShortcut(Button());
        FDefaultKey->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
        FDefaultKey->setContext(Qt::WindowShortcut);
        // Shortcuts are delivered to the shortcut, not to a control's
        // widget: the platform calls in here.
        QObject::connect(FDefaultKey, &QShortcut::activated, this, [this] {
            TPlatformScope scope;
            PlatformCall([this] { DefaultKeyPressed(); });
        });
    } else if (!value && FDefaultKey) {
        delete FDefaultKey;
        FDefaultKey = nullptr;
    }
}

void TButton::SetCancel(bool value) {
    FCancel = value;
    if (value && !FCancelKey) {
        FCancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), Button());
        FCancelKey->setContext(Qt::WindowShortcut);
        QObject::connect(FCancelKey, &QShortcut::activated, this, [this] {
            TPlatformScope scope;
            PlatformCall([this] { Button()->click(); });
        });
    } else if (!value && FCancelKey) {
        delete FCancelKey;
        FCancelKey = nullptr;
    }
}

void TButton::DefaultKeyPressed() {
    // A button with the focus takes Enter for itself.
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (focused && focused != Button() && focused->window() == Button()->window()) {
        if (focused->isEnabled()) focused->click();
        return;
    }
    Button()->click();
}

void TButton::Click() {
    if (FModalResult != mrNone) {
        TWinControl* form = TopLevelParent(this);
        if (form && form != this) form->AcceptModalResult(FModalResult);
    }
    TWidgetControl::Click();
}

void TButton::TextChanged() {
    TWidgetControl::TextChanged();
    Button()->setText(ToQString(Caption()));
}

bool TButton::WidgetEvent(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Enter on a focused button clicks it, as Space does.
        auto* e = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            Button()->click();
            return true;
        }
    }
    return TWidgetControl::WidgetEvent(event);
}

}  // namespace vcl
