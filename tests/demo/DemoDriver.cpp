// Runs the demonstration form as the program does (the application object,
// the form created as the main form, the message loop) and plays the user
// actions given on the command line, one per argument:
//
//   click:NAME                    left click on the button NAME (btnData ...)
//   drag:BAR:POSITION             drag scroll bar 1 or 2 to the position
//   menu:AREA:ROW:CELL:PATH       right click in the middle of that cell of
//                                 area 1 or 2 (CELL -1: of the row; ROW -1:
//                                 of the area) and choose the menu entry at
//                                 PATH ("3/2": entry 2 of the submenu at 3)
//   dialog:AREA:ROW:CELL:OPS      double click that cell, then in the options
//                                 dialog do OPS, comma-separated:
//                                 check=BOX, uncheck=BOX, EDIT=TEXT (typed,
//                                 then Tab), ok, cancel
//   dump                          print the areas' layouts, the items'
//                                 scales and options, the colours and the
//                                 labels
//   close                         close the main form, which ends the program
//
// Unless a step closed it, the form is closed after the last step. Exit code
// 0 when every step did what it asked, 3 otherwise.
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/demo/DemoDriving.h"
#include "vcl/forms/Forms.h"

namespace {

using namespace demo_driving;
using namespace untCorvane;
using untDemo::Form1;

int failures = 0;

void Fail(const std::string& step, const std::string& why) {
    std::fprintf(stderr, "step '%s': %s\n", step.c_str(), why.c_str());
    ++failures;
}

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, by)) parts.push_back(part);
    return parts;
}

vcl::TButton* ButtonNamed(const std::string& name) {
    auto* button = dynamic_cast<vcl::TButton*>(Form1->FindComponent(name));
    return button;
}

TCorvane* AreaOf(const std::string& number) { return number == "1" ? Form1->Area1() : Form1->Area2(); }

// The control and the pixel in its middle that the row and cell name.
const vcl::TControl* Target(TCorvane* area, int row, int cell) {
    if (row < 0 || row >= area->RowCount()) return area;
    TValueRow* r = area->Rows(row);
    if (cell < 0 || cell >= r->CellCount()) return r;
    return r->Cells(cell);
}

std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void Dump() {
    for (int n : {1, 2}) {
        TCorvane* area = n == 1 ? Form1->Area1() : Form1->Area2();
        std::printf("Area%d=%s\n", n, area ? LayoutOf(area).c_str() : "none");
    }
    if (TValueData* data = Form1->Data()) {
        for (int id : {1, 2}) {
            const TValueItem item = data->GetItem(id);
            std::printf("Item%d=%s %s %s %d\n", id, Number(item.Minimum).c_str(), Number(item.Maximum).c_str(),
                        Number(item.Step).c_str(), int(item.Options.ToBits()));
        }
        std::printf("Colors=%d %d %d %d %d %d %d\n", data->FBarLeftColor, data->FBarRightColor, data->FBarGridColor,
                    data->FBarAvgColor, data->FHistoryGraphColor, data->FHistoryGridColor, data->FHistoryAvgColor);
    } else {
        std::printf("Data=none\n");
    }
    std::printf("Labels=%s|%s\n", Form1->Label1->Caption().c_str(), Form1->Label2->Caption().c_str());
    std::fflush(stdout);
}

void DialogOps(const std::string& step, TfrmValueOptions* dialog, const std::string& ops) {
    for (const std::string& op : Split(ops, ',')) {
        const size_t eq = op.find('=');
        const std::string name = op.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : op.substr(eq + 1);
        if (op == "ok") {
            ClickButton(dialog->btbOk);
        } else if (op == "cancel") {
            ClickButton(dialog->btbCancel);
        } else if (name == "check" || name == "uncheck") {
            auto* box = dynamic_cast<vcl::TCheckBox*>(dialog->FindComponent(value));
            if (!box) return Fail(step, "no check box " + value);
            if (box->Checked() != (name == "check")) ClickButton(box);
            if (box->Checked() != (name == "check")) Fail(step, value + " did not follow the click");
        } else if (auto* edit = dynamic_cast<vcl::TEdit*>(dialog->FindComponent(name))) {
            TypeAndTab(edit, value);
        } else {
            return Fail(step, "unknown dialog action " + op);
        }
    }
}

bool RunStep(const std::string& step) {
    const std::vector<std::string> f = Split(step, ':');
    if (f.empty()) return true;
    const std::string& what = f[0];
    if (what == "click" && f.size() == 2) {
        vcl::TButton* button = ButtonNamed(f[1]);
        if (!button)
            Fail(step, "no such button");
        else if (!button->Enabled())
            Fail(step, "the button is disabled");
        else
            ClickButton(button);
    } else if (what == "drag" && f.size() == 3) {
        DragScrollBar(f[1] == "1" ? Form1->ScrollBar1 : Form1->ScrollBar2, std::stoi(f[2]));
    } else if ((what == "menu" || what == "dialog") && f.size() == 5) {
        TCorvane* area = AreaOf(f[1]);
        if (!area) {
            Fail(step, "no such area");
            return true;
        }
        const vcl::TControl* target = Target(area, std::stoi(f[2]), std::stoi(f[3]));
        const int x = target->Width() / 2, y = target->Height() / 2;
        if (what == "menu") {
            if (!ChooseFromMenu(Form1, target, x, y, f[4])) Fail(step, "the entry could not be chosen");
        } else {
            const bool opened = DoubleClick(Form1, area, target, x, y,
                                            [&](TfrmValueOptions* dialog) { DialogOps(step, dialog, f[4]); });
            if (!opened) Fail(step, "no dialog opened");
        }
    } else if (what == "dump") {
        Dump();
    } else if (what == "close") {
        Form1->Close();
        return false;
    } else {
        Fail(step, "unknown step");
    }
    Drain();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::vector<std::string> steps(argv + 1, argv + argc);
    vcl::Application->Initialize();
    // An error that escapes a handler is reported here, not in a message
    // box that nobody would close.
    vcl::Application->OnException = [](vcl::TObject*, const std::exception& e) {
        std::fprintf(stderr, "exception: %s\n", e.what());
        ++failures;
    };
    vcl::Application->CreateForm(Form1);
    QTimer::singleShot(0, Form1->Widget(), [&] {
        bool open = true;
        for (const std::string& step : steps)
            if (open) open = RunStep(step);
        if (open) Form1->Close();
    });
    vcl::Application->Run();
    return failures ? 3 : 0;
}
