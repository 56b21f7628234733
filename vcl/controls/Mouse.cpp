// The mouse, and the place of the input event a control is handling.
#include "vcl/controls/Controls.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>

#include "vcl/controls/internal/MessagePos.h"

namespace vcl {

TMouse Mouse;

TPoint TMouse::CursorPos() const {
    const QPoint p = QCursor::pos();
    return Point(p.x(), p.y());
}

void TMouse::SetCursorPos(TPoint pos) { QCursor::setPos(pos.X, pos.Y); }

namespace {

// The position of the input event being delivered to a control, if any.
const TPoint* messagePos = nullptr;

}  // namespace

TMessagePosScope::TMessagePosScope(const QEvent* event) : FSaved(messagePos) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const QPoint p = static_cast<const QMouseEvent*>(event)->globalPosition().toPoint();
            FPos = Point(p.x(), p.y());
            messagePos = &FPos;
            break;
        }
        case QEvent::ContextMenu: {
            // A menu asked for from the keyboard carries a place the
            // platform chose, not the pointer's.
            auto* e = static_cast<const QContextMenuEvent*>(event);
            if (e->reason() != QContextMenuEvent::Mouse) break;
            FPos = Point(e->globalPos().x(), e->globalPos().y());
            messagePos = &FPos;
            break;
        }
        default:
            break;
    }
}

TMessagePosScope::~TMessagePosScope() { messagePos = FSaved; }

TPoint TMouse::MessagePos() const { return messagePos ? *messagePos : CursorPos(); }

}  // namespace vcl
