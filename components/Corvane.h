// The area: rows of cells showing the items of a data component.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include "components/CorvaneDeclarations.h"
#include "components/ValueData.h"
#include "components/ValueItem.h"

namespace untCorvane {

class TCorvane : public TCustomPanel {
    Q_OBJECT
#ifdef CORVANE_DEMO_PROPERTIES
    // The demonstration program's own build publishes this set.
    Q_PROPERTY(untCorvane::TValueData* Data READ Data WRITE SetData)
    Q_PROPERTY(vcl::String IniSection READ IniSection WRITE SetIniSection)
    Q_PROPERTY(vcl::ControlsTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(vcl::ControlsTypes::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_CLASSINFO("default:Alignment", "taCenter")
#else
    Q_PROPERTY(vcl::ControlsTypes::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(vcl::ControlsTypes::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(untCorvane::TValueData* Data READ Data WRITE SetData)
    Q_PROPERTY(vcl::String IniSection READ IniSection WRITE SetIniSection)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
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
    explicit TCorvane(TComponent* owner);
    ~TCorvane() override;

    TValueData* Data() const { return FData; }
    void SetData(TValueData* Value);
    const String& IniSection() const { return FIniSection; }
    void SetIniSection(const String& section) { FIniSection = section; }
    // The settings file of this area; empty (the default) for the
    // program's, SettingsFileName.
    const String& SettingsFile() const { return FSettingsFile; }
    void SetSettingsFile(const String& fileName) { FSettingsFile = fileName; }

    // Paints every cell of every row whose picture changed, and puts them
    // on the screen, before it returns.
    void Update() override;
    // Update, at most once per frame of the area's screen: at once when a
    // frame has passed since the area's last Update, else when it has.
    // Samples queued from other threads repaint the areas so.
    void UpdateAtNextFrame();

    // The row and cell under the mouse pointer, by position from 0; -1 for
    // none. Results in RowIndex and CellIndex. In the handler of a click, a
    // double click or a context menu asked for with the mouse, the pointer
    // is where that event happened (Mouse.MessagePos).
    void GetRowCell();
    // Chooses the row and cell the commands act on (Delete row, Add cell,
    // Change cell, Delete cell, Options), leaving RowIndex and CellIndex as
    // a hit test on that cell would: -1 for both when Row names no row, -1
    // for the cell when Cell names no cell of that row. A host acts on a
    // given cell this way, without moving the pointer; CursorPos keeps the
    // pointer position of the last hit test.
    void SelectCell(Integer Row, Integer Cell);
    TPoint CursorPos() const { return FCursorPos; }
    Integer RowIndex() const { return FRowIndex; }
    Integer CellIndex() const { return FCellIndex; }
    bool Preview() const { return FPreview; }

    // The keyboard. The area is a tab stop; while it has the focus, the
    // focus cell shows the style's focus rectangle and the arrow keys move
    // it, left and right within its row, up and down across the rows (to
    // the nearest cell of a shorter row). The Menu key and Shift+F10 open
    // the context menu at the focus cell, and its commands act on that cell;
    // Enter opens the options dialog for it. A row without cells is focused
    // as a whole (FocusCell -1), and an area without rows as a whole
    // (FocusRow -1).
    Integer FocusRow() const { return FFocusRow; }
    Integer FocusCell() const { return FFocusCell; }
    // Moves the focus cell; indexes out of range are brought to the nearest
    // row and cell there are.
    void SetFocusCell(Integer Row, Integer Cell);

    // For screen readers: a group of rows, named by the area's hint.
    bool GetAccessibleInfo(TAccessibleInfo& Info) override;

    Integer RowCount() const { return ControlCount(); }
    TValueRow* Rows(Integer index) const;

    // Commands; they also serve as event handlers.
    void AddRow(TObject* Sender);
    void DeleteRow(TObject* Sender);
    void DeleteCell(TObject* Sender);
    void AddCellAt(Integer RowIndex, Integer ID);
    void AddCell(TObject* Sender);
    void ChangeCell(TObject* Sender);
    void PopupMenuPopup(TObject* Sender);
    void Options(TObject* Sender);
    void DoubleClick(TObject* Sender);

    // The settings file.
    void SaveItems();
    void RestoreItems();

    // What a host hears of the user. A cell clicked or double-clicked: its
    // row, its position in the row and its item ID (-1 for an empty cell);
    // the double click is told before the options dialog opens. The layout
    // changed by a command (AddRow, DeleteRow, AddCell, ChangeCell,
    // DeleteCell) that changed something, from the menu or from the host;
    // the rows AddCellAt and RestoreItems add are not told. An item's
    // options accepted with OK in the options dialog, after every area has
    // repainted.
    using TCellEvent = std::function<void(TObject* Sender, Integer Row, Integer Cell, Integer ID)>;
    using TItemEvent = std::function<void(TObject* Sender, Integer ID)>;
    TCellEvent OnCellClick;
    TCellEvent OnCellDblClick;
    TNotifyEvent OnLayoutChange;
    TItemEvent OnOptionsAccept;

protected:
    // Lays the rows out in equal shares of the outer height; the last row
    // takes what is left.
    void Resize() override;
    // Each row lays its new cells out in its final width, before the new
    // rows are shown.
    void ChildrenAligned() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    // The arrow keys and Enter, before the window's shortcuts.
    bool WantsKey(Word Key, TShiftState Shift) const override;
    void DoContextPopup(TPoint MousePos, bool& Handled) override;
    void DoEnter() override;
    void DoExit() override;
    void ChildrenChanged() override;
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
