// Buttons: the bitmap button, a push button with the glyph, caption and
// modal result of a standard dialog button.
#pragma once

#include "vcl/controls/StdCtrls.h"

namespace vcl {

/// The enumerations of the bitmap button, published to Qt's meta-object
/// system so that forms name their values; namespace vcl brings them in.
namespace ButtonsTypes {
Q_NAMESPACE
/// The standard dialog button a TBitBtn is, which gives it its caption,
/// modal result and glyph (TBitBtn::SetKind).
enum TBitBtnKind {
    bkCustom,  ///< None: the caption, result and glyph are the program's.
    bkOK,      ///< `OK`, mrOk; the default button.
    bkCancel,  ///< `Cancel`, mrCancel; the cancel button.
    bkHelp,    ///< `&Help`, mrNone.
    bkYes,     ///< `&Yes`, mrYes; the default button.
    bkNo,      ///< `&No`, mrNo; the cancel button.
    bkClose,   ///< `&Close`, mrNone; a click closes the form.
    bkAbort,   ///< `Abort`, mrAbort.
    bkRetry,   ///< `&Retry`, mrRetry.
    bkIgnore,  ///< `&Ignore`, mrIgnore.
    bkAll      ///< `&All`, mrAll.
};
Q_ENUM_NS(TBitBtnKind)
/// The glyph's place beside a TBitBtn's caption.
enum TButtonLayout {
    blGlyphLeft,   ///< Left of the caption.
    blGlyphRight,  ///< Right of the caption.
    blGlyphTop,    ///< Asked for above the caption; shown left of it.
    blGlyphBottom  ///< Asked for below the caption; shown left of it.
};
Q_ENUM_NS(TButtonLayout)
}  // namespace ButtonsTypes
using namespace ButtonsTypes;

/// A push button with a glyph, which its Kind makes a standard dialog
/// button: the kind gives the caption, the modal result, Default or Cancel,
/// and the style's icon for that button as the glyph (a near one where the
/// style has none).
///
/// What a kind implies is not stored with the form: Cancel, Default and
/// ModalResult are stored only for bkCustom, and the caption only when it
/// is not the kind's.
class TBitBtn : public TButton {
    Q_OBJECT
    /// The standard dialog button the button is (bkCustom unless set).
    Q_PROPERTY(vcl::ButtonsTypes::TBitBtnKind Kind READ Kind WRITE SetKind)
    /// The glyph's side of the caption (blGlyphLeft unless set).
    Q_PROPERTY(vcl::ButtonsTypes::TButtonLayout Layout READ Layout WRITE SetLayout)
    /// The glyph's distance from the edge in pixels (-1 unless set); kept
    /// for forms that set it, while the style places the glyph.
    Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
    /// How many images the glyph holds, 1 to 4 (1 unless set); kept for
    /// forms that set it, while the style draws the glyph's states.
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    /// The room between glyph and caption in pixels (4 unless set); kept
    /// for forms that set it, while the style places the glyph.
    Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
    Q_CLASSINFO("default:Kind", "bkCustom")
    Q_CLASSINFO("default:Layout", "blGlyphLeft")
    Q_CLASSINFO("default:Margin", "-1")
    Q_CLASSINFO("default:NumGlyphs", "1")
    Q_CLASSINFO("default:Spacing", "4")
    Q_CLASSINFO("stored:Cancel", "IsCustom")
    Q_CLASSINFO("stored:Default", "IsCustom")
    Q_CLASSINFO("stored:ModalResult", "IsCustom")
    Q_CLASSINFO("stored:Caption", "IsCustomCaption")

public:
    /// A button of kind bkCustom, as TButton makes it, without a glyph.
    explicit TBitBtn(TComponent* owner);

    /// The standard dialog button the button is (the #Kind property).
    TBitBtnKind Kind() const { return FKind; }
    /// Sets Kind(). A kind other than bkCustom sets Default (for OK and
    /// Yes; cleared for the others), Cancel (for Cancel and No; cleared for
    /// the others), the modal result and the style's glyph for that button;
    /// it sets the kind's caption too, except while a form is loaded with a
    /// caption of its own. bkCustom only takes the glyph away: the caption,
    /// Default, Cancel and the modal result stay as the kind before left
    /// them. Setting the kind the button has changes nothing.
    void SetKind(TBitBtnKind kind);
    /// The glyph's side of the caption (the #Layout property).
    TButtonLayout Layout() const { return FLayout; }
    /// Sets Layout(); glyphs asked for above or below the caption are shown
    /// left of it.
    void SetLayout(TButtonLayout layout);
    /// The glyph's distance from the edge in pixels (the #Margin property).
    /// Kept for forms that set it; the style places the glyph.
    Integer Margin() const { return FMargin; }
    /// Sets Margin(); nothing changes on the screen.
    void SetMargin(Integer margin) { FMargin = margin; }
    /// How many images the glyph holds (the #NumGlyphs property). Kept for
    /// forms that set it; the style draws the glyph's states.
    Integer NumGlyphs() const { return FNumGlyphs; }
    /// Sets NumGlyphs(), kept from 1 to 4; nothing changes on the screen.
    void SetNumGlyphs(Integer count) { FNumGlyphs = count < 1 ? 1 : (count > 4 ? 4 : count); }
    /// The room between glyph and caption in pixels (the #Spacing
    /// property). Kept for forms that set it; the style places the glyph.
    Integer Spacing() const { return FSpacing; }
    /// Sets Spacing(); nothing changes on the screen.
    void SetSpacing(Integer spacing) { FSpacing = spacing; }

    /// A bkClose button closes its form (the top-level control of its
    /// window) instead of firing OnClick; every other click is TButton's.
    void Click() override;

    /// The stored rule of Cancel, Default and ModalResult: only for
    /// bkCustom, as the other kinds imply them.
    Q_INVOKABLE bool IsCustom() const { return FKind == bkCustom; }
    /// The stored rule of Caption: only a caption other than the kind's
    /// (for bkCustom, one that is not empty).
    Q_INVOKABLE bool IsCustomCaption() const;

    /// The caption kind gives (see TBitBtnKind); empty for bkCustom and for
    /// a value outside TBitBtnKind.
    static String KindCaption(TBitBtnKind kind);
    /// The modal result kind gives (see TBitBtnKind); mrNone for bkCustom,
    /// bkHelp, bkClose and a value outside TBitBtnKind.
    static TModalResult KindModalResult(TBitBtnKind kind);

private:
    TBitBtnKind FKind = bkCustom;
    TButtonLayout FLayout = blGlyphLeft;
    Integer FMargin = -1;
    Integer FNumGlyphs = 1;
    Integer FSpacing = 4;
};

}  // namespace vcl
