// Menus: pop-up menus and their entries.
#pragma once

#include <memory>
#include <vector>

#include "vcl/core/Classes.h"
#include "vcl/core/Types.h"

class QMenu;

namespace vcl {

class TMenuItem : public TComponent {
    Q_OBJECT
    Q_PROPERTY(vcl::String Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(vcl::String Hint READ Hint WRITE SetHint)

public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    // "&" marks the access key; "-" makes the entry a separator line.
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& caption) { FCaption = caption; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked) { FChecked = checked; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    const String& Hint() const { return FHint; }
    void SetHint(const String& hint) { FHint = hint; }
    bool IsLine() const { return FCaption == "-"; }

    // Sub-entries, in the order added. An entry is in at most one parent.
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    TMenuItem* Items(Integer index) const;
    TMenuItem* Parent() const { return FParent; }
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);

    // Runs OnClick with this entry as the sender, as choosing it does.
    virtual void Click();

    TNotifyEvent OnClick;

private:
    String FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    String FHint;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
};

class TPopupMenu : public TComponent {
    Q_OBJECT
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    // The root entry; the top-level entries are its sub-entries.
    TMenuItem* Items() const { return FItems.get(); }

    // Runs OnPopup, then shows the menu at the screen position and returns
    // once it is closed (after the chosen entry's OnClick has run). Freeing
    // the menu while it is open closes it, and Popup returns without
    // touching it or running an entry.
    virtual void Popup(Integer x, Integer y);
    // The Qt menu while one is open, for tests that drive it; else nullptr.
    QMenu* ActiveMenu() const { return FActiveMenu; }

    TNotifyEvent OnPopup;

private:
    std::unique_ptr<TMenuItem> FItems;
    QMenu* FActiveMenu = nullptr;
};

// Opens a pop-up menu at a screen position.
void PopupMenuAt(TPopupMenu* menu, TPoint screen);

}  // namespace vcl
