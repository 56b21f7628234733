// The data component: registered items, their samples, the palette, and the areas bound to it.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include "components/CorvaneDeclarations.h"
#include "components/ValueItem.h"

namespace untCorvane {

/// The data component: the items a host registers, their samples, the
/// palette every cell is drawn with, and the areas (TCorvane) bound to it.
///
/// @code
///   auto* data = new TValueData(form);          // freed with its owner
///   data->AddItem(1, "Load", "Processor load in per cent", "%3.0f");
///   data->RestoreOptions();                     // after every AddItem
///   data->RestoreColors();
///   area->SetData(data);                        // a TCorvane
///   data->SetData(1, 42.0);                     // every bound area repaints
///   data->SaveOptions();                        // before it is freed
///   data->SaveColors();
/// @endcode
///
/// Items are kept in the order their IDs were first added and never
/// removed. A component and its areas never own each other: an area's
/// SetData binds it here, and freeing the component unbinds every area
/// still bound.
///
/// Threads: SetData, Clear and UpdateAreas may be called from any thread
/// (see the untCorvane namespace); everything else belongs to the GUI thread, and debug
/// builds stop with a message naming the operation when it is called from
/// another.
class TValueData : public TComponent {
    Q_OBJECT
    /// The component's section of the settings file, where the colours and
    /// the items' scales and options are kept ("ValueData" unless set).
    Q_PROPERTY(vcl::String IniSection READ IniSection WRITE SetIniSection)

public:
    /// A data component with no items and the first palette, owned by
    /// owner (which may be nullptr).
    explicit TValueData(TComponent* owner);
    /// Tells the components that asked for free notification (a source
    /// feeding it from a thread of its own stops that thread), drops the
    /// calls other threads queued and the GUI thread has not applied yet,
    /// then unbinds every bound area, whose cells repaint as empty. Stop
    /// (join) the threads that feed it first.
    ~TValueData() override;

    /// Registers an item, or resets a registered one. The item starts from
    /// the scale 0 to 200 in steps of 25, every option but voHistoryLeft and
    /// no samples, with this ID and the three texts; DisplayFormat takes one
    /// floating-point conversion, such as "%3.0f", and is not checked here.
    /// An ID registered already keeps its place in the list and loses its
    /// samples, scale and options. Repaints nothing.
    void AddItem(Integer ID, const String& Caption, const String& Hint, const String& DisplayFormat);
    /// A copy of the item with this ID; the empty item (ID -1, every number
    /// 0, no texts, no options) when the ID is not registered.
    TValueItem GetItem(Integer ID) const;
    /// Replaces the item with this ID by a copy of Item, every field
    /// included; nothing when the ID is not registered. Item.ID is stored as
    /// given, so pass a record whose ID is ID. Repaints nothing: call
    /// UpdateAreas to show the change.
    void SetItem(Integer ID, const TValueItem& Item);
    /// Whether an item with this ID is registered.
    bool ValidID(Integer ID) const;
    /// The ID of the item at a position of the list, counted from 1; -1
    /// outside 1 to CountItems().
    Integer IndexToID(Integer Index) const;
    /// The number of registered items.
    Integer CountItems() const;
    /// The registered items in the order they were first added. A reference
    /// or iterator to one of them is good until the next AddItem.
    const std::vector<TValueItem>& Items() const { return FItems; }

    /// Takes a sample of the item with this ID: Value becomes the sample,
    /// the history moves one place towards index 0 and takes the sample at
    /// its end, and Average becomes the mean of the history entries above 0
    /// (the sample itself when none is). Then every bound area repaints. An
    /// ID that is not registered changes nothing and repaints nothing.
    ///
    /// Any thread. On the GUI thread it first applies what other threads
    /// queued, and the changed cells are on the screen before it returns;
    /// from another thread it queues the sample and returns (see the
    /// untCorvane namespace), waiting while the queue is full (QueueFullWait at
    /// most).
    void SetData(Integer ID, double Value);
    /// Forgets every item's samples: Value and Average 0, every history
    /// entry -1 (no sample); texts, scale and options stay. Every bound area
    /// repaints, also when no item is registered. Any thread, as SetData.
    void Clear();
    /// Repaints every bound area, in slot order. Any thread, as SetData.
    void UpdateAreas();

    /// Adds an area to the bound ones, into the first empty slot, else a
    /// new one; nothing for nullptr or an area bound already. Called by
    /// TCorvane::SetData: a host binds an area with that, not with this.
    void AddArea(TCorvane* Area);
    /// Empties the slot of an area; nothing for an area that is not bound.
    /// Slots are never removed. Called by TCorvane::SetData and by the
    /// area's destructor.
    void DelArea(TCorvane* Area);
    /// The number of area slots, empty ones included.
    Integer AreaSlotCount() const { return static_cast<Integer>(FAreas.size()); }
    /// The area in a slot, counted from 0; nullptr for an empty slot or one
    /// outside 0 to AreaSlotCount() - 1.
    TCorvane* AreaSlot(Integer slot) const;

    /// Writes the seven palette colours as the key "Colors" of IniSection()
    /// in the settings file: decimal numbers in slot order (PaletteSlots),
    /// system colours negative. Throws EIniFileException ("Unable to write
    /// to ...", naming the file) when the file cannot be written.
    void SaveColors();
    /// Reads the palette from the key "Colors", slot by slot. A number that
    /// does not convert ends the reading without an error, and the slots
    /// read before it keep their new colours; a missing key changes
    /// nothing, fewer than seven numbers set the first slots only. Repaints
    /// nothing.
    void RestoreColors();
    /// Writes each item's scale and options as the key "Options\<ID\>":
    /// Minimum, Maximum and Step in the item's DisplayFormat, trimmed, and
    /// eight digits 1 or 0 from voBar to voMinMax, joined by blanks. Throws
    /// EIniFileException when the file cannot be written, and the format
    /// routine's EConvertError for a DisplayFormat it rejects.
    void SaveOptions();
    /// Reads the scale and options of every registered item from its key
    /// "Options\<ID\>"; call it after AddItem for every item. A point or a
    /// comma reads as the locale's decimal separator. An item without a key
    /// keeps its scale and options. A bound that does not convert throws
    /// EConvertError, its context naming the file, section and key; the
    /// items before it keep what was read, that item and the later ones
    /// what they had. Repaints nothing.
    void RestoreOptions();

    /// The component's section of the settings file ("ValueData" unless set).
    const String& IniSection() const { return FIniSection; }
    /// Sets IniSection(); the next save and restore use it. Two data
    /// components of one program need two sections.
    void SetIniSection(const String& section) { FIniSection = section; }
    /// The settings file of this component; empty (the default) for the
    /// program's, SettingsFileName(), worked out afresh by every save and
    /// restore.
    const String& SettingsFile() const { return FSettingsFile; }
    /// Sets SettingsFile(); the next save and restore use it.
    void SetSettingsFile(const String& fileName) { FSettingsFile = fileName; }

    /// @name The palette
    /// The colours every cell of every bound area is drawn with, in the
    /// settings file's slot order (PaletteSlots). Colours are $00BBGGRR or a
    /// system colour such as clBtnFace, resolved when drawn. A change shows
    /// from the next repaint.
    /// @{

    /// The part of the bar from Minimum up to Value (yellow, $00FFFF).
    TColor FBarLeftColor = 0x00FFFF;
    /// The part of the bar from Value up to Maximum (aqua, $FFFF00).
    TColor FBarRightColor = 0xFFFF00;
    /// The bar's grid lines (the desktop's button face, clBtnFace).
    TColor FBarGridColor = clBtnFace;
    /// The bar's average mark (grey, $808080).
    TColor FBarAvgColor = 0x808080;
    /// The line through the history samples (red, $0000FF).
    TColor FHistoryGraphColor = 0x0000FF;
    /// The history graph's grid lines (grey, $808080).
    TColor FHistoryGridColor = 0x808080;
    /// The history graph's average line (blue, $FF0000).
    TColor FHistoryAvgColor = 0xFF0000;
    /// @}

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

    // Set by the constructor.
    String FIniSection;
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
    /// How many calls of other threads may wait for the GUI thread (64 MB of
    /// them); a feeding thread's call past that waits until the GUI thread
    /// has made room, or QueueFullWait at most.
    static constexpr std::size_t MaxQueuedCalls = (64u << 20) / sizeof(TQueuedCall);
    /// How long a call waits for room in a full queue before it goes in all
    /// the same.
    static constexpr std::chrono::seconds QueueFullWait{1};
};

/// The seven palette colours in slot order (bar left, bar right, bar grid,
/// bar average, history graph, history grid, history average): the one list
/// the settings file, the cell painter and the options dialog go through.
inline constexpr std::array<TColor TValueData::*, 7> PaletteSlots{
    &TValueData::FBarLeftColor,   &TValueData::FBarRightColor,     &TValueData::FBarGridColor,
    &TValueData::FBarAvgColor,    &TValueData::FHistoryGraphColor, &TValueData::FHistoryGridColor,
    &TValueData::FHistoryAvgColor};
/// The seven palette colours as values, in slot order.
using TPaletteColors = std::array<TColor, PaletteSlots.size()>;

/// The palette's colours as they are now, in slot order. GUI thread.
inline TPaletteColors PaletteColorsOf(const TValueData& data) {
    TPaletteColors colors{};
    for (std::size_t i = 0; i < PaletteSlots.size(); ++i) colors[i] = data.*PaletteSlots[i];
    return colors;
}

}  // namespace untCorvane
