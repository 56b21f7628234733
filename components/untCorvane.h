// untCorvane: live-value display components.
//
// A host registers items in a TValueData and feeds it samples; TCorvane
// areas bound to it show the items in rows of cells, each cell drawing one
// item's value, bar, history graph, averages, grids and labels. The colours,
// the items' scales and options and the areas' layouts are kept in the
// program's settings file.
//
// Threads: the components are objects of the GUI thread. Three operations
// may be called from any thread: TValueData::SetData, Clear and
// UpdateAreas. Called on the GUI thread they work at once and have the
// changed cells on the screen before they return. Called from another
// thread they queue their work and return; the GUI thread applies the
// queued calls from its message loop in the order each thread made them,
// every sample entering the history as if it had been given on the GUI
// thread, a slice of at most a few milliseconds per turn so that the window
// stays responsive, and repaints each bound area at most once per frame of
// its screen (so repaints coalesce when the feeders are faster than the
// screen, and no sample is lost). The queue holds at most
// TValueData::MaxQueuedCalls calls (64 MB): past that, a feeding thread's
// call waits until the GUI thread has made room, or for a second at most,
// should the GUI thread make none (it may be waiting for its feeders to
// end). Every other
// operation, of every class here, belongs to the GUI thread; debug builds
// stop with a message naming the operation when one is called from another
// thread.
//
// Freeing a data component: stop (join) the threads that feed it first.
// Calls that returned before the destructor began are safe: what they
// queued and the GUI thread has not applied yet is dropped with the
// component. A call still running in another thread while the component is
// freed uses a freed object, as any call on a freed object would.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "vcl/Accessibility.h"
#include "vcl/Buttons.h"
#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"
#include "vcl/System.h"

namespace untCorvane {

using namespace vcl;

// ---------------------------------------------------------------------------
// Items

enum TValueOption {
    voBar,          // the bar from Minimum to Maximum, split at Value
    voBarGrid,      // grid lines across the bar every Step
    voBarAvg,       // a mark on the bar at Average
    voHistory,      // the graph of the 25 History entries
    voHistoryGrid,  // horizontal grid lines in the graph every Step
    voHistoryAvg,   // a horizontal line in the graph at Average
    voHistoryLeft,  // the graph keeps to the left of the value digits
    voMinMax,       // labels for Maximum, Average and Minimum
};
// One byte: bit n for the option with ordinal n.
using TValueOptions = Set<TValueOption, 8>;

constexpr Integer HistoryLength = 25;

// Everything about one item. A plain value: every hand-over is a copy.
struct TValueItem {
    Integer ID = -1;
    String Caption;
    String Hint;
    String DisplayFormat;  // one floating-point conversion, such as "%3.0f"
    double Value = 0.0;
    double Minimum = 0.0;
    double Maximum = 0.0;
    double Step = 0.0;
    std::array<double, HistoryLength> History{};  // index 0 the oldest
    double Average = 0.0;
    TValueOptions Options;
};

class TCorvane;
class TValueRow;
class TValueCell;
class TfrmValueOptions;
struct TCellPaintRecord;

// ---------------------------------------------------------------------------
// The data component: registered items, their samples, the palette, and the
// areas bound to it.

class TValueData : public TComponent {
    Q_OBJECT
    Q_PROPERTY(vcl::String IniSection READ IniSection WRITE SetIniSection)

public:
    explicit TValueData(TComponent* owner);
    ~TValueData() override;

    // Registers the item, or resets a registered one to the default item
    // with the new texts, keeping its place in the list.
    void AddItem(Integer ID, const String& Caption, const String& Hint, const String& DisplayFormat);
    // A copy of the item; the empty item (ID -1) when ID is not registered.
    TValueItem GetItem(Integer ID) const;
    // Replaces the stored item with a copy of Item; nothing when ID is not
    // registered. Repaints nothing.
    void SetItem(Integer ID, const TValueItem& Item);
    bool ValidID(Integer ID) const;
    // The ID at a 1-based position of the list; -1 outside 1..CountItems.
    Integer IndexToID(Integer Index) const;
    Integer CountItems() const;
    // The registered items in the order they were first added.
    const std::vector<TValueItem>& Items() const { return FItems; }

    // Takes a sample: shifts the history, recomputes the average over the
    // entries above zero, and repaints every bound area. Any thread (see
    // the top of this header).
    void SetData(Integer ID, double Value);
    // Forgets every item's samples and repaints. Any thread.
    void Clear();
    // Repaints every bound area. Any thread.
    void UpdateAreas();

    // Bound areas, in slots that are reused but never removed.
    void AddArea(TCorvane* Area);
    void DelArea(TCorvane* Area);
    Integer AreaSlotCount() const { return static_cast<Integer>(FAreas.size()); }
    TCorvane* AreaSlot(Integer slot) const;

    // The settings file.
    void SaveColors();
    void RestoreColors();
    void SaveOptions();
    void RestoreOptions();

    const String& IniSection() const { return FIniSection; }
    void SetIniSection(const String& section) { FIniSection = section; }
    // The settings file of this component; empty (the default) for the
    // program's, SettingsFileName.
    const String& SettingsFile() const { return FSettingsFile; }
    void SetSettingsFile(const String& fileName) { FSettingsFile = fileName; }

    // The palette every cell is drawn with, in the settings file's slot order.
    TColor FBarLeftColor = 0x00FFFF;
    TColor FBarRightColor = 0xFFFF00;
    TColor FBarGridColor = clBtnFace;
    TColor FBarAvgColor = 0x808080;
    TColor FHistoryGraphColor = 0x0000FF;
    TColor FHistoryGridColor = 0x808080;
    TColor FHistoryAvgColor = 0xFF0000;

private:
    // A call of SetData, Clear or UpdateAreas made off the GUI thread,
    // waiting for the GUI thread.
    struct TQueuedCall {
        enum TKind { qcSample, qcClear, qcUpdate };
        TKind Kind;
        Integer ID;
        double Value;
    };

    TValueItem* Find(Integer ID);
    const TValueItem* Find(Integer ID) const;
    // The work of the three calls, without the repaint; each says whether
    // the areas are to repaint.
    bool TakeSample(Integer ID, double Value);
    bool ForgetSamples();
    void RepaintAreas();
    // Queues a call for the GUI thread; waits while the queue is full.
    void QueueCall(const TQueuedCall& call);
    // Applies the calls other threads queued, in order: all of them, or
    // those that fit in one slice of the GUI thread's time. True when any
    // of them asks for a repaint.
    bool ApplyQueuedCalls(bool slice = false);
    // A turn of the GUI thread's message loop for the queued calls: one
    // slice of them, then a repaint of each area at its next frame.
    void RunQueuedCalls();

    String FIniSection = "ValueData";
    String FSettingsFile;
    std::vector<TValueItem> FItems;
    std::vector<TCorvane*> FAreas;
    // Shared with the feeding threads: only these, under the lock.
    std::mutex FQueueLock;
    std::condition_variable FQueueRoom;
    std::deque<TQueuedCall> FQueuedCalls;
    bool FRunPosted = false;
    bool FClosing = false;

public:
    // How many calls may wait for the GUI thread (64 MB of them); a feeding
    // thread's call past that waits until the GUI thread has made room.
    static constexpr std::size_t MaxQueuedCalls = (64u << 20) / sizeof(TQueuedCall);
    // How long a call waits for room before it goes in all the same.
    static constexpr std::chrono::seconds QueueFullWait{1};
};

// The seven palette colours in slot order (bar left, bar right, bar grid,
// bar average, history graph, history grid, history average): the one list
// the settings file, the cell painter and the options dialog go through.
inline constexpr std::array<TColor TValueData::*, 7> PaletteSlots{
    &TValueData::FBarLeftColor,   &TValueData::FBarRightColor,     &TValueData::FBarGridColor,
    &TValueData::FBarAvgColor,    &TValueData::FHistoryGraphColor, &TValueData::FHistoryGridColor,
    &TValueData::FHistoryAvgColor};
using TPaletteColors = std::array<TColor, PaletteSlots.size()>;

// The palette's colours as they are now, in slot order.
inline TPaletteColors PaletteColorsOf(const TValueData& data) {
    TPaletteColors colors{};
    for (std::size_t i = 0; i < PaletteSlots.size(); ++i) colors[i] = data.*PaletteSlots[i];
    return colors;
}

// ---------------------------------------------------------------------------
// Areas, rows and cells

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

    String FIniSection = "Corvane";
    String FSettingsFile;
    TValueData* FData = nullptr;
    TPoint FCursorPos;
    Integer FRowIndex = 0;
    Integer FCellIndex = 0;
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

class TValueRow : public TPanel {
    Q_OBJECT
public:
    explicit TValueRow(TComponent* owner);

    TCorvane* Area() const { return FArea; }
    Integer CellCount() const { return ControlCount(); }
    TValueCell* Cells(Integer index) const;
    // Appends a cell showing ID at the right end.
    void AddCell(Integer ID);

    // For screen readers: "Row n", counted from 1.
    bool GetAccessibleInfo(TAccessibleInfo& Info) override;

protected:
    // Lays the cells out in equal shares of the outer width; the last cell
    // takes what is left.
    void Resize() override;
    // The area keeps its focus cell on the cells there are.
    void ChildrenChanged() override;

private:
    // The cells are laid out again when the area's layout is done: every
    // cell but the last aligned alLeft, the last alClient, in equal shares.
    void CellsChanged();
    void LayOutCells();

    TCorvane* FArea = nullptr;
    bool FCellsChanged = false;
    friend class TCorvane;
};

class TValueCell : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(int ID READ ID WRITE SetID)
    Q_CLASSINFO("default:BorderWidth", "0")

public:
    explicit TValueCell(TComponent* owner);

    Integer ID() const { return FID; }
    // Shows another item and takes its hint; nothing when the ID is the
    // same or the area has no data component.
    void SetID(Integer ID);
    TCorvane* Area() const { return FArea; }

    void Paint() override;
    // Whether the cell's picture is what a paint would draw now: its item,
    // palette, size, colours and fonts are those of its last paint, and
    // nothing has drawn on it or invalidated it since.
    bool PictureIsCurrent();

    // For screen readers: a progress bar named by the item's caption
    // ("Empty" for an empty cell), described by its hint, with the value as
    // the digits show it and the item's range.
    bool GetAccessibleInfo(TAccessibleInfo& Info) override;

private:
    // Takes the ID, and the item's hint when the area has a data component.
    void BindItem(Integer ID);
    // What a paint draws from now; false when it draws nothing (a preview
    // whose dialog shows no item).
    bool PaintRecord(TCellPaintRecord& record);
    // The area's refresh: marks the cell for painting, with what it is to
    // draw from, when its picture is not current.
    void Refresh();

    Integer FID = 0;
    TCorvane* FArea = nullptr;
    // What the last paint drew from (see the cell painter).
    std::shared_ptr<TCellPaintRecord> FLastPaint;
    // What the area's refresh found the cell is to draw from; the paint it
    // brings about takes it, rather than gathering it again.
    std::shared_ptr<TCellPaintRecord> FNextPaint;
    bool FNextPaintReady = false;
    friend class TValueRow;
    friend class TCorvane;
};

// ---------------------------------------------------------------------------
// The item options dialog: one item's scale and display options and the
// palette, with a live preview of the item as a cell.

class TfrmValueOptions : public TForm {
    Q_OBJECT
    Q_PROPERTY(vcl::TColorDialog* cldColor MEMBER cldColor)
    Q_PROPERTY(vcl::TGroupBox* gbxItem MEMBER gbxItem)
    Q_PROPERTY(vcl::TCheckBox* cbxBar MEMBER cbxBar)
    Q_PROPERTY(vcl::TCheckBox* cbxBarAvg MEMBER cbxBarAvg)
    Q_PROPERTY(vcl::TCheckBox* cbxBarGrid MEMBER cbxBarGrid)
    Q_PROPERTY(vcl::TCheckBox* cbxHistory MEMBER cbxHistory)
    Q_PROPERTY(vcl::TCheckBox* cbxHistoryAvg MEMBER cbxHistoryAvg)
    Q_PROPERTY(vcl::TCheckBox* cbxHistoryGrid MEMBER cbxHistoryGrid)
    Q_PROPERTY(vcl::TCheckBox* cbxHistoryLeft MEMBER cbxHistoryLeft)
    Q_PROPERTY(vcl::TCheckBox* cbxMinMax MEMBER cbxMinMax)
    Q_PROPERTY(vcl::TLabel* lblMinimum MEMBER lblMinimum)
    Q_PROPERTY(vcl::TEdit* edtMin MEMBER edtMin)
    Q_PROPERTY(vcl::TLabel* lblMaximum MEMBER lblMaximum)
    Q_PROPERTY(vcl::TEdit* edtMax MEMBER edtMax)
    Q_PROPERTY(vcl::TLabel* lblStep MEMBER lblStep)
    Q_PROPERTY(vcl::TEdit* edtStep MEMBER edtStep)
    Q_PROPERTY(vcl::TGroupBox* gbxBar MEMBER gbxBar)
    Q_PROPERTY(vcl::TButton* btnBarLeft MEMBER btnBarLeft)
    Q_PROPERTY(vcl::TButton* btnBarRight MEMBER btnBarRight)
    Q_PROPERTY(vcl::TButton* btnBarAvg MEMBER btnBarAvg)
    Q_PROPERTY(vcl::TButton* btnBarGrid MEMBER btnBarGrid)
    Q_PROPERTY(vcl::TGroupBox* gbxHistory MEMBER gbxHistory)
    Q_PROPERTY(vcl::TButton* btnHistoryGraph MEMBER btnHistoryGraph)
    Q_PROPERTY(vcl::TButton* btnHistoryAverage MEMBER btnHistoryAverage)
    Q_PROPERTY(vcl::TButton* btnHistoryGrid MEMBER btnHistoryGrid)
    Q_PROPERTY(vcl::TGroupBox* gbxPreview MEMBER gbxPreview)
    Q_PROPERTY(vcl::TPanel* Panel1 MEMBER Panel1)
    Q_PROPERTY(vcl::TBevel* Bevel1 MEMBER Bevel1)
    Q_PROPERTY(vcl::TPanel* Panel2 MEMBER Panel2)
    Q_PROPERTY(vcl::TBitBtn* btbCancel MEMBER btbCancel)
    Q_PROPERTY(vcl::TBitBtn* btbOk MEMBER btbOk)
    Q_PROPERTY(vcl::TPanel* pnlPreview MEMBER pnlPreview)

public:
    TColorDialog* cldColor = nullptr;
    TGroupBox* gbxItem = nullptr;
    TCheckBox* cbxBar = nullptr;
    TCheckBox* cbxBarAvg = nullptr;
    TCheckBox* cbxBarGrid = nullptr;
    TCheckBox* cbxHistory = nullptr;
    TCheckBox* cbxHistoryAvg = nullptr;
    TCheckBox* cbxHistoryGrid = nullptr;
    TCheckBox* cbxHistoryLeft = nullptr;
    TCheckBox* cbxMinMax = nullptr;
    TLabel* lblMinimum = nullptr;
    TEdit* edtMin = nullptr;
    TLabel* lblMaximum = nullptr;
    TEdit* edtMax = nullptr;
    TLabel* lblStep = nullptr;
    TEdit* edtStep = nullptr;
    TGroupBox* gbxBar = nullptr;
    TButton* btnBarLeft = nullptr;
    TButton* btnBarRight = nullptr;
    TButton* btnBarAvg = nullptr;
    TButton* btnBarGrid = nullptr;
    TGroupBox* gbxHistory = nullptr;
    TButton* btnHistoryGraph = nullptr;
    TButton* btnHistoryAverage = nullptr;
    TButton* btnHistoryGrid = nullptr;
    TGroupBox* gbxPreview = nullptr;
    TPanel* Panel1 = nullptr;
    TBevel* Bevel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TBitBtn* btbCancel = nullptr;
    TBitBtn* btbOk = nullptr;
    TPanel* pnlPreview = nullptr;

    // The owner must be the TCorvane that opens the dialog.
    explicit TfrmValueOptions(TComponent* owner);

    // Takes the font and the first colour for the dialog; the second colour
    // has no effect.
    void UpdateAppearance(const TFont& font, TColor color, TColor unused);
    // Repaints the preview cell with the working copy.
    void Preview();

    Q_INVOKABLE void FormCreate(vcl::TObject* Sender);
    Q_INVOKABLE void FormShow(vcl::TObject* Sender);
    Q_INVOKABLE void cbxBarClick(vcl::TObject* Sender);
    Q_INVOKABLE void cbxBarAvgClick(vcl::TObject* Sender);
    Q_INVOKABLE void cbxBarGridClick(vcl::TObject* Sender);
    Q_INVOKABLE void cbxHistoryClick(vcl::TObject* Sender);
    Q_INVOKABLE void cbxHistoryAvgClick(vcl::TObject* Sender);
    Q_INVOKABLE void cbxHistoryGridClick(vcl::TObject* Sender);
    Q_INVOKABLE void cbxHistoryLeftClick(vcl::TObject* Sender);
    Q_INVOKABLE void cbxMinMaxClick(vcl::TObject* Sender);
    Q_INVOKABLE void edtMinExit(vcl::TObject* Sender);
    Q_INVOKABLE void edtMaxExit(vcl::TObject* Sender);
    Q_INVOKABLE void edtStepExit(vcl::TObject* Sender);
    Q_INVOKABLE void btnBarLeftClick(vcl::TObject* Sender);
    Q_INVOKABLE void btnBarRightClick(vcl::TObject* Sender);
    Q_INVOKABLE void btnBarAvgClick(vcl::TObject* Sender);
    Q_INVOKABLE void btnBarGridClick(vcl::TObject* Sender);
    Q_INVOKABLE void btnHistoryGraphClick(vcl::TObject* Sender);
    Q_INVOKABLE void btnHistoryAverageClick(vcl::TObject* Sender);
    Q_INVOKABLE void btnHistoryGridClick(vcl::TObject* Sender);

    // The data component of the area that opened the dialog, and the
    // working copy of the edited item.
    TValueData* FData = nullptr;
    TValueItem FItem;

protected:
    // A data component freed while the dialog is open closes the dialog
    // (as Cancel) and is not touched again.
    void Notification(TComponent* component, TOperation operation) override;

private:
    // Reads the edit that has the focus, as leaving it would.
    void btbOkClick(TObject* Sender);
    void OptionClicked(TCheckBox* box, TValueOption option);
    void BoundExited(TEdit* edit, double TValueItem::*bound);
    void ColorClicked(TColor TValueData::*color);
    // What a screen reader hears for controls whose captions repeat.
    void NameForReader();
};

// ---------------------------------------------------------------------------
// Registration with the design environment: TCorvane and TValueData on the
// palette page "Samples".
void Register();

}  // namespace untCorvane
