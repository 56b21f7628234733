// CorvaneWidget: a Corvane area as a Qt widget, for Qt Widgets programs and
// Qt Designer.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace untCorvane {
class TCorvane;
class TValueData;
}  // namespace untCorvane
namespace vcl {
class TComponent;
}  // namespace vcl

class CorvaneWidgetPlugin;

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
    Q_PROPERTY(QString iniSection READ iniSection WRITE setIniSection)
    /// The inner bevel, drawn inside the outer one (bvNone unless set).
    Q_PROPERTY(BevelCut bevelInner READ bevelInner WRITE setBevelInner)
    /// The outer bevel, at the area's edge (bvRaised unless set).
    Q_PROPERTY(BevelCut bevelOuter READ bevelOuter WRITE setBevelOuter)
    /// The width of each bevel in pixels (1 unless set).
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth)
    /// A single-line border around the area, or none (bsNone unless set).
    Q_PROPERTY(BorderStyle borderStyle READ borderStyle WRITE setBorderStyle)
    /// The room in pixels between the outer bevel and the inner one, where
    /// the area's colour shows (0 unless set).
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)

public:
    /// The area's bevels, named as the VCL names them.
    enum BevelCut {
        bvNone,     ///< No bevel.
        bvLowered,  ///< Sunk into the surface.
        bvRaised,   ///< Raised from the surface.
        bvSpace     ///< Room of the bevel's width without light or shade.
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

private:
    // Qt Designer's plugin makes widgets whose area is in design state: no
    // caption of its own and no context menu, as in the VCL designer.
    CorvaneWidget(QWidget* parent, bool designing);
    friend class CorvaneWidgetPlugin;

    QSize ForCells(int cellWidth, int cellHeight) const;

    // Owns the area in design state; nullptr otherwise.
    vcl::TComponent* FDesignRoot = nullptr;
    QPointer<untCorvane::TCorvane> FArea;
};
