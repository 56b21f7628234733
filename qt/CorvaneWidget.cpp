/*
 * Hosts an untCorvane::TCorvane area inside a QWidget and translates between the two. Calls go
 * down to the area through FArea, while the area's callbacks come back up as Qt signals. FArea is
 * tested before use: without an area, getters return an empty or neutral value, setters do
 * nothing, and restoring or saving a layout reports failure. Changes to bevels and borders also
 * call updateGeometry, because the size hints are computed from the area's rows, cells and insets.
 */
#include "qt/CorvaneWidget.h"

#include <QEvent>
#include <QFont>
#include <QSizePolicy>

#include <algorithm>
#include <exception>

#include "components/untCorvane.h"
#include "qt/CorvaneData.h"

namespace {

// Sizes in pixels for one cell; ForCells multiplies them by the columns and rows.
constexpr int kPreferredCellWidth = 200;
constexpr int kPreferredCellHeight = 120;
constexpr int kLeastCellWidth = 48;
constexpr int kLeastCellHeight = 32;

}  // namespace

CorvaneWidget::CorvaneWidget(QWidget* parent) : CorvaneWidget(parent, false) {}

// In design mode the area gets an owner that is already marked as designing when the area is made;
// otherwise its owner is null. The callbacks capture this, which holds because the destructor
// deletes the area before the widget is gone.
CorvaneWidget::CorvaneWidget(QWidget* parent, bool designing) : QWidget(parent) {
    if (designing) {
        FDesignRoot = new vcl::TComponent(nullptr);
        FDesignRoot->SetDesigning(true);
    }
    CorvaneData::useQtTranslations();
    FArea = new untCorvane::TCorvane(FDesignRoot);
    FArea->SetParentWindow(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    FArea->OnCellClick = [this](vcl::TObject*, int row, int cell, int id) { Q_EMIT cellClicked(row, cell, id); };
    FArea->OnCellDblClick = [this](vcl::TObject*, int row, int cell, int id) {
        Q_EMIT cellDoubleClicked(row, cell, id);
    };
    FArea->OnLayoutChange = vcl::TNotifyEvent([this](vcl::TObject*) { Q_EMIT layoutChanged(); });
    FArea->OnOptionsAccept = [this](vcl::TObject*, int id) { Q_EMIT optionsAccepted(id); };
    // Until the host gives the widget a font (its own or a parent's), the
    // area keeps the components' own, for which the options dialog is laid
    // out. A parent's font reached the widget before it could hear of it.
    if (font().resolveMask() != 0) FollowFont();
}

// The base class handles the event first, then the area takes over the font the widget now has.
void CorvaneWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) FollowFont();
}

void CorvaneWidget::FollowFont() {
    if (!FArea) return;
    const QFont f = font();
    vcl::TFont& target = FArea->Font();
    target.SetName(f.family().toStdString());
    // QFont reports -1 for the pixel size when the font was set in points. A negative height means
    // the height of the characters themselves, so 16 pixels become -16; a size of 9.75 points is
    // rounded to 10.
    if (f.pixelSize() > 0)
        target.SetHeight(-f.pixelSize());
    else
        target.SetSize(qRound(f.pointSizeF()));
    // Built from an empty set, so an attribute the new font lacks is also removed from the area.
    vcl::TFontStyles style;
    if (f.bold()) style.Include(vcl::fsBold);
    if (f.italic()) style.Include(vcl::fsItalic);
    if (f.underline()) style.Include(vcl::fsUnderline);
    if (f.strikeOut()) style.Include(vcl::fsStrikeOut);
    target.SetStyle(style);
}

CorvaneWidget::~CorvaneWidget() {
    // The area goes first, while this widget still holds its widget; it
    // unbinds itself from the data component on the way.
    delete FArea.data();
    // Deleted after the area it owns; null unless the widget was made for designing, and deleting
    // null does nothing.
    delete FDesignRoot;
}

untCorvane::TCorvane* CorvaneWidget::area() const { return FArea.data(); }

void CorvaneWidget::setData(untCorvane::TValueData* data) {
    if (FArea) FArea->SetData(data);
}

untCorvane::TValueData* CorvaneWidget::data() const { return FArea ? FArea->Data() : nullptr; }

void CorvaneWidget::addCell(int row, int id) {
    if (FArea) FArea->AddCellAt(row, id);
}

// A null CorvaneData is passed on as a null component, so there is no data object to dereference.
void CorvaneWidget::setData(CorvaneData* data) { setData(data ? data->component() : nullptr); }

QString CorvaneWidget::iniSection() const { return FArea ? QString::fromStdString(FArea->IniSection()) : QString(); }

void CorvaneWidget::setIniSection(const QString& section) {
    // An unchanged section emits nothing, which keeps two properties bound to each other from
    // signalling in a loop.
    if (!FArea || section == iniSection()) return;
    FArea->SetIniSection(section.toStdString());
    Q_EMIT iniSectionChanged(section);
}

QString CorvaneWidget::settingsFile() const {
    return FArea ? QString::fromStdString(FArea->SettingsFile()) : QString();
}

void CorvaneWidget::setSettingsFile(const QString& fileName) {
    if (!FArea || fileName == settingsFile()) return;
    FArea->SetSettingsFile(fileName.toStdString());
    Q_EMIT settingsFileChanged(fileName);
}

// Keeps the message for errorString, copies it to *error if the caller gave one, and returns ok
// unchanged. A success clears the message of an earlier failure.
bool CorvaneWidget::Finish(bool ok, const QString& reason, QString* error) {
    FError = ok ? QString() : reason;
    if (error) *error = FError;
    return ok;
}

bool CorvaneWidget::restoreLayout(QString* error) {
    if (!FArea) return Finish(false, tr("The widget has no area."), error);
    try {
        FArea->RestoreItems();
    } catch (const std::exception& e) {
        return Finish(false, QString::fromStdString(e.what()), error);
    }
    return Finish(true, QString(), error);
}

bool CorvaneWidget::saveLayout(QString* error) {
    if (!FArea) return Finish(false, tr("The widget has no area."), error);
    try {
        FArea->SaveItems();
    } catch (const std::exception& e) {
        return Finish(false, QString::fromStdString(e.what()), error);
    }
    return Finish(true, QString(), error);
}

QString CorvaneWidget::errorString() const { return FError; }

namespace {

// The widget's bevels and the panel's, side by side: the one place they are
// matched, so that neither enumeration depends on the other's order.
struct TBevelPair {
    CorvaneWidget::BevelCut Widget;
    vcl::TBevelCut Panel;
};
constexpr TBevelPair BevelPairs[] = {{CorvaneWidget::bvNone, vcl::bvNone},
                                     {CorvaneWidget::bvLowered, vcl::bvLowered},
                                     {CorvaneWidget::bvRaised, vcl::bvRaised},
                                     {CorvaneWidget::bvSpace, vcl::bvSpace}};

// A panel bevel without a partner in the table reads as bvNone.
CorvaneWidget::BevelCut ToWidget(vcl::TBevelCut bevel) {
    for (const TBevelPair& pair : BevelPairs)
        if (pair.Panel == bevel) return pair.Widget;
    return CorvaneWidget::bvNone;
}

// Values from outside the enumeration (a setProperty with any integer) are
// refused rather than handed to the area.
const TBevelPair* PairOf(CorvaneWidget::BevelCut bevel) {
    // Iterates by reference, since the returned pointer must point into BevelPairs and not at a
    // copy that ends with the loop.
    for (const TBevelPair& pair : BevelPairs)
        if (pair.Widget == bevel) return &pair;
    return nullptr;
}

}  // namespace

CorvaneWidget::BevelCut CorvaneWidget::bevelInner() const { return FArea ? ToWidget(FArea->BevelInner()) : bvNone; }

void CorvaneWidget::setBevelInner(BevelCut bevel) {
    const TBevelPair* pair = PairOf(bevel);
    // A null pair means the value is outside the enumeration; it is dropped without a signal.
    if (!FArea || !pair || bevel == bevelInner()) return;
    FArea->SetBevelInner(pair->Panel);
    // The bevels count towards the insets that ForCells adds, so layouts have to ask for the size
    // hints again.
    updateGeometry();
    Q_EMIT bevelInnerChanged(bevel);
}

CorvaneWidget::BevelCut CorvaneWidget::bevelOuter() const { return FArea ? ToWidget(FArea->BevelOuter()) : bvNone; }

void CorvaneWidget::setBevelOuter(BevelCut bevel) {
    const TBevelPair* pair = PairOf(bevel);
    if (!FArea || !pair || bevel == bevelOuter()) return;
    FArea->SetBevelOuter(pair->Panel);
    updateGeometry();
    Q_EMIT bevelOuterChanged(bevel);
}

int CorvaneWidget::bevelWidth() const { return FArea ? FArea->BevelWidth() : 0; }

void CorvaneWidget::setBevelWidth(int width) {
    if (!FArea || width == bevelWidth()) return;
    FArea->SetBevelWidth(width);
    updateGeometry();
    // Reads the width back: the signal is sent only if the area now holds exactly the number asked
    // for.
    if (bevelWidth() == width) Q_EMIT bevelWidthChanged(width);
}

CorvaneWidget::BorderStyle CorvaneWidget::borderStyle() const {
    return FArea && FArea->BorderStyle() == vcl::bsSingle ? bsSingle : bsNone;
}

void CorvaneWidget::setBorderStyle(BorderStyle style) {
    // There are just two styles, so they are tested directly instead of through a table; any other
    // integer is refused.
    if (!FArea || (style != bsNone && style != bsSingle) || style == borderStyle()) return;
    FArea->SetBorderStyle(style == bsSingle ? vcl::bsSingle : vcl::bsNone);
    updateGeometry();
    Q_EMIT borderStyleChanged(style);
}

int CorvaneWidget::borderWidth() const { return FArea ? FArea->BorderWidth() : 0; }

void CorvaneWidget::setBorderWidth(int width) {
    if (!FArea || width == borderWidth()) return;
    FArea->SetBorderWidth(width);
    updateGeometry();
    if (borderWidth() == width) Q_EMIT borderWidthChanged(width);
}

// Computes the widget's size from the widest row and the number of rows, plus the insets. Rows of
// 3 and 1 cells with insets of 2 on each side at 200 by 120 give 3 * 200 + 4 = 604 by 2 * 120 + 4
// = 244. An area with no rows, or with only empty ones, still counts one column and at least one
// row, so it keeps room to be clicked.
QSize CorvaneWidget::ForCells(int cellWidth, int cellHeight) const {
    int rows = 1;
    int columns = 1;
    vcl::TRect insets = vcl::Rect(0, 0, 0, 0);
    if (FArea) {
        rows = std::max(FArea->RowCount(), 1);
        for (int r = 0; r < FArea->RowCount(); ++r) columns = std::max(columns, FArea->Rows(r)->CellCount());
        insets = FArea->NonClientInsets();
    }
    return QSize(columns * cellWidth + insets.Left + insets.Right, rows * cellHeight + insets.Top + insets.Bottom);
}

QSize CorvaneWidget::sizeHint() const { return ForCells(kPreferredCellWidth, kPreferredCellHeight); }

// Uses the same count with the least cell size: the rows of 3 and 1 cells above need 148 by 68.
QSize CorvaneWidget::minimumSizeHint() const { return ForCells(kLeastCellWidth, kLeastCellHeight); }
