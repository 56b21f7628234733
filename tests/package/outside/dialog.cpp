// An area in a window of its own: a double click on a cell opens the
// options dialog, whichever Corvane target the program links.
#include <cstdio>

#include "OpenDialog.h"
#include "components/untCorvane.h"

using namespace untCorvane;

int main() {
    Application->Initialize();
    auto* window = new TWinControl(nullptr);
    window->SetBounds(0, 0, 400, 200);
    auto* data = new TValueData(window);
    data->AddItem(1, "Load", "Processor load", "%3.0f");
    auto* area = new TCorvane(window);
    area->SetAlign(alClient);
    area->SetData(data);
    area->AddCellAt(0, 1);
    window->Show();
    data->SetData(1, 40.0);
    const std::string opened = OpenOptionsDialog(area->Rows(0)->Cells(0)->Widget());
    std::printf("%s\n", opened.c_str());
    delete window;
    Application->Finalize();
    return opened == "options dialog: Options" ? 0 : 1;
}
