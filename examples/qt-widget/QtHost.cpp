// A Qt Widgets program with Corvane: a QMainWindow whose layout holds a
// QLabel and a CorvaneWidget, fed a sample every 100 ms by a QTimer. The
// area follows the window's size; right-click it to add rows and cells,
// double-click a cell for its options. The layout, scales and colours are
// restored from the settings file next to the program and saved when the
// window closes.
//
//   CorvaneQtHost           runs until its window is closed
//   CorvaneQtHost 25        closes its window by itself after 25 samples
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "components/untCorvane.h"
#include "qt/CorvaneWidget.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int samples = argc > 1 ? std::atoi(argv[1]) : 0;

    // The host owns the data component; the widget owns its area.
    auto data = std::make_unique<untCorvane::TValueData>(nullptr);
    data->AddItem(1, "Load", "Processor load in per cent", "%3.0f");
    data->RestoreOptions();
    data->RestoreColors();

    QMainWindow window;
    window.setWindowTitle("Corvane in a Qt program");
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel("Processor"));
    auto* values = new CorvaneWidget;
    values->setIniSection("Area1");
    values->setData(data.get());
    layout->addWidget(values);
    window.setCentralWidget(central);

    values->area()->RestoreItems();
    if (values->area()->RowCount() == 0) values->area()->AddCellAt(0, 1);

    QTimer timer;
    int fed = 0;
    QObject::connect(&timer, &QTimer::timeout, &window, [&] {
        data->SetData(1, QRandomGenerator::global()->bounded(100));
        if (++fed == samples) window.close();
    });
    timer.start(100);

    window.resize(600, 300);
    window.show();
    const int result = app.exec();  // until the window closes

    // A settings file that cannot be written raises EIniFileException, naming it.
    try {
        values->area()->SaveItems();
        data->SaveOptions();
        data->SaveColors();
    } catch (const vcl::Exception& e) {
        std::fprintf(stderr, "Settings not saved: %s\n", e.what());
    }
    return result;
}
