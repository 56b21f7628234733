// The place of the input event being delivered to a control, which
// TMouse::MessagePos answers while the control handles it (internal to the
// controls).
#pragma once

#include "vcl/core/Types.h"

class QEvent;

namespace vcl {

// Events nest (a modal loop or a menu run from a handler): each delivery
// keeps the outer one's and puts it back.
class TMessagePosScope {
public:
    explicit TMessagePosScope(const QEvent* event);
    ~TMessagePosScope();
    TMessagePosScope(const TMessagePosScope&) = delete;
    TMessagePosScope& operator=(const TMessagePosScope&) = delete;

private:
    const TPoint* FSaved;
    TPoint FPos;
};

}  // namespace vcl
