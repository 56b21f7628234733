// A program built with run-time packages: it links the component package
// CorvanePkg (and through it vcl40) instead of compiling the component unit
// in, so every TValueData and TCorvane call below binds to the package.
//
// It shows one area with a row of two cells, feeds the items a few samples
// and prints what the components hold, then ends.
#include <cstdio>

#include "components/untCorvane.h"
#include "vcl/controls/ExtCtrls.h"
#include "vcl/forms/Forms.h"
#include "vcl/packages/Packages.h"
#include "vcl/streaming/Resources.h"

using namespace untCorvane;

int main() {
    Application->Initialize();

    // The package's start-up code registered its resources when the program
    // started; its description is there to be found.
    if (const vcl::TResource* description = vcl::FindResource("RCDATA", "DESCRIPTION"))
        std::printf("package: %s\n", vcl::ParseDescription(description->Data).c_str());

    auto* window = new TPanel(nullptr);
    window->SetBounds(0, 0, 400, 200);
    auto* data = new TValueData(window);
    data->AddItem(1, "Load", "Processor load", "%3.0f");
    data->AddItem(2, "Memory", "Memory in use", "%3.0f");
    auto* area = new TCorvane(window);
    area->SetAlign(alClient);
    area->SetData(data);
    std::printf("caption: %s\n", area->Caption().c_str());
    std::printf("context menu: %s\n", area->PopupMenu() ? "yes" : "no");
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    window->Show();

    for (int i = 1; i <= 5; ++i) {
        data->SetData(1, 10.0 * i);
        data->SetData(2, 100.0 - 5.0 * i);
    }
    Application->ProcessMessages();

    std::printf("rows: %d, cells: %d\n", area->RowCount(), area->Rows(0)->CellCount());
    for (int id = 1; id <= 2; ++id) {
        const TValueItem item = data->GetItem(id);
        std::printf("item %d %s: value %g, average %g\n", item.ID, item.Caption.c_str(), item.Value, item.Average);
    }
    delete window;
    // The program ends without a message loop; this frees the platform's
    // application object as Run does when its loop ends.
    Application->Finalize();
    return 0;
}
