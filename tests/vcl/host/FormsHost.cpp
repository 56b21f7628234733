// A program built as the demonstration program is: Initialize, CreateForm,
// Run. Its main form's timer handler raises on its first tick (the
// application shows the message and the program goes on) and closes the
// form on its second; the form reports its OnDestroy, the program what
// follows Run. It must end cleanly, its forms freed before the platform.
// With --event-loop it says which message loop Initialize chose, and
// whether QT_NO_GLIB is set afterwards, and ends. With --without-run it
// shows a window, lets the platform handle it and ends without Run, as a
// program that only needs the platform for a while does.
#include <QAbstractEventDispatcher>
#include <QtGlobal>

#include <cstdio>
#include <cstring>

#include "vcl/controls/ExtCtrls.h"
#include "vcl/forms/Forms.h"

namespace formshost {

class THostForm : public vcl::TForm {
    Q_OBJECT
public:
    explicit THostForm(vcl::TComponent* owner) : TForm(owner) {
        SetName("HostForm");
        auto* timer = new vcl::TTimer(this);
        timer->SetInterval(1);
        timer->SetOnTimer(vcl::TNotifyEvent(this, &THostForm::Tick));
        OnShow = vcl::TNotifyEvent([](vcl::TObject*) { std::printf("shown\n"); });
        OnDestroy = vcl::TNotifyEvent(
            [this](vcl::TObject*) { std::printf("destroyed with %d component(s)\n", ComponentCount()); });
    }

    void Tick(vcl::TObject*) {
        if (++FTicks == 1) throw vcl::EConvertError("'abc' is not a valid floating point value");
        if (FTicks == 2) Close();
    }

private:
    int FTicks = 0;
};

THostForm* HostForm = nullptr;

}  // namespace formshost

int main(int argc, char** argv) {
    vcl::Application->Initialize();
    if (argc > 1 && std::strcmp(argv[1], "--event-loop") == 0) {
        std::printf("%s, QT_NO_GLIB %s\n", QAbstractEventDispatcher::instance()->metaObject()->className(),
                    qEnvironmentVariableIsSet("QT_NO_GLIB") ? "set" : "unset");
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--without-run") == 0) {
        auto* window = new vcl::TForm(vcl::Application);
        window->Show();
        vcl::Application->ProcessMessages();
        std::printf("ended without Run\n");
        std::fflush(stdout);
        return 0;
    }
    vcl::Application->OnException = [](vcl::TObject*, const std::exception& e) {
        std::printf("exception: %s\n", e.what());
    };
    vcl::Application->CreateForm(formshost::HostForm);
    vcl::Application->Run();
    std::printf("after run: %s\n", vcl::Application->MainForm() ? "main form left" : "no forms");
    std::fflush(stdout);
    return 0;
}

#include "FormsHost.moc"
