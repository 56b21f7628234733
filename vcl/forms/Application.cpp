// The application: its main form, its message loop and the display of exceptions.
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

// Qt keeps references to argc and argv for the life of the application.
int qtArgc = 1;
char qtProgram[] = "corvane";
char* qtArgv[] = {qtProgram, nullptr};

bool HaveDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(var);
        if (value && *value) return true;
    }
    return false;
}

// The platform's application object as the VCL needs it: an exception that
// escapes the handling of any event is shown and the program goes on, where
// Qt would end the program.
class VclApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        TPlatformScope scope;
        bool result = false;
        PlatformCall([&] { result = QApplication::notify(receiver, event); });
        return result;
    }
};

// Frees the forms while the platform's application object is still whole:
// Qt calls its post routines first thing when that object goes.
void FreeFormsAtPlatformExit() {
    if (Application) Application->Finalize();
}

void EnsurePostRoutine() {
    static bool added = false;
    if (added || !QCoreApplication::instance()) return;
    qAddPostRoutine(FreeFormsAtPlatformExit);
    added = true;
}

}  // namespace

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication() {
    Destroying();
    FreeForms();
}

void TApplication::Initialize() {
    if (Initialized()) {
        EnsurePostRoutine();
        return;
    }
    if (!HaveDisplay()) {
        std::fprintf(stderr,
                     "%s: no display to show windows on. Set DISPLAY, or run it under xvfb-run, "
                     "or set QT_QPA_PLATFORM=offscreen.\n",
                     ExtractFileName(ExeName()).c_str());
        std::exit(2);
    }
    // Qt reads QT_NO_GLIB when it makes the main thread's loop; a choice of
    // the program's own, not its environment's, so it is not handed on to
    // programs it starts.
    const bool ownLoop = qEnvironmentVariableIsEmpty("QT_NO_GLIB") && qgetenv("CORVANE_EVENT_LOOP") != "glib";
    if (ownLoop) qputenv("QT_NO_GLIB", "1");
    FApp = std::make_unique<VclApplication>(qtArgc, qtArgv);
    if (ownLoop) qunsetenv("QT_NO_GLIB");
    // The main form's closing ends the program, not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    EnsurePostRoutine();
    // Qt makes its list of input devices when it first needs the pointer or
    // the keyboard (the platform may not register any), and frees the list
    // at exit; the application object takes its devices out of it when it
    // goes. Made now, the list is freed after the handler below has run.
    QPointingDevice::primaryPointingDevice();
    QInputDevice::primaryKeyboard();
    // Registered after the platform's own exit work, so it runs before it.
    std::atexit([] {
        if (Application) Application->Finalize();
    });
}

bool TApplication::Initialized() const { return QApplication::instance() != nullptr; }

void TApplication::FormCreated(TComponent* form) {
    if (!FMainForm)
        if (auto* f = dynamic_cast<TForm*>(form)) FMainForm = f;
}

void TApplication::Run() {
    if (!Initialized() || FTerminated) {
        Finalize();
        return;
    }
    // With a main form, its closing ends the loop; without one, closing the
    // last window does, as it does in any Qt program.
    const bool quitOnLast = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(FMainForm == nullptr);
    FRunning = true;
    if (FMainForm) FMainForm->Show();
    if (!FTerminated) QApplication::exec();
    FRunning = false;
    QApplication::setQuitOnLastWindowClosed(quitOnLast);
    Finalize();
}

void TApplication::FormClosed(TForm* closed) {
    // A form hides rather than closes, which the platform does not count as
    // its last window closing; without a main form the loop ends here.
    if (!FRunning || FMainForm || FTerminated) return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != closed->Widget() && window->isVisible() && !window->testAttribute(Qt::WA_DontShowOnScreen) &&
            window->windowType() != Qt::ToolTip && window->windowType() != Qt::Popup)
            return;
    Terminate();
}

void TApplication::Terminate() {
    FTerminated = true;
    if (QApplication::instance()) QApplication::quit();
}

void TApplication::ProcessMessages() {
    if (QApplication::instance()) QApplication::processEvents();
}

void TApplication::FreeForms() {
    FMainForm = nullptr;
    DestroyComponents();
}

void TApplication::Finalize() {
    FreeForms();
    // Freeing the platform's object runs the post routine, which finds
    // nothing left to free.
    FApp.reset();
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Whatever the application owns goes before the platform does.
    if (operation == opInsert) EnsurePostRoutine();
    if (operation == opRemove && component == FMainForm) FMainForm = nullptr;
}

String TApplication::ExeName() const { return ExecutablePath(); }

String TApplication::Title() const {
    if (!FTitle.empty()) return FTitle;
    const String name = ExtractFileName(ExeName());
    return ChangeFileExt(name, "");
}

void TApplication::HandleException(TObject* sender, const std::exception& e) noexcept {
    try {
        if (OnException)
            OnException(sender, e);
        else
            ShowException(e);
    } catch (const std::exception& again) {
        std::fprintf(stderr, "%s\n%s\n", e.what(), again.what());
    } catch (...) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

void TApplication::ShowException(const std::exception& e) {
    String message = e.what();
    // The VCL ends the message with a full stop.
    if (!message.empty() && message.back() > '.') message += '.';
    // Where the error was met goes on a line of its own, so the user can
    // find and mend its cause.
    const auto* described = dynamic_cast<const Exception*>(&e);
    if (described && !described->Context().empty()) message += "\n" + described->Context();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return;
    }
    // The box belongs to the window the user was working in, so that the
    // desktop keeps it above that window. Whatever runs while it is open
    // may free that window, and the box with it.
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Critical, QString::fromStdString(Title()), QString::fromStdString(message),
                        QMessageBox::Ok, ModalParentWindow(nullptr));
    box->exec();
    delete box.data();
}

}  // namespace vcl
