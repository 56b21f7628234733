// The data component: registered items, their samples, the palette, and the areas bound to it.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include "components/CorvaneDeclarations.h"
#include "components/ValueItem.h"

namespace untCorvane {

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

}  // namespace untCorvane
