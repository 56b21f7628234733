// The cell drawn the plain Qt way, for comparison: a widget whose paint
// event draws the same elements with ordinary QPainter calls (antialiased
// text, Qt's own lines and text layout), nothing cached by us.
#pragma once

#include <QWidget>

#include "components/untCorvane.h"

namespace corvane_bench {

class PlainCell : public QWidget {
public:
    PlainCell();
    void SetItem(const untCorvane::TValueItem& item);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    untCorvane::TValueItem FItem;
};

}  // namespace corvane_bench
