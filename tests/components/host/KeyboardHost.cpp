// The Menu key and Shift+F10 on the real X11 platform, pressed by xdotool
// as a person presses them: the platform turns the Menu key into a context
// menu request of its own besides the key, so this checks that each press
// opens exactly one menu, at the focus cell, for that cell.
//
//   xvfb-run -a keyboard_host
//
// Exit code 0 when both keys did so, 1 otherwise, with the reason.
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <vector>

#include "components/untCorvane.h"
#include "vcl/controls/Menus.h"

using namespace vcl;
using namespace untCorvane;

namespace {

struct Opened {
    QPoint at;
    int row, cell;
};

void Press(const char* keys) {
    if (!QProcess::startDetached("xdotool", {"key", keys})) {
        std::printf("keyboard_host: cannot run xdotool\n");
        QApplication::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    auto* window = new TWinControl(nullptr);
    window->SetBounds(0, 0, 400, 300);
    window->Show();
    auto* data = new TValueData(window);
    data->AddItem(1, "First", "This is the first item", "%3.0f");
    data->AddItem(2, "Second", "This is the second item", "%2.1f");
    auto* area = new TCorvane(window);
    area->SetBounds(0, 0, 300, 100);
    area->SetData(data);
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    TValueCell* cell = area->Rows(0)->Cells(1);

    const char* const keys[] = {"Menu", "shift+F10"};
    std::vector<Opened> opened;
    size_t pressed = 0;
    QMenu* holding = nullptr;

    QTimer::singleShot(300, [&] {
        window->Widget()->activateWindow();
        area->SetFocus();
        area->SetFocusCell(0, 1);
    });
    QTimer::singleShot(800, [&] { Press(keys[pressed++]); });
    // Holds each menu open a while, as a person reads it, so that what the
    // platform sends after the key reaches the open menu, then closes it and
    // presses the next key.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMenu* menu = area->PopupMenu()->ActiveMenu();
        if (!menu || menu == holding) return;
        holding = menu;
        opened.push_back({menu->pos(), area->RowIndex(), area->CellIndex()});
        QTimer::singleShot(500, menu, [&, menu] {
            menu->close();
            holding = nullptr;
            if (pressed < 2)
                QTimer::singleShot(300, [&] { Press(keys[pressed++]); });
            else
                QTimer::singleShot(800, [] { QApplication::exit(0); });
        });
    });
    poll.start();
    QTimer::singleShot(10000, [] { QApplication::exit(0); });
    const int ran = app.exec();

    const TPoint centre = cell->ClientToScreen(Point(cell->ClientWidth() / 2, cell->ClientHeight() / 2));
    int failures = ran;
    std::printf("keys pressed %zu, menus opened %zu\n", pressed, opened.size());
    if (opened.size() != 2) ++failures;
    for (const Opened& o : opened) {
        const bool ok = o.at == QPoint(centre.X, centre.Y) && o.row == 0 && o.cell == 1;
        std::printf("menu at %d,%d for row %d cell %d: %s\n", o.at.x(), o.at.y(), o.row, o.cell, ok ? "ok" : "FAILED");
        if (!ok) ++failures;
    }
    delete window;
    return failures == 0 ? 0 : 1;
}
