// Menus: pop-up menus and their entries.
#pragma once

#include <memory>
#include <vector>

#include "vcl/core/Classes.h"
#include "vcl/core/Types.h"

class QMenu;

namespace vcl {

/// An entry of a pop-up menu, or an entry holding sub-entries (a submenu).
///
/// An entry's properties are read when its menu opens: changing them while
/// the menu is open shows at the next Popup(). The entry's owner
/// (TComponent) frees it; a parent entry holds its sub-entries without owning
/// them, and an entry freed leaves its parent and lets its sub-entries go
/// (they stay, without a parent). Main thread only.
class TMenuItem : public TComponent {
    Q_OBJECT
    /// The entry's text (see Caption()).
    Q_PROPERTY(vcl::String Caption READ Caption WRITE SetCaption)
    /// Whether the entry shows a check mark (false unless set).
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    /// Whether the entry can be chosen (true unless set).
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    /// The entry's tool tip and status text (empty unless set).
    Q_PROPERTY(vcl::String Hint READ Hint WRITE SetHint)

public:
    /// An entry owned by owner, with no caption, parent or sub-entries.
    explicit TMenuItem(TComponent* owner);
    /// Takes the entry out of its parent and lets its sub-entries go, which
    /// are not freed.
    ~TMenuItem() override;

    /// The entry's text (empty unless set): `&` marks the access key, and a
    /// caption of `-` alone makes the entry a separator line.
    const String& Caption() const { return FCaption; }
    /// Sets Caption().
    void SetCaption(const String& caption) { FCaption = caption; }
    /// Whether the entry shows a check mark (false unless set). An entry
    /// that is not checked shows no box either.
    bool Checked() const { return FChecked; }
    /// Sets Checked(); choosing the entry does not change it (an OnClick
    /// handler may).
    void SetChecked(bool checked) { FChecked = checked; }
    /// Whether the entry can be chosen (true unless set); a disabled entry is
    /// greyed out, and a disabled submenu does not open.
    bool Enabled() const { return FEnabled; }
    /// Sets Enabled().
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    /// The entry's tool tip and status-bar text (empty unless set).
    const String& Hint() const { return FHint; }
    /// Sets Hint().
    void SetHint(const String& hint) { FHint = hint; }
    /// Whether the entry is a separator line (its caption is `-`).
    bool IsLine() const { return FCaption == "-"; }

    /// How many sub-entries the entry holds. An entry with any opens as a
    /// submenu instead of being chosen.
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    /// The sub-entry at index, in the order added; nullptr for an index out
    /// of range.
    TMenuItem* Items(Integer index) const;
    /// The entry that holds this one; nullptr for none.
    TMenuItem* Parent() const { return FParent; }
    /// Appends item to the sub-entries, taking it out of the parent it had
    /// (an entry is in at most one parent). Nothing for nullptr, the entry
    /// itself, an entry that holds this one at any depth (the menu would hold
    /// itself) or a sub-entry already.
    void Add(TMenuItem* item);
    /// Takes item out of the sub-entries, without freeing it; nothing for an
    /// entry that is not one of them.
    void Remove(TMenuItem* item);

    /// Runs OnClick with this entry as the sender, as choosing it does;
    /// nothing while the entry is disabled.
    virtual void Click();

    /// Runs when the entry is chosen, after its menu has closed, with the
    /// entry as the sender: a handler may free anything, the menu included.
    TNotifyEvent OnClick;

private:
    String FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    String FHint;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
};

/// A menu that opens at a place on the screen (a control's context menu,
/// TControl::PopupMenu). Main thread only.
class TPopupMenu : public TComponent {
    Q_OBJECT
public:
    /// A menu owned by owner, with an empty root entry.
    explicit TPopupMenu(TComponent* owner);
    /// Closes the menu if it is open, and frees the root entry (not the
    /// entries added to it, which their owners free).
    ~TPopupMenu() override;

    /// The root entry; the top-level entries are its sub-entries. Owned by the
    /// menu; never nullptr.
    TMenuItem* Items() const { return FItems.get(); }

    /// Runs OnPopup, then shows the menu at the screen position (x, y) and
    /// returns once it is closed (after the chosen entry's OnClick has run).
    /// The window the menu was opened from stays active. Freeing the menu
    /// while it is open (or in OnPopup) closes it, and Popup returns without
    /// touching it or running an entry; an entry freed while the menu is
    /// open is not run.
    virtual void Popup(Integer x, Integer y);
    /// The Qt menu while one is open, for tests that drive it; else nullptr.
    QMenu* ActiveMenu() const { return FActiveMenu; }

    /// Runs with the menu as the sender before it opens, the moment to set
    /// its entries for where it opens.
    TNotifyEvent OnPopup;

private:
    std::unique_ptr<TMenuItem> FItems;
    QMenu* FActiveMenu = nullptr;
};

/// Opens a pop-up menu at a screen position (TPopupMenu::Popup); nothing for
/// nullptr.
void PopupMenuAt(TPopupMenu* menu, TPoint screen);

}  // namespace vcl
