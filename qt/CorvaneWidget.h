// CorvaneWidget: a Corvane area as a Qt widget, for Qt Widgets programs and
// Qt Designer.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstddef>

namespace untCorvane {
class TCorvane;
class TValueData;
}  // namespace untCorvane
namespace vcl {
class TComponent;
}  // namespace vcl

class CorvaneWidgetPlugin;
class CorvaneData;

/// A Corvane area as a Qt widget, for Qt Widgets programs and Qt Designer.
///
/// @code
///   auto* data = new untCorvane::TValueData(nullptr);   // the host's model
///   data->AddItem(1, "Load", "Processor load in per cent", "%3.0f");
///   auto* view = new CorvaneWidget;                    // in any layout
///   layout->addWidget(view);
///   view->setData(data);
///   view->area()->AddCellAt(0, 1);
///   data->SetData(1, 42.0);                            // the cell repaints
/// @endcode
///
/// The widget holds one TCorvane area that always fills it; the area follows
/// every resize the layout gives the widget, shows its context menu, opens
/// the options dialog on a double click and saves its layout through
/// area()->SaveItems() as any area does.
///
/// Ownership: the widget owns its area (never delete area() yourself); the
/// host owns the data component. Either may be destroyed first: destroying
/// the data component unbinds the area (data() becomes nullptr and the cells
/// show their background), destroying the widget unbinds its area from the
/// data component. A parent widget destroying the CorvaneWidget is the same
/// as deleting it.
class CorvaneWidget : public QWidget {
    Q_OBJECT
    /// The area's section of the settings file, where SaveItems writes its
    /// layout and RestoreItems reads it ("Corvane" unless set). Two areas
    /// of one program need two sections.
    Q_PROPERTY(QString iniSection READ iniSection WRITE setIniSection NOTIFY iniSectionChanged)
    /// The file the area's layout is saved in, or empty for the program's:
    /// the executable's path with ".ini" where that can be written, else
    /// $XDG_CONFIG_HOME/\<program\>/\<program\>.ini.
    Q_PROPERTY(QString settingsFile READ settingsFile WRITE setSettingsFile NOTIFY settingsFileChanged)
    /// The inner bevel, drawn inside the outer one (bvNone unless set).
    Q_PROPERTY(BevelCut bevelInner READ bevelInner WRITE setBevelInner NOTIFY bevelInnerChanged)
    /// The outer bevel, at the area's edge (bvRaised unless set).
    Q_PROPERTY(BevelCut bevelOuter READ bevelOuter WRITE setBevelOuter NOTIFY bevelOuterChanged)
    /// The width of each bevel in pixels (1 unless set).
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth NOTIFY bevelWidthChanged)
    /// A single-line border around the area, or none (bsNone unless set).
    Q_PROPERTY(BorderStyle borderStyle READ borderStyle WRITE setBorderStyle NOTIFY borderStyleChanged)
    /// The width in pixels of the border at the area's edge, outside the
    /// bevels, where the area's colour shows (0 unless set).
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)

public:
    /// The area's bevels, named as the VCL names them.
    enum BevelCut {
        bvNone,     ///< No bevel.
        bvLowered,  ///< Sunk into the surface.
        bvRaised,   ///< Raised from the surface.
        bvSpace     ///< Drawn as bvRaised: light above and left, shade below and right.
    };
    Q_ENUM(BevelCut)
    /// The area's border: none or a single line.
    enum BorderStyle {
        bsNone,   ///< No border.
        bsSingle  ///< A single line.
    };
    Q_ENUM(BorderStyle)

    /// A widget with an area in it, bound to no data component yet.
    explicit CorvaneWidget(QWidget* parent = nullptr);
    /// Frees the area and unbinds it from its data component, which stays.
    ~CorvaneWidget() override;

    /// The area the widget holds, for everything else an area does (rows,
    /// cells, saving and restoring its layout). Owned by the widget.
    untCorvane::TCorvane* area() const;
    /// Binds the area to a data component of the host's, or unbinds it
    /// (nullptr).
    void setData(untCorvane::TValueData* data);
    /// The data component the area is bound to; nullptr once it is freed.
    untCorvane::TValueData* data() const;
    /// Appends a cell showing the item `id` to row `row` (counted from 0),
    /// adding rows up to it; an ID the data does not know gives an empty
    /// cell. Nothing without data or for a negative row
    /// (area()->AddCellAt).
    void addCell(int row, int id);
    /// Binds the area to a CorvaneData, or unbinds it (nullptr).
    void setData(CorvaneData* data);
    /// Unbinds the area.
    void setData(std::nullptr_t) { setData(static_cast<untCorvane::TValueData*>(nullptr)); }

    /// Reads the #settingsFile property.
    QString settingsFile() const;
    /// Sets the #settingsFile property; the area's next saveLayout and
    /// restoreLayout use it.
    void setSettingsFile(const QString& fileName);
    /// Adds the cells of the area's saved layout (area()->RestoreItems).
    /// False, with the reason in errorString() and in *error, when a value
    /// does not read; the cells before it stay.
    bool restoreLayout(QString* error = nullptr);
    /// Saves the area's layout (area()->SaveItems). False, with the reason
    /// (naming the file) in errorString() and in *error, when the file
    /// cannot be written.
    bool saveLayout(QString* error = nullptr);
    /// Why the last restoreLayout or saveLayout failed; empty after one that
    /// succeeded.
    QString errorString() const;

    /// Reads the #iniSection property.
    QString iniSection() const;
    /// Sets the #iniSection property; the area's next SaveItems and
    /// RestoreItems use it.
    void setIniSection(const QString& section);
    /// Reads the #bevelInner property.
    BevelCut bevelInner() const;
    /// Sets the #bevelInner property; a value outside BevelCut is ignored.
    void setBevelInner(BevelCut bevel);
    /// Reads the #bevelOuter property.
    BevelCut bevelOuter() const;
    /// Sets the #bevelOuter property; a value outside BevelCut is ignored.
    void setBevelOuter(BevelCut bevel);
    /// Reads the #bevelWidth property.
    int bevelWidth() const;
    /// Sets the #bevelWidth property.
    void setBevelWidth(int width);
    /// Reads the #borderStyle property.
    BorderStyle borderStyle() const;
    /// Sets the #borderStyle property; a value outside BorderStyle is
    /// ignored.
    void setBorderStyle(BorderStyle style);
    /// Reads the #borderWidth property.
    int borderWidth() const;
    /// Sets the #borderWidth property.
    void setBorderWidth(int width);

    /// Room for the area's rows and cells (at least one cell): 200 x 120
    /// pixels a cell, plus bevels and border.
    QSize sizeHint() const override;
    /// As sizeHint, with 48 x 32 pixels a cell.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// A cell was clicked: its row, its position in the row (both from 0)
    /// and the ID of the item it shows (-1 for an empty cell).
    void cellClicked(int row, int cell, int id);
    /// A cell was double-clicked, before the options dialog opens.
    void cellDoubleClicked(int row, int cell, int id);
    /// The user changed the layout: a row or a cell added, changed or
    /// deleted through the context menu (or the same commands of area()).
    void layoutChanged();
    /// The options of the item with this ID were accepted with OK in the
    /// options dialog.
    void optionsAccepted(int id);
    /// The #iniSection property changed.
    void iniSectionChanged(const QString& section);
    /// The #settingsFile property changed.
    void settingsFileChanged(const QString& fileName);
    /// The #bevelInner property changed.
    void bevelInnerChanged(CorvaneWidget::BevelCut bevel);
    /// The #bevelOuter property changed.
    void bevelOuterChanged(CorvaneWidget::BevelCut bevel);
    /// The #bevelWidth property changed.
    void bevelWidthChanged(int width);
    /// The #borderStyle property changed.
    void borderStyleChanged(CorvaneWidget::BorderStyle style);
    /// The #borderWidth property changed.
    void borderWidthChanged(int width);

protected:
    /// The area's font follows the widget's once the host sets one (on the
    /// widget or a parent); until then the area keeps the components' own
    /// font.
    void changeEvent(QEvent* event) override;

private:
    void FollowFont();
    bool Finish(bool ok, const QString& reason, QString* error);

    // Qt Designer's plugin makes widgets whose area is in design state: no
    // caption of its own and no context menu, as in the VCL designer.
    CorvaneWidget(QWidget* parent, bool designing);
    friend class CorvaneWidgetPlugin;

    QSize ForCells(int cellWidth, int cellHeight) const;

    // Owns the area in design state; nullptr otherwise.
    vcl::TComponent* FDesignRoot = nullptr;
    QPointer<untCorvane::TCorvane> FArea;
    QString FError;
};
