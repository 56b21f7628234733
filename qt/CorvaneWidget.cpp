/*
 * Wraps one area in a QWidget and forwards the widget's properties to it. The constructor creates
 * the area and places it in the widget; after that the getters and setters test the guarded
 * pointer FArea first, so once the area is gone getters give null, empty, none or zero and setters
 * do nothing. Setters that change bevels or border end in updateGeometry(), which makes a layout
 * ask for the size hints, and so ForCells(), again.
 */
#include "qt/CorvaneWidget.h"

#include <QSizePolicy>

#include <algorithm>

#include "components/untCorvane.h"

namespace {

constexpr int kPreferredCellWidth = 200;
constexpr int kPreferredCellHeight = 120;
constexpr int kLeastCellWidth = 48;
constexpr int kLeastCellHeight = 32;

}  // namespace

CorvaneWidget::CorvaneWidget(QWidget* parent) : CorvaneWidget(parent, false) {}

CorvaneWidget::CorvaneWidget(QWidget* parent, bool designing) : QWidget(parent) {
    // Only a designing widget gives its area an owner. Otherwise FDesignRoot stays null and the
    // area has no owner, so the destructor must delete it.
    if (designing) {
        FDesignRoot = new vcl::TComponent(nullptr);
        FDesignRoot->SetDesigning(true);
    }
    FArea = new untCorvane::TCorvane(FDesignRoot);
    FArea->SetParentWindow(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

CorvaneWidget::~CorvaneWidget() {
    // The area goes first, while this widget still holds its widget; it
    // unbinds itself from the data component on the way.
    delete FArea.data();
    // Null outside design state, where delete does nothing.
    delete FDesignRoot;
}

untCorvane::TCorvane* CorvaneWidget::area() const { return FArea.data(); }

void CorvaneWidget::setData(untCorvane::TValueData* data) {
    if (FArea) FArea->SetData(data);
}

untCorvane::TValueData* CorvaneWidget::data() const { return FArea ? FArea->Data() : nullptr; }

QString CorvaneWidget::iniSection() const { return FArea ? QString::fromStdString(FArea->IniSection()) : QString(); }

void CorvaneWidget::setIniSection(const QString& section) {
    if (FArea) FArea->SetIniSection(section.toStdString());
}

namespace {

// Values from outside the enumeration (a setProperty with any integer) are
// refused rather than handed to the area.
bool IsBevelCut(int value) { return value >= CorvaneWidget::bvNone && value <= CorvaneWidget::bvSpace; }

}  // namespace

CorvaneWidget::BevelCut CorvaneWidget::bevelInner() const {
    return FArea ? static_cast<BevelCut>(FArea->BevelInner()) : bvNone;
}

void CorvaneWidget::setBevelInner(BevelCut bevel) {
    if (!FArea || !IsBevelCut(bevel)) return;
    // The cast carries the number over, so both enumerations must keep their values in the same
    // order.
    FArea->SetBevelInner(static_cast<vcl::TBevelCut>(bevel));
    updateGeometry();
}

CorvaneWidget::BevelCut CorvaneWidget::bevelOuter() const {
    return FArea ? static_cast<BevelCut>(FArea->BevelOuter()) : bvNone;
}

void CorvaneWidget::setBevelOuter(BevelCut bevel) {
    if (!FArea || !IsBevelCut(bevel)) return;
    FArea->SetBevelOuter(static_cast<vcl::TBevelCut>(bevel));
    updateGeometry();
}

int CorvaneWidget::bevelWidth() const { return FArea ? FArea->BevelWidth() : 0; }

void CorvaneWidget::setBevelWidth(int width) {
    if (!FArea) return;
    FArea->SetBevelWidth(width);
    updateGeometry();
}

CorvaneWidget::BorderStyle CorvaneWidget::borderStyle() const {
    return FArea && FArea->BorderStyle() == vcl::bsSingle ? bsSingle : bsNone;
}

void CorvaneWidget::setBorderStyle(BorderStyle style) {
    // The style is mapped by name, not by number, and any other integer is refused before it could
    // pass for bsNone.
    if (!FArea || (style != bsNone && style != bsSingle)) return;
    FArea->SetBorderStyle(style == bsSingle ? vcl::bsSingle : vcl::bsNone);
    updateGeometry();
}

int CorvaneWidget::borderWidth() const { return FArea ? FArea->BorderWidth() : 0; }

void CorvaneWidget::setBorderWidth(int width) {
    if (!FArea) return;
    FArea->SetBorderWidth(width);
    updateGeometry();
}

// Counts start at one, so an area without rows or cells still asks for one cell. The longest row
// sets the width. For example, two rows of at most three cells, a 2 pixel difference between Width
// and ClientWidth and one bevel of width 2 give a chrome of 2 + 4 = 6, so sizeHint() is 606 x 246
// and minimumSizeHint() 150 x 70.
QSize CorvaneWidget::ForCells(int cellWidth, int cellHeight) const {
    int rows = 1;
    int columns = 1;
    int chrome = 0;
    if (FArea) {
        rows = std::max(FArea->RowCount(), 1);
        for (int r = 0; r < FArea->RowCount(); ++r) columns = std::max(columns, FArea->Rows(r)->CellCount());
        // Border and frame, then the bevels inside them, on both sides.
        chrome = FArea->Width() - FArea->ClientWidth();
        if (FArea->BevelOuter() != vcl::bvNone) chrome += 2 * FArea->BevelWidth();
        if (FArea->BevelInner() != vcl::bvNone) chrome += 2 * FArea->BevelWidth();
    }
    return QSize(columns * cellWidth + chrome, rows * cellHeight + chrome);
}

QSize CorvaneWidget::sizeHint() const { return ForCells(kPreferredCellWidth, kPreferredCellHeight); }

QSize CorvaneWidget::minimumSizeHint() const { return ForCells(kLeastCellWidth, kLeastCellHeight); }
