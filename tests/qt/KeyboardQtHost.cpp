// The Menu key and Shift+F10 on the real X11 platform, pressed by xdotool,
// in a Qt program: a CorvaneWidget in a QMainWindow's layout, below a
// label. Each press opens exactly one menu, at the focus cell (not at the
// middle of the area, where the platform's own request points), for that
// cell.
//
//   xvfb-run -a keyboard_qt_host
//
// Exit code 0 when both keys did so, 1 otherwise, with the reason.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

#include "components/untCorvane.h"
#include "qt/CorvaneWidget.h"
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
        std::printf("keyboard_qt_host: cannot run xdotool\n");
        QApplication::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    auto* window = new QMainWindow;
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel("Values"));
    auto* view = new CorvaneWidget;
    layout->addWidget(view);
    window->setCentralWidget(central);
    auto* data = new TValueData(nullptr);
    data->AddItem(1, "First", "This is the first item", "%3.0f");
    data->AddItem(2, "Second", "This is the second item", "%2.1f");
    view->setData(data);
    TCorvane* area = view->area();
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    area->AddCellAt(1, 1);
    window->resize(500, 300);
    window->show();
    TValueCell* cell = area->Rows(0)->Cells(1);

    const char* const keys[] = {"Menu", "shift+F10"};
    std::vector<Opened> opened;
    size_t pressed = 0;
    QMenu* holding = nullptr;

    QTimer::singleShot(300, [&] {
        window->activateWindow();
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
    delete data;
    return failures == 0 ? 0 : 1;
}
