// A host program written with the components alone: one window with an area
// bound to a data component, fed a sample every 100 ms. It restores the
// user's layout, scales and colours from the settings file next to it,
// saves them when its window goes, and ends when its window is closed.
//
//   CorvaneHost             runs until its window is closed
//   CorvaneHost 25          closes its window by itself after 25 samples
#include <cstdlib>

#include "components/untCorvane.h"
#include "vcl/controls/ExtCtrls.h"
#include "vcl/forms/Forms.h"

using namespace vcl;
using namespace untCorvane;

int main(int argc, char** argv) {
    Application->Initialize();
    const int samples = argc > 1 ? std::atoi(argv[1]) : 0;

    auto* window = new TForm(Application);  // Run frees it when it ends
    window->SetCaption("Corvane host");
    window->SetBounds(100, 100, 400, 300);

    auto* data = new TValueData(window);  // the model
    data->AddItem(1, "Load", "Processor load in per cent", "%3.0f");
    data->RestoreOptions();  // scales and options from the ini file
    data->RestoreColors();

    auto* area = new TCorvane(window);  // a panel of rows of cells
    area->SetData(data);
    area->SetAlign(alClient);
    area->SetIniSection("Area1");
    area->RestoreItems();  // the user's layout
    if (area->RowCount() == 0) area->AddCellAt(0, 1);

    // The window's OnDestroy runs while everything in it still exists.
    window->OnDestroy = TNotifyEvent([area, data](TObject*) {
        area->SaveItems();    // before the area goes
        data->SaveOptions();  // before the data goes
        data->SaveColors();
    });

    auto* timer = new TTimer(window);
    timer->SetInterval(100);
    int fed = 0;
    timer->SetOnTimer(TNotifyEvent([&](TObject*) {
        data->SetData(1, Random(100));  // every bound cell repaints
        if (++fed == samples) window->Close();
    }));

    window->Show();
    Application->Run();  // until the window closes
    return 0;
}
