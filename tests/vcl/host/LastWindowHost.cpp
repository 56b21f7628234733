// A program without a main form: a form of the application's and a plain
// window. A timer closes the form, then the window, as a user would; Run
// must end with the last window and free the form.
//   LastWindowHost form     closes the form and then the window
//   LastWindowHost window   closes the window and then the form
#include <QWidget>

#include <cstdio>
#include <cstring>

#include "vcl/controls/ExtCtrls.h"
#include "vcl/forms/Forms.h"

using namespace vcl;

int main(int argc, char** argv) {
    Application->Initialize();
    const bool formFirst = argc > 1 && std::strcmp(argv[1], "form") == 0;
    auto* form = new TForm(Application);
    form->SetCaption("Form");
    form->OnDestroy = TNotifyEvent([](TObject*) { std::printf("form freed\n"); });
    auto* window = new TWinControl(form);
    window->SetBounds(0, 0, 200, 100);
    auto* timer = new TTimer(form);
    timer->SetInterval(10);
    int ticks = 0;
    timer->SetOnTimer(TNotifyEvent([&](TObject*) {
        const bool closeForm = (++ticks == 1) == formFirst;
        if (ticks > 2) return;
        if (closeForm) {
            std::printf("closing the form\n");
            form->Close();
        } else {
            std::printf("closing the window\n");
            window->Widget()->close();
        }
    }));
    form->Show();
    window->Show();
    Application->Run();
    std::printf("run ended\n");
    return 0;
}
