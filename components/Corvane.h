// The area: rows of cells showing the items of a data component.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include "components/CorvaneDeclarations.h"
#include "components/ValueData.h"
#include "components/ValueItem.h"

namespace untCorvane {

/// An area: a panel of rows stacked top to bottom, each a row of cells side
/// by side, each cell showing one item of the bound data component.
///
/// @code
///   auto* area = new TCorvane(form);     // owned by the form, its parent too
///   area->SetAlign(alClient);
///   area->SetIniSection("Area1");
///   area->SetData(data);                 // a TValueData
///   area->RestoreItems();                // the layout saved last time
///   area->AddCellAt(0, 1);               // or built by the host
///   ...
///   area->SaveItems();                   // before it is freed
/// @endcode
///
/// The user builds the layout with the context menu (a right click, the
/// Menu key or Shift+F10) and opens the options dialog of an item by
/// double-clicking its cell or pressing Enter on it. Rows and cells are
/// addressed by their position, counted from 0; they are made at run time
/// only and never stored with a form. An area being designed shows no
/// caption of its own and has no context menu.
///
/// The area owns its rows, each row its cells, and the area its context
/// menu; it never owns its data component. Everything here belongs to the
/// GUI thread.
class TCorvane : public TCustomPanel {
    Q_OBJECT
#ifdef CORVANE_DEMO_PROPERTIES
    // The demonstration program's own build publishes this set.
    /// The data component the area shows (Data()).
    Q_PROPERTY(untCorvane::TValueData* Data READ Data WRITE SetData)
    /// The area's section of the settings file (IniSection()).
    Q_PROPERTY(vcl::String IniSection READ IniSection WRITE SetIniSection)
    /// How the caption "Right click to add a row" is aligned (taCenter unless set).
    Q_PROPERTY(vcl::ControlsTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    /// The inner bevel (bvNone unless set).
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    /// The outer bevel; the constructor sets bvNone (the declared default is bvRaised).
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    /// The width of each bevel in pixels (1 unless set).
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    /// A single-line border around the area, or none (bsNone unless set).
    Q_PROPERTY(vcl::ControlsTypes::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_CLASSINFO("default:Alignment", "taCenter")
#else
    /// Where the area sits in its parent (alNone unless set).
    Q_PROPERTY(vcl::ControlsTypes::TAlign Align READ Align WRITE SetAlign)
    /// The inner bevel (bvNone unless set).
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    /// The outer bevel; the constructor sets bvNone (the declared default is
    /// bvRaised, so a form stores bvNone).
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    /// The width of each bevel in pixels (1 unless set).
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    /// A single-line border around the area, or none (bsNone unless set).
    Q_PROPERTY(vcl::ControlsTypes::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    /// The width in pixels of the border at the area's edge, outside the
    /// bevels, in the area's colour (0 unless set).
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    /// The data component the area shows (Data()); always stored.
    Q_PROPERTY(untCorvane::TValueData* Data READ Data WRITE SetData)
    /// The area's section of the settings file (IniSection()); always stored.
    Q_PROPERTY(vcl::String IniSection READ IniSection WRITE SetIniSection)
    /// Whether the area shows hints as its parent does (true unless set).
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    /// Whether the cells show their items' hints; stored only while
    /// ParentShowHint is false.
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    Q_CLASSINFO("default:Align", "alNone")
    Q_CLASSINFO("default:BorderWidth", "0")
    Q_CLASSINFO("default:ParentShowHint", "True")
#endif
    Q_CLASSINFO("default:BevelInner", "bvNone")
    Q_CLASSINFO("default:BevelOuter", "bvRaised")
    Q_CLASSINFO("default:BevelWidth", "1")
    Q_CLASSINFO("default:BorderStyle", "bsNone")

public:
    /// An area without rows and without data, owned by owner and shown in
    /// it when owner is a windowed control (else without a parent). No
    /// bevel, the parent's colour, a tab stop; outside design time the
    /// caption "Right click to add a row" (in the program's language) and
    /// the context menu.
    explicit TCorvane(TComponent* owner);
    /// Frees the context menu, unbinds the area from its data component and
    /// frees the rows and their cells. The layout is not saved: call
    /// SaveItems first.
    ~TCorvane() override;

    /// The data component the area shows; nullptr while unbound, and once
    /// the bound one has been freed.
    TValueData* Data() const { return FData; }
    /// Binds the area to a data component, or unbinds it (nullptr), and
    /// repaints. Nothing when Value is the one bound. The cells keep their
    /// IDs: without a data component they show their background, and bound
    /// again they show their items.
    void SetData(TValueData* Value);
    /// The area's section of the settings file, where SaveItems writes its
    /// layout ("Corvane" unless set). Two areas of one program need two
    /// sections.
    const String& IniSection() const { return FIniSection; }
    /// Sets IniSection(); the next SaveItems and RestoreItems use it.
    void SetIniSection(const String& section) { FIniSection = section; }
    /// The settings file of this area; empty (the default) for the
    /// program's, SettingsFileName(), worked out afresh by every save and
    /// restore.
    const String& SettingsFile() const { return FSettingsFile; }
    /// Sets SettingsFile(); the next SaveItems and RestoreItems use it.
    void SetSettingsFile(const String& fileName) { FSettingsFile = fileName; }

    /// Paints every cell of every row whose picture changed, and whatever
    /// else of the area was waiting to be painted, and puts it on the
    /// screen before it returns. A cell that is not on the screen is painted
    /// when it is shown.
    void Update() override;
    /// Update, at most once per frame of the area's screen: at once when a
    /// frame has passed since the area's last Update, else when it has.
    /// Samples queued from other threads repaint the areas so.
    void UpdateAtNextFrame();

    /// The hit test: the row and cell under the mouse pointer, by position
    /// from 0, into RowIndex() and CellIndex() (-1 for none), and the
    /// pointer's screen position into CursorPos(). In the handler of a
    /// click, a double click or a context menu asked for with the mouse,
    /// the pointer is where that event happened (Mouse.MessagePos). A row is
    /// hit strictly inside its height, a cell strictly inside its width, in
    /// the cell's client coordinates: the client area starts inside the
    /// cell's 4-pixel border, so a cell's first four pixel columns count
    /// for the cell on its left (for none in a row's first cell) and its
    /// fifth for none.
    void GetRowCell();
    /// Chooses the row and cell the commands act on (DeleteRow, AddCell,
    /// ChangeCell, DeleteCell, Options), leaving RowIndex() and CellIndex()
    /// as a hit test on that cell would: -1 for both when Row names no row,
    /// -1 for the cell when Cell names no cell of that row. A host acts on a
    /// given cell this way, without moving the pointer; CursorPos() keeps
    /// the pointer position of the last hit test.
    void SelectCell(Integer Row, Integer Cell);
    /// The pointer's screen position at the last hit test; (0, 0) before the
    /// first.
    TPoint CursorPos() const { return FCursorPos; }
    /// The row the commands act on, by position from 0: the last hit test's
    /// or SelectCell's; -1 for none, 0 before the first.
    Integer RowIndex() const { return FRowIndex; }
    /// The cell of that row the commands act on; -1 for none, 0 before the
    /// first hit test.
    Integer CellIndex() const { return FCellIndex; }
    /// Whether the area is the options dialog's preview: its cell shows the
    /// dialog's working copy of the item, and it takes no keyboard, menu or
    /// double click.
    bool Preview() const { return FPreview; }

    /// The row of the focus cell, by position from 0; -1 while the area has
    /// no rows. The area is a tab stop; while it has the focus, the focus
    /// cell shows the style's focus rectangle and the arrow keys move it,
    /// left and right within its row, up and down across the rows (to the
    /// nearest cell of a shorter row). The Menu key and Shift+F10 open the
    /// context menu at the focus cell, and its commands act on that cell;
    /// Enter opens the options dialog for it.
    Integer FocusRow() const { return FFocusRow; }
    /// The focus cell within FocusRow(); -1 for a row without cells, which is
    /// focused as a whole.
    Integer FocusCell() const { return FFocusCell; }
    /// Moves the focus cell; indexes out of range are brought to the nearest
    /// row and cell there are.
    void SetFocusCell(Integer Row, Integer Cell);

    /// For screen readers: a group named by the area's hint ("Values"
    /// without one) and its numbers of rows and cells, or "..., empty" with
    /// how to add a row from the keyboard; "Preview" in the options dialog.
    bool GetAccessibleInfo(TAccessibleInfo& Info) override;

    /// The number of rows.
    Integer RowCount() const { return ControlCount(); }
    /// The row at a position from 0, the top one first; nullptr outside 0
    /// to RowCount() - 1.
    TValueRow* Rows(Integer index) const;

    /// @name Commands
    /// The commands of the context menu, for the row and cell of RowIndex()
    /// and CellIndex(). Each serves as an event handler too; a command that
    /// changes the layout tells OnLayoutChange, unless Sender is the area.
    /// @{

    /// Appends an empty row at the bottom.
    void AddRow(TObject* Sender);
    /// Deletes the row RowIndex() with its cells; nothing when there is no
    /// such row.
    void DeleteRow(TObject* Sender);
    /// Deletes the cell CellIndex() of the row RowIndex(); nothing when
    /// there is no such cell. The row stays, also without cells. Works
    /// without a data component too.
    void DeleteCell(TObject* Sender);
    /// Appends a cell showing the item ID to the row at RowIndex (this
    /// argument, not RowIndex()), adding rows up to it; an ID the data
    /// component does not know gives an empty cell (ID -1). Nothing without
    /// a data component, for a negative row, or for a row above 999. The
    /// area repaints once it is laid out; OnLayoutChange is not told.
    void AddCellAt(Integer RowIndex, Integer ID);
    /// Appends a cell to the row RowIndex(): for the item whose ID is the
    /// Tag of Sender, a menu entry; an empty cell when Sender is no menu
    /// entry or its ID is not registered. Nothing without such a row or
    /// without a data component. Repaints.
    void AddCell(TObject* Sender);
    /// Makes the cell CellIndex() of the row RowIndex() show the item whose
    /// ID is the Tag of Sender, a menu entry, and take its hint; the empty
    /// cell when Sender is no menu entry or its ID is not registered.
    /// Nothing without such a cell or without a data component. Repaints;
    /// tells OnLayoutChange only when the cell's ID changed.
    void ChangeCell(TObject* Sender);
    /// The context menu's OnPopup: runs the hit test (not when the menu was
    /// opened from the keyboard, for the focus cell), enables the entries
    /// that apply to the row and cell found, adds the data component's
    /// items to the Add cell and Change cell submenus the first time there
    /// are any (they are not added again: items registered later are not
    /// listed), and checks the Change cell entry of the cell's item.
    void PopupMenuPopup(TObject* Sender);
    /// Opens the options dialog, modally, for the item of the cell
    /// CellIndex() of the row RowIndex(); nothing when there is no such
    /// cell, no data component or the cell is empty. With OK the dialog's
    /// Minimum, Maximum, Step and options go into the stored item (samples
    /// that arrived meanwhile stay) and OnOptionsAccept is told; otherwise
    /// the palette is set back to what it was when the dialog opened. Then
    /// this area and every area bound to the data component repaint. The
    /// area, the data component or both may be freed while the dialog is
    /// open: the dialog then closes as Cancel.
    void Options(TObject* Sender);
    /// The area's and its cells' OnDblClick: runs the hit test, tells
    /// OnCellDblClick when Sender is a cell of this area, then Options.
    /// Nothing in the preview; nothing more when the handler freed the area.
    void DoubleClick(TObject* Sender);
    /// @}

    /// Writes the layout as the key "Items" of IniSection() in the settings
    /// file: a token "\<row\>.\<ID\>" for each cell, rows from the top and
    /// cells from the left, joined by blanks (an empty cell has ID -1; a row
    /// without cells gives no token). Throws EIniFileException ("Unable to
    /// write to ...", naming the file) when the file cannot be written.
    void SaveItems();
    /// Adds the cells of the key "Items" to the rows and cells the area has
    /// (meant for an empty area), laid out and repainted once. A cell keeps
    /// its stored ID when the area has no data component yet, so that
    /// saving again writes back the same layout; with one, an ID it does not
    /// know gives an empty cell. Reading stops at the end or at two blanks
    /// in a row; a negative row is skipped. A token that is not two integers
    /// joined by a point, or a row above 999, throws EConvertError, its
    /// context naming the file, section and key; the cells before it stay.
    void RestoreItems();

    /// @name Events
    /// What a host hears of the user.
    /// @{

    /// A handler told of a cell: the area, the cell's row and its position
    /// in the row (both from 0) and the ID of its item (-1 for an empty
    /// cell).
    using TCellEvent = std::function<void(TObject* Sender, Integer Row, Integer Cell, Integer ID)>;
    /// A handler told of an item: the area and the item's ID.
    using TItemEvent = std::function<void(TObject* Sender, Integer ID)>;
    /// A cell of this area was clicked.
    TCellEvent OnCellClick;
    /// A cell of this area was double-clicked; told before the options
    /// dialog opens. The handler may free the area.
    TCellEvent OnCellDblClick;
    /// A command (AddRow, DeleteRow, AddCell, ChangeCell, DeleteCell) changed
    /// the layout, from the menu or from the host; the rows and cells
    /// AddCellAt and RestoreItems add are not told.
    TNotifyEvent OnLayoutChange;
    /// An item's options were accepted with OK in the options dialog; told
    /// after every bound area has repainted.
    TItemEvent OnOptionsAccept;
    /// @}

protected:
    /// Lays the rows out in equal shares of the outer height (bevels and
    /// border included); the last row takes what is left.
    void Resize() override;
    /// Each row lays its new cells out in its final width, before the new
    /// rows are shown.
    void ChildrenAligned() override;
    /// The arrow keys move the focus cell; Enter opens the options dialog
    /// for it.
    void KeyDown(Word& Key, TShiftState Shift) override;
    /// The arrow keys and Enter without modifiers, before the window's
    /// shortcuts; none in the preview or while the area is designed.
    bool WantsKey(Word Key, TShiftState Shift) const override;
    /// A menu asked for from the keyboard opens at the focus cell and acts
    /// on it; from the mouse it opens at the pointer.
    void DoContextPopup(TPoint MousePos, bool& Handled) override;
    /// Shows the focus rectangle on the focus cell.
    void DoEnter() override;
    /// Takes the focus rectangle away.
    void DoExit() override;
    /// Keeps the focus cell on the rows there are.
    void ChildrenChanged() override;
    /// Forgets the control with the focus rectangle when it is freed.
    void Notification(TComponent* component, TOperation operation) override;

private:
    void CreatePopupMenu();
    void LayoutChanged(TObject* Sender);
    void CellClick(TObject* Sender);
    // The row and the position in it of a cell of this area; false when
    // the cell is not one of them.
    bool CellPosition(const TValueCell* cell, Integer& row, Integer& index) const;
    // A cell as the settings file stores it: like AddCellAt, and without a
    // data component too, keeping the stored ID, so that saving the area
    // again writes back the layout it was given.
    void AddStoredCell(Integer RowIndex, Integer ID);
    // Keeps the focus cell on a row and cell that exist, and the focus
    // rectangle on it while the area has the focus.
    void UpdateFocusFrame();
    void ClampFocus();
    // The control the focus cell stands for: a cell, a row without cells,
    // or the area itself when it has no rows.
    TWinControl* FocusControl() const;
    // In preview mode: the working copy of the options dialog that owns
    // this area's owner. False when there is no such dialog.
    bool PreviewItem(TValueItem& item) const;

    // A command or a restore adds and removes rows and cells between
    // BeginLayout and EndLayout, and the rows and cells it changed are laid
    // out once, when the outermost EndLayout comes: a restore of thousands
    // of cells costs one layout pass, not one per cell.
    class TLayoutBatch {
    public:
        explicit TLayoutBatch(TCorvane* area) : FArea(area) {
            if (FArea) FArea->BeginLayout();
        }
        ~TLayoutBatch() {
            if (FArea) FArea->EndLayout();
        }
        TLayoutBatch(const TLayoutBatch&) = delete;
        TLayoutBatch& operator=(const TLayoutBatch&) = delete;

    private:
        TCorvane* FArea;
    };
    void BeginLayout();
    void EndLayout();
    // The rows are stacked again when the layout is done: every row but the
    // last aligned alTop, the last alClient, in equal shares.
    void RowsChanged() { FRowsChanged = true; }
    // The area is repainted when the layout is done.
    void UpdateWhenLaidOut() { FUpdatePending = true; }

    // Set by the constructor, as are the area's other first values.
    String FIniSection;
    String FSettingsFile;
    TValueData* FData = nullptr;
    TPoint FCursorPos;
    Integer FRowIndex = 0;
    Integer FCellIndex = 0;
    // False but for the options dialog's preview area, which sets it once
    // made.
    bool FPreview = false;
    Integer FLayoutDepth = 0;
    bool FRowsChanged = false;
    bool FUpdatePending = false;
    // Kept on existing rows and cells: -1 while there are none.
    Integer FFocusRow = -1;
    Integer FFocusCell = -1;
    // The control that shows the focus rectangle, told when it is freed.
    TWinControl* FFramed = nullptr;
    // The context menu was opened from the keyboard: it acts on the
    // selected cell, not on the one under the pointer.
    bool FPopupFromKeyboard = false;
    // Update is painting the cells it marked: their paints take what it
    // gathered for them.
    bool FRefreshing = false;
    // When Update last ran, and the timer of an UpdateAtNextFrame waiting
    // for the next frame.
    std::chrono::steady_clock::time_point FLastUpdate{};
    std::unique_ptr<TTimer> FFrameTimer;
    void FrameDue(TObject* Sender);
    // The area is taking the focus: the platform tells it.
    bool FEntering = false;

    friend class TValueRow;
    friend class TValueCell;
    friend class TfrmValueOptions;
};

}  // namespace untCorvane
