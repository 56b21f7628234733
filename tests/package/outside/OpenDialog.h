// Double-clicks a cell as a user does and reports the options dialog that
// opens (its window title), or the error that kept it from opening.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <cstdio>
#include <string>

#include "vcl/Forms.h"

inline std::string OpenOptionsDialog(QWidget* cell) {
    std::string result = "no dialog";
    vcl::Application->OnException = [&](vcl::TObject*, const std::exception& e) {
        result = std::string("error: ") + e.what();
    };
    QTimer::singleShot(0, cell, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            result = "options dialog: " + dialog->windowTitle().toStdString();
            dialog->close();
        }
    });
    const QPoint at(20, 20);
    QCursor::setPos(cell->mapToGlobal(at));
    QTest::mouseDClick(cell, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    vcl::Application->OnException = nullptr;
    return result;
}
