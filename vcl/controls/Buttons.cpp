/*
 * Push buttons that take their caption, modal result, default and cancel roles and icon from a
 * kind. A static table holds one row per kind; SetKind copies a row into the button through the
 * setters, while the caption and modal result lookups read the table directly. A click is passed
 * to TButton, except that a close button closes its top-level window instead.
 */
#include "vcl/controls/Buttons.h"

#include <QIcon>
#include <QPushButton>
#include <QStyle>

namespace vcl {

namespace {

struct KindInfo {
    const char* Caption;
    TModalResult Result;
    QStyle::StandardPixmap Glyph;
    // Styles without the first glyph (Fusion has no abort, retry, ignore or
    // "to all" icons) show this one.
    QStyle::StandardPixmap Fallback;
};

// The kind's number is the row index, so the rows must stay in the order of the enumerators, with
// bkAll last. A number outside the table gets row 0, the custom kind.
const KindInfo& Info(TBitBtnKind kind) {
    static const KindInfo table[] = {
        {"", mrNone, QStyle::SP_CustomBase, QStyle::SP_CustomBase},                         // bkCustom
        {"OK", mrOk, QStyle::SP_DialogOkButton, QStyle::SP_DialogApplyButton},              // bkOK
        {"Cancel", mrCancel, QStyle::SP_DialogCancelButton, QStyle::SP_DialogCloseButton},  // bkCancel
        {"&Help", mrNone, QStyle::SP_DialogHelpButton, QStyle::SP_MessageBoxQuestion},      // bkHelp
        {"&Yes", mrYes, QStyle::SP_DialogYesButton, QStyle::SP_DialogOkButton},             // bkYes
        {"&No", mrNo, QStyle::SP_DialogNoButton, QStyle::SP_DialogCancelButton},            // bkNo
        {"&Close", mrNone, QStyle::SP_DialogCloseButton, QStyle::SP_DialogCancelButton},    // bkClose
        {"Abort", mrAbort, QStyle::SP_DialogAbortButton, QStyle::SP_BrowserStop},           // bkAbort
        {"&Retry", mrRetry, QStyle::SP_DialogRetryButton, QStyle::SP_BrowserReload},        // bkRetry
        {"&Ignore", mrIgnore, QStyle::SP_DialogIgnoreButton, QStyle::SP_MediaSkipForward},  // bkIgnore
        {"&All", mrAll, QStyle::SP_DialogYesToAllButton, QStyle::SP_DialogApplyButton},     // bkAll
    };
    const int index = static_cast<int>(kind);
    return table[index >= 0 && index <= static_cast<int>(bkAll) ? index : 0];
}

}  // namespace

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

String TBitBtn::KindCaption(TBitBtnKind kind) { return Info(kind).Caption; }

TModalResult TBitBtn::KindModalResult(TBitBtnKind kind) { return Info(kind).Result; }

void TBitBtn::SetKind(TBitBtnKind kind) {
    if (kind == FKind) return;
    FKind = kind;
    auto* button = static_cast<QPushButton*>(Widget());
    // Going back to custom removes just the icon: after bkOK the button keeps the caption "OK",
    // mrOk and its default role.
    if (kind == bkCustom) {
        button->setIcon(QIcon());
        return;
    }
    const KindInfo& info = Info(kind);
    // Both roles are set for each standard kind, so a change from bkOK to bkCancel also takes the
    // default role away.
    SetDefault(kind == bkOK || kind == bkYes);
    SetCancel(kind == bkCancel || kind == bkNo);
    // A form stores the caption before the kind; the kind's own caption
    // only fills a caption the form left empty.
    if (!ComponentState().Contains(csLoading) || Caption().empty()) SetCaption(info.Caption);
    SetModalResult(info.Result);
    QStyle* style = button->style();
    QIcon glyph = style->standardIcon(info.Glyph, nullptr, button);
    if (glyph.isNull()) glyph = style->standardIcon(info.Fallback, nullptr, button);
    button->setIcon(glyph);
}

void TBitBtn::SetLayout(TButtonLayout layout) {
    FLayout = layout;
    Widget()->setLayoutDirection(layout == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

// The custom kind's own caption is empty, so there any text counts as custom.
bool TBitBtn::IsCustomCaption() const { return Caption() != KindCaption(FKind); }

void TBitBtn::Click() {
    if (FKind == bkClose) {
        TWinControl* form = TopLevelParent(this);
        // Without a separate top-level parent there is nothing to close, and the click runs as an
        // ordinary one.
        if (form && form != this) {
            form->Widget()->close();
            return;
        }
    }
    TButton::Click();
}

namespace {

void RegisterButtons() { RegisterClass(ClassOf<TBitBtn>()); }

// The form reader creates bit buttons by name.
const bool buttonsRegistered = (RegisterButtons(), true);

}  // namespace

}  // namespace vcl
