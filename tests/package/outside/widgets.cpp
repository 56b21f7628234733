// The Qt program of the README: a QMainWindow whose QVBoxLayout holds a
// QLabel and a CorvaneWidget. The area follows every resize of the window,
// its cells paint, and a double click opens the options dialog.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

#include "CorvaneVersion.h"
#include "OpenDialog.h"
#include "components/untCorvane.h"
#include "qt/CorvaneWidget.h"

// Builds the window, checks the area's size, its painting and its dialog in turn, and turns the
// number of failed checks into the exit code. A failed check is counted and the run goes on, so
// one run reports them all. The data must be bound and a cell added before samples or clicks can
// show anything.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::printf("Corvane %s\n", CORVANE_VERSION_STRING);
    // Declared before the window, the data is destroyed after it, so the view never outlives the
    // data it is bound to.
    auto data = std::make_unique<untCorvane::TValueData>(nullptr);
    data->AddItem(1, "Load", "Processor load in per cent", "%3.0f");

    QMainWindow window;
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel("Processor"));
    auto* view = new CorvaneWidget;
    layout->addWidget(view);
    window.setCentralWidget(central);
    view->setData(data.get());
    view->area()->AddCellAt(0, 1);
    window.show();

    int failures = 0;
    for (const QSize size : {QSize(782, 434), QSize(500, 300), QSize(900, 600)}) {
        window.resize(size);
        // The layout passes the new size on while events are processed; without this call the
        // comparison could see sizes from before the resize.
        QApplication::processEvents();
        if (view->area()->Width() != view->width() || view->area()->Height() != view->height()) {
            std::printf("at %d x %d the area is %d x %d in a widget of %d x %d\n", size.width(), size.height(),
                        view->area()->Width(), view->area()->Height(), view->width(), view->height());
            ++failures;
        }
    }
    std::printf("the area follows the window\n");

    for (double sample : {30.0, 60.0, 90.0}) data->SetData(1, sample);
    QApplication::processEvents();
    const QImage& cell = view->area()->Rows(0)->Cells(0)->Surface();
    QList<QRgb> colours;
    // Every third pixel in both directions is enough to tell a drawn cell from a flat fill, and
    // keeps the linear search through the colours short.
    for (int y = 0; y < cell.height(); y += 3)
        for (int x = 0; x < cell.width(); x += 3)
            if (!colours.contains(cell.pixel(x, y))) colours.append(cell.pixel(x, y));
    std::printf("the cell paints: %s\n", colours.size() > 3 ? "yes" : "no");
    if (colours.size() <= 3) ++failures;

    const std::string opened = OpenOptionsDialog(view->area()->Rows(0)->Cells(0)->Widget());
    std::printf("%s\n", opened.c_str());
    // OpenOptionsDialog returns "no dialog" or an "error: " text when nothing opened, so either
    // one counts as a failure here.
    if (opened != "options dialog: Options") ++failures;
    return failures == 0 ? 0 : 1;
}
