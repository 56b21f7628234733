#include "vcl/forms/Forms.h"

#include "vcl/controls/StdCtrls.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QInputDevice>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPointer>
#include <QPointingDevice>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vcl/controls/Accessibility.h"
#include "vcl/core/SysUtils.h"
#include "vcl/streaming/FormReader.h"
#include "vcl/streaming/Resources.h"
#include "vcl/streaming/TypInfo.h"

namespace vcl {

namespace {

// The modal loop ends with this code when ModalResult is set; any other end
// is the application quitting.
constexpr int kModalResultSet = 1;

struct FrameMetrics {
    Integer Border;
    Integer Caption;
};

FrameMetrics FrameOf(TBorderStyle style) {
    switch (style) {
        case bsNone:
            return {0, 0};
        case bsSingle:
        case bsDialog:
            return {3, 19};
        case bsSizeable:
            return {4, 19};
        case bsToolWindow:
            return {3, 16};
        case bsSizeToolWin:
            return {4, 16};
    }
    return {4, 19};
}

const bool exceptionHandlerInstalled = (SetPlatformExceptionHandler([](const std::exception& e) {
                                            if (Application)
                                                Application->HandleException(nullptr, e);
                                            else
                                                std::fprintf(stderr, "%s\n", e.what());
                                        }),
                                        true);

const bool closeEventRegistered = RegisterEventType<TCloseEvent>();

// The form whose window a widget is, so that a form centred on another form
// uses that form's outer bounds rather than whatever frame the platform
// reports.
constexpr const char* kFormProperty = "vclForm";

TForm* FormOfWindow(const QWidget* window) {
    if (!window) return nullptr;
    return dynamic_cast<TForm*>(window->property(kFormProperty).value<QObject*>());
}

// The outer bounds of a window in the VCL's terms.
TRect OuterBoundsOf(const QWidget* window) {
    if (const TForm* form = FormOfWindow(window)) return form->BoundsRect();
    const QRect frame = window->frameGeometry();
    return Bounds(frame.x(), frame.y(), frame.width(), frame.height());
}

std::optional<bool> placesWindowsOverride;

}  // namespace

bool PlatformPlacesWindows() {
    if (placesWindowsOverride) return *placesWindowsOverride;
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void SetPlatformPlacesWindows(std::optional<bool> places) { placesWindowsOverride = places; }

QWidget* ModalParentWindow(const TComponent* owner, const QWidget* self) {
    const auto usable = [self](QWidget* window) { return window && window != self && window->isVisible(); };
    for (const TComponent* c = owner; c; c = c->Owner()) {
        const auto* control = dynamic_cast<const TControl*>(c);
        if (!control || !control->Widget()) continue;
        QWidget* window = control->Widget()->window();
        if (usable(window)) return window;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    if (QWidget* modal = QApplication::activeModalWidget(); usable(modal)) return modal;
    if (QWidget* active = QApplication::activeWindow(); usable(active)) return active;
    if (Application && Application->MainForm()) {
        QWidget* main = Application->MainForm()->Widget();
        if (main && usable(main->window())) return main->window();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// TCloseEvent

TCloseEvent TCloseEvent::ByName(TComponent* target, const String& methodName) {
    TCloseEvent event;
    if (!target || methodName.empty()) return event;
    const QMetaObject* meta = target->metaObject();
    const QByteArray wanted = QByteArray::fromStdString(methodName);
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        if (method.parameterCount() != 2 || method.name() != wanted) continue;
        if (method.parameterMetaType(0) != QMetaType::fromType<TObject*>()) continue;
        // A reference parameter has no meta type of its own: match its name,
        // however it is qualified.
        QByteArray second = method.parameterTypeName(1);
        if (!second.endsWith('&')) continue;
        second.chop(1);
        const qsizetype colon = second.lastIndexOf("::");
        if (colon >= 0) second = second.mid(colon + 2);
        if (second != "TCloseAction") continue;
        const int index = method.methodIndex();
        event.FCall = [target, index](TObject* sender, TCloseAction& action) {
            void* args[] = {nullptr, &sender, &action};
            target->qt_metacall(QMetaObject::InvokeMetaMethod, index, args);
        };
        event.FBinding = TEventBinding::Published(target, index);
        event.FMethodName = methodName;
        return event;
    }
    return event;
}

// ---------------------------------------------------------------------------
// TSizeConstraints

void TSizeConstraints::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TSizeConstraints*>(&source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    FMaxHeight = other->FMaxHeight;
    FMaxWidth = other->FMaxWidth;
    FMinHeight = other->FMinHeight;
    FMinWidth = other->FMinWidth;
    if (OnChange) OnChange();
}

void TSizeConstraints::Set(Integer& field, Integer value) {
    value = std::max(value, 0);
    if (field == value) return;
    field = value;
    if (OnChange) OnChange();
}

void TSizeConstraints::SetMaxHeight(Integer value) { Set(FMaxHeight, value); }
void TSizeConstraints::SetMaxWidth(Integer value) { Set(FMaxWidth, value); }
void TSizeConstraints::SetMinHeight(Integer value) { Set(FMinHeight, value); }
void TSizeConstraints::SetMinWidth(Integer value) { Set(FMinWidth, value); }

Integer TSizeConstraints::ConstrainWidth(Integer width) const {
    if (FMaxWidth > 0 && width > FMaxWidth) width = FMaxWidth;
    if (FMinWidth > 0 && width < FMinWidth) width = FMinWidth;
    return width;
}

Integer TSizeConstraints::ConstrainHeight(Integer height) const {
    if (FMaxHeight > 0 && height > FMaxHeight) height = FMaxHeight;
    if (FMinHeight > 0 && height < FMinHeight) height = FMinHeight;
    return height;
}

// ---------------------------------------------------------------------------
// TForm

TForm::TForm(TComponent* owner) : TWinControl(owner, new QWidget), FConstraints(std::make_unique<TSizeConstraints>()) {
    Widget()->setAttribute(Qt::WA_OpaquePaintEvent);
    Widget()->setProperty(kFormProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    FConstraints->OnChange = [this] { ConstraintsChanged(); };
    TWinControl::SetVisible(false);
    TControl::SetParentFont(false);
    SetColor(clBtnFace);
    ApplyWindowFlags();
    SetBounds(0, 0, 320, 240);
}

void TForm::BeforeDestruction() {
    if (FDestroyed) return;
    FDestroyed = true;
    if (FModalLoop) FModalLoop->exit(0);
    TWinControl::SetVisible(false);
    DoDestroy();
    Destroying();
}

TForm::~TForm() {
    // Reached without BeforeDestruction only for a form that was not made
    // with new; its handlers can be called safely only if it is a plain
    // TForm, since the derived parts are gone by now.
    if (!FDestroyed) {
        FDestroyed = true;
        if (FFormClass == &staticMetaObject) DoDestroy();
    }
    Destroying();
    if (FModalLoop) FModalLoop->exit(0);
    SetDefaultControl(nullptr);
    SetCancelControl(nullptr);
}

void TForm::InitInheritedComponent() {
    FFormClass = metaObject();
    const String name = UpperCase(ClassName());
    const TResource* resource = FindResource("FORM", name);
    if (!resource) throw EResNotFound("Resource " + name + " not found");
    const String text(resource->Data.begin(), resource->Data.end());
    FCreating = true;
    try {
        ReadComponentText(this, text);
    } catch (...) {
        FCreating = false;
        throw;
    }
    FCreating = false;
    // A form stored as visible shows once it is created, not while loading.
    const bool show = FShowWhenLoaded;
    FShowWhenLoaded = false;
    DoCreate();
    if (show) SetVisible(true);
}

void TForm::Loaded() {
    ScaleToScreen();
    TWinControl::Loaded();
    // A description read straight into a derived form (not through
    // InitInheritedComponent) may bind OnDestroy to a method of the derived
    // class; the destructor must know that class is not a plain TForm.
    FFormClass = metaObject();
    if (FShowWhenLoaded && !FCreating) {
        FShowWhenLoaded = false;
        SetVisible(true);
    }
}

void TForm::SetTextHeight(Integer value) {
    FTextHeight = value;
    if (ComponentState().Contains(csLoading)) FTextHeightRead = true;
}

// As the VCL's scaled forms: on a desktop whose font resolution is higher
// than the form's, as its description gives it, the font grows by the ratio
// of the resolutions, and the controls, the client area and the size limits
// by the ratio of the new font's line height to the one the form
// was designed with. A desktop at the form's own resolution (or a lower
// one) leaves the form exactly as designed.
void TForm::ScaleToScreen() {
    // Only a description that says what it was designed with is scaled.
    const bool designed = FTextHeightRead;
    FTextHeightRead = false;
    const Integer screen = ScreenPixelsPerInch();
    if (!designed || !FScaled || FPixelsPerInch <= 0 || FTextHeight <= 0 || screen <= FPixelsPerInch) return;
    const Integer clientWidth = ClientWidth();
    const Integer clientHeight = ClientHeight();
    TFont font;
    font.Assign(Font());
    font.SetHeight(MulDiv(font.Height(), screen, FPixelsPerInch));
    FPixelsPerInch = screen;
    const Integer textHeight = QFontMetrics(font.ToQFont()).height();
    DisableAlign();
    // The controls are scaled before the font changes, so that those that
    // size themselves to the font (edits, labels) do it once, at the new
    // size, and are not scaled again afterwards.
    if (textHeight != FTextHeight) {
        const Integer m = textHeight;
        const Integer d = FTextHeight;
        for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->ChangeScale(m, d);
        TSizeConstraints& limits = Constraints();
        limits.SetMinWidth(MulDiv(limits.MinWidth(), m, d));
        limits.SetMinHeight(MulDiv(limits.MinHeight(), m, d));
        limits.SetMaxWidth(MulDiv(limits.MaxWidth(), m, d));
        limits.SetMaxHeight(MulDiv(limits.MaxHeight(), m, d));
        SetClientWidth(MulDiv(clientWidth, m, d));
        SetClientHeight(MulDiv(clientHeight, m, d));
        FTextHeight = textHeight;
    }
    // The font's change would clear ParentFont; the form keeps the flag.
    const bool parentFont = ParentFont();
    Font().Assign(font);
    TControl::SetParentFont(parentFont);
    EnableAlign();
}

void TForm::DoCreate() {
    if (!OnCreate) return;
    try {
        OnCreate(this);
    } catch (const std::exception& e) {
        if (Application) Application->HandleException(this, e);
    }
}

void TForm::DoShow() { OnShow(this); }

void TForm::DoDestroy() {
    if (!OnDestroy) return;
    try {
        OnDestroy(this);
    } catch (const std::exception& e) {
        if (Application) Application->HandleException(this, e);
    }
}

void TForm::DoClose(TCloseAction& action) { OnClose(this, action); }

void TForm::Activate() { OnActivate(this); }

bool TForm::Active() const { return Widget() && Widget()->isActiveWindow(); }

bool TForm::Sizeable() const { return FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin; }

TRect TForm::ClientRect() const {
    const FrameMetrics frame = FrameOf(FBorderStyle);
    const Integer inset = BorderWidth();
    const Integer width = Width() - 2 * frame.Border - 2 * inset;
    const Integer height = Height() - 2 * frame.Border - frame.Caption - 2 * inset;
    return Rect(0, 0, std::max(width, 0), std::max(height, 0));
}

void TForm::SetClientWidth(Integer width) {
    const FrameMetrics frame = FrameOf(FBorderStyle);
    SetBounds(Left(), Top(), std::max(width, 0) + 2 * (frame.Border + BorderWidth()), Height());
}

void TForm::SetClientHeight(Integer height) {
    const FrameMetrics frame = FrameOf(FBorderStyle);
    SetBounds(Left(), Top(), Width(), std::max(height, 0) + 2 * (frame.Border + BorderWidth()) + frame.Caption);
}

void TForm::SetBounds(Integer left, Integer top, Integer width, Integer height) {
    TWinControl::SetBounds(left, top, FConstraints->ConstrainWidth(width), FConstraints->ConstrainHeight(height));
}

void TForm::ConstraintsChanged() {
    SetBounds(Left(), Top(), Width(), Height());
    ApplyGeometry();
}

void TForm::SetBorderStyle(TBorderStyle style) {
    if (style == FBorderStyle) return;
    FBorderStyle = style;
    ApplyWindowFlags();
    ApplyGeometry();
    // The outer size stays; the client area is what changes.
    FrameChanged();
}

void TForm::ApplyWindowFlags() {
    QWidget* w = Widget();
    if (!w || Parent()) return;
    const Qt::WindowFlags fixedFrame =
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    Qt::WindowFlags flags;
    switch (FBorderStyle) {
        case bsNone:
            flags = Qt::Window | Qt::FramelessWindowHint;
            break;
        case bsSingle:
            flags = Qt::Window | fixedFrame | Qt::WindowMinimizeButtonHint;
            break;
        case bsSizeable:
            flags = Qt::Window;
            break;
        case bsDialog:
            flags = Qt::Dialog | fixedFrame;
            break;
        case bsToolWindow:
            flags = Qt::Tool | fixedFrame;
            break;
        case bsSizeToolWin:
            flags = Qt::Tool;
            break;
    }
    // A form shown modally is a dialog to the desktop, whatever its border.
    if (FModalLoop && (flags & Qt::WindowType_Mask) == Qt::Window) flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
    if (w->windowFlags() == flags) return;
    const bool visible = w->isVisible();
    w->setWindowFlags(flags);
    if (visible) w->show();
}

void TForm::ApplyGeometry() {
    QWidget* w = Widget();
    if (!w) return;
    if (!w->isWindow()) {
        TWinControl::ApplyGeometry();
        return;
    }
    const FrameMetrics frame = FrameOf(FBorderStyle);
    const int width = std::max(Width() - 2 * frame.Border, 0);
    const int height = std::max(Height() - 2 * frame.Border - frame.Caption, 0);
    FApplyingGeometry = true;
    if (Sizeable()) {
        const auto least = [](Integer bound, Integer nonClient) {
            return bound > 0 ? std::max(bound - nonClient, 0) : 0;
        };
        const auto most = [](Integer bound, Integer nonClient) {
            return bound > 0 ? std::max(bound - nonClient, 0) : QWIDGETSIZE_MAX;
        };
        const Integer nonClientWidth = 2 * frame.Border;
        const Integer nonClientHeight = 2 * frame.Border + frame.Caption;
        w->setMinimumSize(least(FConstraints->MinWidth(), nonClientWidth),
                          least(FConstraints->MinHeight(), nonClientHeight));
        w->setMaximumSize(most(FConstraints->MaxWidth(), nonClientWidth),
                          most(FConstraints->MaxHeight(), nonClientHeight));
    } else {
        w->setFixedSize(width, height);
    }
    w->resize(width, height);
    w->move(Left(), Top());
    FApplyingGeometry = false;
}

void TForm::ApplyPosition() {
    if (FPosition != poScreenCenter && FPosition != poDesktopCenter) return;
    if (FModalParent && !PlatformPlacesWindows()) {
        // The platform ignores where the form is put, and keeps it with the
        // window it belongs to; its bounds say where it is meant to be: on
        // the centre of that window, not of a desktop the program cannot
        // place it on.
        const TRect owner = OuterBoundsOf(FModalParent);
        SetBounds(owner.Left + (owner.Width() - Width()) / 2, owner.Top + (owner.Height() - Height()) / 2, Width(),
                  Height());
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = FPosition == poScreenCenter ? screen->geometry() : screen->virtualGeometry();
    SetBounds(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2, Width(), Height());
}

void TForm::TextChanged() {
    TWinControl::TextChanged();
    if (Widget()) Widget()->setWindowTitle(QString::fromStdString(Caption()));
}

void TForm::SetParentFont(bool parentFont) {
    if (parentFont && !Parent()) {
        // Taking the default font fires the font's change, which clears
        // ParentFont; it is set again below. The desktop's own font is not
        // what the form's captions were measured in.
        const TFont defaults;
        Font().Assign(defaults);
    }
    TControl::SetParentFont(parentFont);
}

void TForm::SetVisible(bool visible) {
    if (ComponentState().Contains(csLoading)) {
        FShowWhenLoaded = visible;
        return;
    }
    if (visible == Visible()) return;
    if (!visible) {
        TWinControl::SetVisible(false);
        return;
    }
    if (!Parent()) ApplyPosition();
    DoShow();
    TWinControl::SetVisible(true);
    if (Widget() && Widget()->isWindow()) Widget()->activateWindow();
    // As the VCL's SelectFirst: the focus starts on the first control in
    // tab order, not on whichever widget the platform created first.
    if (TWinControl* first = FindNextControl(this, nullptr, true, true)) first->SetFocus();
}

void TForm::Show() {
    SetVisible(true);
    if (Widget() && Widget()->isWindow()) Widget()->activateWindow();
}

void TForm::Close() {
    if (FModalLoop) {
        SetModalResult(mrCancel);
        return;
    }
    TCloseAction action = caHide;
    QPointer<TForm> self(this);
    DoClose(action);
    if (!self || action == caNone) return;
    if (Application && Application->MainForm() == this) {
        Hide();
        Application->Terminate();
        return;
    }
    switch (action) {
        case caHide:
            Hide();
            break;
        case caMinimize:
            if (Widget()) Widget()->showMinimized();
            break;
        case caFree:
            Release();
            break;
        case caNone:
            break;
    }
    if (Application && action != caMinimize) Application->FormClosed(this);
}

void TForm::Release() { deleteLater(); }

void TForm::SetModalResult(TModalResult result) {
    FModalResult = result;
    if (result != mrNone && FModalLoop) FModalLoop->exit(kModalResultSet);
}

bool TForm::AcceptModalResult(TModalResult result) {
    SetModalResult(result);
    return true;
}

// The end of a modal loop, as the VCL's CloseModal: OnClose may keep the
// form open (caNone) or have it freed; an exception in it is shown and the
// form stays open.
bool TForm::CloseModal() {
    TCloseAction action = caHide;
    QPointer<TForm> self(this);
    try {
        DoClose(action);
    } catch (const std::exception& e) {
        if (Application) Application->HandleException(this, e);
        action = caNone;
    }
    if (!self) return true;
    if (action == caNone) {
        FModalResult = mrNone;
        return false;
    }
    if (action == caFree) Release();
    return true;
}

TModalResult TForm::ShowModal() {
    QWidget* w = Widget();
    if (Visible() || FModalLoop || !w || !w->isWindow()) throw EInvalidOperation("Cannot make a visible window modal");
    QPointer<TForm> self(this);
    QEventLoop loop;
    // Undoes the modal state however the loop ends, unless the form itself
    // went meanwhile.
    struct ModalState {
        QPointer<TForm> form;
        ~ModalState() {
            if (!form) return;
            form->FModalLoop = nullptr;
            form->TWinControl::SetVisible(false);
            form->ApplyWindowFlags();
            if (QWidget* w = form->Widget()) {
                w->setWindowModality(Qt::NonModal);
                // Shown again later, without a modal loop, the form belongs
                // to no window.
                if (QWindow* handle = w->windowHandle()) handle->setTransientParent(nullptr);
            }
            form->FModalParent = nullptr;
        }
    } state{self};
    FModalResult = mrNone;
    FModalLoop = &loop;
    ApplyWindowFlags();
    w->setWindowModality(Qt::ApplicationModal);
    // The form belongs to the window it was opened from: the desktop keeps
    // it above that window and does not let a click there bury it.
    FModalParent = ModalParentWindow(Owner(), w);
    if (FModalParent) {
        w->winId();
        FModalParent->winId();
        if (w->windowHandle()) w->windowHandle()->setTransientParent(FModalParent->windowHandle());
    }
    SetVisible(true);
    for (;;) {
        if (!self) return mrCancel;
        if (FModalResult == mrNone) {
            const int code = loop.exec(QEventLoop::DialogExec);
            if (!self) return mrCancel;
            if (code != kModalResultSet && FModalResult == mrNone) {
                // The application is ending: no OnClose, as in the VCL.
                FModalResult = mrCancel;
                break;
            }
        }
        if (CloseModal()) break;
    }
    if (!self) return mrCancel;
    return FModalResult;
}

bool TForm::GetAccessibleInfo(TAccessibleInfo& Info) {
    // A form placed inside another control is a part of that window.
    Info.Role = Parent() ? arClient : FModalLoop ? arDialog : arFrame;
    Info.Name = Caption();
    return true;
}

void TForm::SetDefaultControl(TControl* control) {
    if (control == FDefaultControl) return;
    if (FDefaultControl && FDefaultControl != FCancelControl) FDefaultControl->RemoveFreeNotification(this);
    FDefaultControl = control;
    if (control) control->FreeNotification(this);
}

void TForm::SetCancelControl(TControl* control) {
    if (control == FCancelControl) return;
    if (FCancelControl && FCancelControl != FDefaultControl) FCancelControl->RemoveFreeNotification(this);
    FCancelControl = control;
    if (control) control->FreeNotification(this);
}

void TForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != opRemove || !component) return;
    if (component == FDefaultControl) FDefaultControl = nullptr;
    if (component == FCancelControl) FCancelControl = nullptr;
    ClearField(component);
}

// The VCL clears a form's field when the component in it goes, so no field
// is left pointing at a freed control.
void TForm::ClearField(TComponent* component) {
    if (FDestroyed || component->Name().empty()) return;
    const QMetaProperty field = FindPublishedProperty(metaObject(), component->Name());
    if (!field.isValid() || PropKind(field) != TPropKind::Component) return;
    const QVariant value = field.read(this);
    if (*static_cast<QObject* const*>(value.constData()) != static_cast<QObject*>(component)) return;
    // A nil of the field's own type: Qt will not turn a nil QObject* into one.
    field.write(this, QVariant(field.metaType()));
}

bool TForm::WidgetEvent(QEvent* event) {
    QWidget* w = Widget();
    switch (event->type()) {
        case QEvent::Close:
            // The form decides (OnClose, the modal result); the platform
            // does not close the window by itself.
            event->ignore();
            Close();
            return true;
        case QEvent::KeyPress: {
            auto* e = static_cast<QKeyEvent*>(event);
            if (e->modifiers() & ~Qt::KeypadModifier) break;
            TControl* target = nullptr;
            if (e->key() == Qt::Key_Escape) target = FCancelControl;
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) target = FDefaultControl;
            if (target && target->Enabled() && target->Visible()) {
                target->Click();
                return true;
            }
            break;
        }
        case QEvent::Move:
        case QEvent::Resize:
            // The user or the window manager moved or sized the window.
            if (!FApplyingGeometry && w && w->isWindow()) {
                const FrameMetrics frame = FrameOf(FBorderStyle);
                const Integer width = w->width() + 2 * frame.Border;
                const Integer height = w->height() + 2 * frame.Border + frame.Caption;
                if (w->x() != Left() || w->y() != Top() || width != Width() || height != Height())
                    SetBounds(w->x(), w->y(), width, height);
            }
            break;
        case QEvent::WindowActivate:
            Activate();
            break;
        case QEvent::WindowUnblocked:
            // A dialog this modal form opened has closed: the form takes the
            // keys again, as its owner window does on the platforms that the
            // VCL knows.
            if (FModalLoop && w && w->isVisible()) w->activateWindow();
            break;
        default:
            break;
    }
    return TWinControl::WidgetEvent(event);
}

Integer ScreenPixelsPerInch() {
    const QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return 96;
    return static_cast<Integer>(std::lround(screen->logicalDotsPerInchY()));
}

TForm* GetParentForm(TControl* control) {
    while (control && control->Parent()) control = control->Parent();
    return dynamic_cast<TForm*>(control);
}

TApplication* Application = nullptr;

namespace {

struct ApplicationHolder {
    ApplicationHolder() : app(new TApplication(nullptr)) {}
    ~ApplicationHolder() {
        TApplication* doomed = app;
        Application = nullptr;
        delete doomed;
    }
    TApplication* app;
};

ApplicationHolder& Holder() {
    static ApplicationHolder holder;
    return holder;
}
// Created before main runs, so Application is usable from the start.
const bool applicationCreated = (Application = Holder().app, true);

}  // namespace

}  // namespace vcl
