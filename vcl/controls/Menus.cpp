#include "vcl/controls/Menus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace vcl {

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
    Destroying();
    for (TMenuItem* item : FItems) item->FParent = nullptr;
    if (FParent) FParent->Remove(this);
}

TMenuItem* TMenuItem::Items(Integer index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return FItems[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) {
    if (!item || item == this || item->FParent == this) return;
    // An entry that holds this one would make the menu hold itself, and
    // building it would never end.
    for (const TMenuItem* above = FParent; above; above = above->FParent)
        if (above == item) return;
    if (item->FParent) item->FParent->Remove(item);
    FItems.push_back(item);
    item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    item->FParent = nullptr;
}

void TMenuItem::Click() {
    if (FEnabled) OnClick(this);
}

namespace {

// Builds the Qt menu for the sub-entries of `parent`. Choosing an entry
// remembers it; its OnClick runs after the menu has closed, as the VCL runs
// it after the menu loop, so a handler may free anything, the menu included.
void Fill(QMenu* menu, TMenuItem* parent, QPointer<TMenuItem>* chosen) {
    for (Integer i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (item->IsLine()) {
            menu->addSeparator();
            continue;
        }
        const QString caption = QString::fromStdString(item->Caption());
        if (item->Count() > 0) {
            QMenu* sub = menu->addMenu(caption);
            sub->setEnabled(item->Enabled());
            sub->setToolTipsVisible(true);
            sub->menuAction()->setToolTip(QString::fromStdString(item->Hint()));
            Fill(sub, item, chosen);
            continue;
        }
        QAction* action = menu->addAction(caption);
        action->setEnabled(item->Enabled());
        action->setCheckable(item->Checked());
        action->setChecked(item->Checked());
        action->setToolTip(QString::fromStdString(item->Hint()));
        action->setStatusTip(QString::fromStdString(item->Hint()));
        QObject::connect(action, &QAction::triggered, menu, [item, chosen] { *chosen = item; });
    }
}

}  // namespace

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), FItems(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() {
    Destroying();
    // A menu freed while it is open (its control went, from a timer or a
    // handler of another window) closes; Popup then touches nothing of it.
    if (FActiveMenu) FActiveMenu->close();
}

void TPopupMenu::Popup(Integer x, Integer y) {
    const TComponentRef<TPopupMenu> self(this);
    OnPopup(this);
    if (!self) return;
    QMenu menu;
    menu.setToolTipsVisible(true);
    // A guarded pointer: an entry freed while the menu is open (a timer may
    // run meanwhile) is not clicked afterwards.
    QPointer<TMenuItem> chosen;
    Fill(&menu, FItems.get(), &chosen);
    // A pop-up menu leaves the window it was opened from active, as the
    // VCL's does, whatever the platform made of the menu's own window; the
    // control with the focus keeps it.
    QPointer<QWidget> active = QApplication::activeWindow();
    FActiveMenu = &menu;
    menu.exec(QPoint(x, y));
    if (!self) return;
    FActiveMenu = nullptr;
    if (active && active->isVisible() && QApplication::activeWindow() != active) active->activateWindow();
    if (chosen) chosen->Click();
}

void PopupMenuAt(TPopupMenu* menu, TPoint screen) {
    if (menu) menu->Popup(screen.X, screen.Y);
}

}  // namespace vcl
