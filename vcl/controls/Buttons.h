// Buttons: the bitmap button, a button with a glyph and a kind that gives
// it the caption, glyph and modal result of a standard dialog button.
#pragma once

#include "vcl/controls/StdCtrls.h"

namespace vcl {

namespace ButtonsTypes {
Q_NAMESPACE
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
Q_ENUM_NS(TBitBtnKind)
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
Q_ENUM_NS(TButtonLayout)
}  // namespace ButtonsTypes
using namespace ButtonsTypes;

class TBitBtn : public TButton {
    Q_OBJECT
    Q_PROPERTY(vcl::ButtonsTypes::TBitBtnKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(vcl::ButtonsTypes::TButtonLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
    Q_CLASSINFO("default:Kind", "bkCustom")
    Q_CLASSINFO("default:Layout", "blGlyphLeft")
    Q_CLASSINFO("default:Margin", "-1")
    Q_CLASSINFO("default:NumGlyphs", "1")
    Q_CLASSINFO("default:Spacing", "4")
    // What a kind implies is not stored with the form.
    Q_CLASSINFO("stored:Cancel", "IsCustom")
    Q_CLASSINFO("stored:Default", "IsCustom")
    Q_CLASSINFO("stored:ModalResult", "IsCustom")
    Q_CLASSINFO("stored:Caption", "IsCustomCaption")

public:
    explicit TBitBtn(TComponent* owner);

    // A kind other than bkCustom sets Default (OK, Yes), Cancel (Cancel,
    // No), the modal result and the platform's glyph for that button; it
    // sets the kind's caption too, except while a form is loaded with a
    // caption of its own.
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind kind);
    // The glyph's side of the caption; glyphs above or below are shown on
    // the left.
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout layout);
    // Kept for forms that set them; the platform places the glyph.
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer margin) { FMargin = margin; }
    Integer NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(Integer count) { FNumGlyphs = count < 1 ? 1 : (count > 4 ? 4 : count); }
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer spacing) { FSpacing = spacing; }

    // A close button closes its form instead of firing OnClick.
    void Click() override;

    Q_INVOKABLE bool IsCustom() const { return FKind == bkCustom; }
    Q_INVOKABLE bool IsCustomCaption() const;

    // The caption and modal result a kind gives.
    static String KindCaption(TBitBtnKind kind);
    static TModalResult KindModalResult(TBitBtnKind kind);

private:
    TBitBtnKind FKind = bkCustom;
    TButtonLayout FLayout = blGlyphLeft;
    Integer FMargin = -1;
    Integer FNumGlyphs = 1;
    Integer FSpacing = 4;
};

}  // namespace vcl
