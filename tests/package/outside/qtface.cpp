// A Qt program that uses only the Qt face: QString and QColor, the
// widget's signals, settingsFile, and save errors as a bool and a message.
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QString>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <cstdio>

#include "qt/CorvaneData.h"
#include "qt/CorvaneWidget.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CorvaneData data;
    if (!data.addItem(1, QStringLiteral("Last"), QStringLiteral("Prozessorlast"), QStringLiteral("%3.0f"))) return 1;
    data.setBarLeftColor(QColor(255, 0, 0));

    QMainWindow window;
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* view = new CorvaneWidget;
    layout->addWidget(view);
    window.setCentralWidget(central);
    view->setData(&data);
    const QString file = QDir::temp().filePath(QStringLiteral("corvane-outside-qtface.ini"));
    QFile::remove(file);
    data.setSettingsFile(file);
    view->setSettingsFile(file);
    int clicks = 0;
    QObject::connect(view, &CorvaneWidget::cellClicked, [&clicks](int row, int cell, int id) {
        if (row == 0 && cell == 0 && id == 1) ++clicks;
    });
    if (!view->restoreLayout()) return 1;
    window.resize(400, 200);
    window.show();
    QApplication::processEvents();
    view->addCell(0, 1);
    QApplication::processEvents();
    // The cell fills the widget; a click lands on whatever widget is there.
    const QPoint at(view->width() / 2, view->height() / 2);
    QWidget* target = view->childAt(at);
    if (!target) return 1;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(view, at));
    data.setValue(1, 42.0);
    std::printf("clicked: %d\n", clicks);

    QString error;
    const bool saved = data.saveSettings(&error) && view->saveLayout(&error);
    std::printf("saved: %s\n", saved ? "yes" : error.toLocal8Bit().constData());
    // A file that cannot be written is a message, not an exception.
    data.setSettingsFile(file + QStringLiteral("/below/a/file.ini"));
    std::printf("refused: %s\n", !data.saveSettings(&error) && error.contains(file) ? "with its name" : "no");
    QFile::remove(file);
    return clicks == 1 && saved ? 0 : 1;
}
