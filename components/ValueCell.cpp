// The cells of an area: the item each shows and the binding to it.
#include "components/ValueCell.h"
#include "components/Corvane.h"
#include "components/LayoutLimits.h"
#include "vcl/controls/Menus.h"
#include "vcl/core/MainThread.h"
#include "vcl/core/SysUtils.h"
#include "vcl/graphics/Windows.h"

namespace untCorvane {

TValueCell::TValueCell(TComponent* owner) : TCustomControl(owner, dynamic_cast<TWinControl*>(owner)) {
    // Every paint draws the whole cell, so its pixels need not stay beside
    // the window's once shown.
    SetKeepSurface(false);
    SetAlign(alClient);
    SetBorderWidth(4);
    SetParent(dynamic_cast<TWinControl*>(owner));
    SetParentColor(true);
}

void TValueCell::SetID(Integer ID) {
    CheckMainThread("TValueCell::SetID");
    if (ID == FID || !FArea || !FArea->Data()) return;
    BindItem(ID);
}

void TValueCell::BindItem(Integer ID) {
    FID = ID;
    if (FArea && FArea->Data()) SetHint(FArea->Data()->GetItem(ID).Hint);
}

}  // namespace untCorvane
