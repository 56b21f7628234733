// What the X server shows after each feeding call of a program that never
// returns to its event loop between them, as a long computation reporting
// its progress does: every call must have its cells on the screen before
// it returns. The screen is read back through a connection of its own, as
// a screenshot tool reads it.
//
//   xvfb-run -a screen_host
//
// Exit code 0 when the screen showed every step's picture, 1 otherwise,
// with the steps that it did not.
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "components/untCorvane.h"
#include "vcl/core/SysUtils.h"

using namespace vcl;
using namespace untCorvane;

namespace {

Display* screen = nullptr;
int failures = 0;

// A rectangle of the screen as the X server has it, as 0xRRGGBB pixels.
QImage OnScreen(TRect r) {
    QImage image(r.Width(), r.Height(), QImage::Format_RGB32);
    XImage* shot = XGetImage(screen, DefaultRootWindow(screen), r.Left, r.Top, unsigned(r.Width()),
                             unsigned(r.Height()), AllPlanes, ZPixmap);
    if (!shot) return QImage();
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) image.setPixel(x, y, 0xFF000000u | (XGetPixel(shot, x, y) & 0xFFFFFFu));
    XDestroyImage(shot);
    return image;
}

TRect ScreenRect(TControl* control, int width, int height) {
    const TPoint origin = control->ClientToScreen(Point(0, 0));
    return Rect(origin.X, origin.Y, origin.X + width, origin.Y + height);
}

// The cell's own picture, painted afresh where it was let go.
QImage Picture(TValueCell* cell) { return cell->Surface().convertToFormat(QImage::Format_RGB32); }

// Runs a step and checks that the screen shows the cell's picture at its
// end, and that this part of the screen changed (so that the check is no
// comparison of two old pictures).
void Step(const std::string& name, TControl* window, const std::function<void()>& step,
          const std::function<TValueCell*()>& cell) {
    const TRect all = ScreenRect(window, window->ClientWidth(), window->ClientHeight());
    const QImage before = OnScreen(all);
    step();
    TValueCell* now = cell();
    const TRect where = ScreenRect(now, now->ClientWidth(), now->ClientHeight());
    const QImage shown = OnScreen(where);
    const QImage picture = Picture(now);
    const bool same = shown == picture;
    const bool changed =
        shown != before.copy(where.Left - all.Left, where.Top - all.Top, where.Width(), where.Height());
    std::printf("%-28s %s%s\n", name.c_str(), same ? "on the screen" : "NOT on the screen",
                changed ? "" : ", and the screen did not change");
    if (!same || !changed) ++failures;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    screen = XOpenDisplay(nullptr);
    if (!screen) {
        std::printf("screen_host: no X display\n");
        return 1;
    }
    const String ini = ChangeFileExt(Application->ExeName(), ".ini");
    std::remove(ini.c_str());

    auto* window = new TWinControl(nullptr);
    window->SetBounds(0, 0, 400, 300);
    window->Show();
    auto* data = new TValueData(window);
    data->AddItem(1, "First", "This is the first item", "%3.0f");
    data->AddItem(2, "Second", "This is the second item", "%2.1f");
    auto* area = new TCorvane(window);
    area->SetBounds(0, 0, 300, 120);
    area->SetIniSection("Screen");
    area->SetData(data);
    area->AddCellAt(0, 1);
    // The window is on the screen before the steps begin; from here on the
    // event loop does not run again.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(window->Widget()->windowHandle() && window->Widget()->windowHandle()->isExposed()) &&
           std::chrono::steady_clock::now() < until)
        app.processEvents(QEventLoop::AllEvents, 50);
    for (int i = 0; i < 20; ++i) app.processEvents();
    XSync(screen, False);

    auto first = [&] { return area->Rows(0)->Cells(0); };
    for (const double sample : {20.0, 180.0, 60.0, 140.0, 100.0})
        Step(
            "SetData " + std::to_string(int(sample)), window, [&] { data->SetData(1, sample); }, first);
    Step(
        "UpdateAreas", window,
        [&] {
            data->FBarLeftColor = 0x3080C0;
            data->UpdateAreas();
        },
        first);
    Step(
        "Clear", window, [&] { data->Clear(); }, first);
    Step(
        "AddCellAt", window, [&] { area->AddCellAt(0, 2); }, [&] { return area->Rows(0)->Cells(1); });
    Step(
        "AddCellAt, the cell beside", window, [&] { area->AddCellAt(1, 1); }, first);
    area->SaveItems();
    delete area;
    area = nullptr;
    TCorvane* restored = nullptr;
    Step(
        "RestoreItems", window,
        [&] {
            // The same layout with a new sample (no area is bound to see it
            // yet), so that the screen changes.
            data->SetData(1, 120);
            restored = new TCorvane(window);
            restored->SetBounds(0, 0, 300, 120);
            restored->SetIniSection("Screen");
            restored->SetData(data);
            restored->RestoreItems();
        },
        [&] { return restored->Rows(1)->Cells(0); });

    delete window;
    std::remove(ini.c_str());
    XCloseDisplay(screen);
    if (failures) std::printf("screen_host: %d steps were not on the screen when their call returned\n", failures);
    return failures ? 1 : 0;
}
