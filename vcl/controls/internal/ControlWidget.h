// The plain widget a control of the vcl layer stands on when no Qt widget of
// its own fits, and the record of which control stands on any other widget
// (internal to the controls).
#pragma once

#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <QWidget>

namespace vcl {

class TControl;

// Which control stands on which widget, for the platform's calls that
// start from a widget. Only the main thread makes, frees and asks; a
// dynamic property on the widget would do as well, but setting one costs
// a string lookup and an event per control, and layouts have thousands.
// Never freed, so that controls freed during exit can still leave it.
QHash<const QWidget*, TControl*>& ControlsByWidget();

// The plain widget a windowed control stands on. It paints nothing by
// itself: the control does, from its event handling.
// Mouse presses and clicks stay with the control under the pointer, as
// window messages do; context-menu requests travel up to the parent until a
// control with a pop-up menu takes them.
// Its events go straight to its control, where other widgets' go through an
// event filter: a filter is looked up in the widget's list for every event,
// and a layout of thousands of cells sends each cell a dozen events while
// it is made and shown.
class ControlWidget : public QWidget {
public:
    ControlWidget(bool opaque, QWidget* parent) : QWidget(parent) {
        if (opaque)
            setAttribute(Qt::WA_OpaquePaintEvent);
        else
            setAttribute(Qt::WA_TranslucentBackground);
    }

    TControl* Control = nullptr;

    // The widget's own handling, for the control to run when it has not
    // consumed an event.
    static void Deliver(QWidget* widget, QEvent* event) { static_cast<ControlWidget*>(widget)->QWidget::event(event); }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
};

}  // namespace vcl
