// Dialogs: the colour dialog, on the platform's colour chooser.
#pragma once

#include <vector>

#include "vcl/core/Classes.h"
#include "vcl/graphics/Graphics.h"

namespace vcl {

/// Raised by TStrings for an index outside the list ("List index out of
/// bounds (N)").
class EStringListError : public Exception {
public:
    using Exception::Exception;
};

/// A list of strings, with the "Name=Value" access of the VCL's TStrings;
/// the colour dialog's custom colours are kept in one.
///
/// Entries are counted from 0. Names and whole entries compare without
/// regard to letter case (SameText). An index outside the list raises
/// EStringListError.
class TStrings {
public:
    /// The number of entries (0 for a new list).
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    /// The entry at `index`.
    /// @throws EStringListError when `index` is outside the list.
    const String& Strings(Integer index) const;
    /// Replaces the entry at `index` with `value`.
    /// @throws EStringListError when `index` is outside the list.
    void SetStrings(Integer index, const String& value);
    /// Appends `value` and returns its index.
    Integer Add(const String& value);
    /// Removes the entry at `index`; the ones after it move up.
    /// @throws EStringListError when `index` is outside the list.
    void Delete(Integer index);
    /// Removes every entry.
    void Clear() { FItems.clear(); }
    /// The index of the first entry equal to `value` without regard to
    /// letter case, or -1.
    Integer IndexOf(const String& value) const;

    /// The part before the first "=" of the entry at `index`; empty for an
    /// entry without "=".
    /// @throws EStringListError when `index` is outside the list.
    String Names(Integer index) const;
    /// The index of the first entry whose name (the part before its first
    /// "=") is `name` without regard to letter case, or -1. An entry
    /// without "=" has no name.
    Integer IndexOfName(const String& name) const;
    /// The part after the first "=" of the entry named `name`; empty when
    /// there is none.
    String Values(const String& name) const;
    /// Replaces the first entry named `name` with "name=value", or appends
    /// one; an empty value deletes the entry instead.
    void SetValues(const String& name, const String& value);

private:
    void CheckIndex(Integer index) const;
    std::vector<String> FItems;
};

/// The dialog enumerations, in a namespace the meta-object system
/// describes so that form descriptions can name their keys.
namespace DialogsTypes {
Q_NAMESPACE
/// An option of the colour dialog, as the VCL names them. Qt's chooser is
/// always fully open and takes any colour, so none of them changes it.
enum TColorDialogOption {
    cdFullOpen,         ///< Asks to open with the custom colours shown.
    cdPreventFullOpen,  ///< Asks to hide the custom colours.
    cdShowHelp,         ///< Asks for a Help button.
    cdSolidColor,       ///< Asks for the nearest solid colour.
    cdAnyColor          ///< Asks to allow dithered colours too.
};
Q_ENUM_NS(TColorDialogOption)
}  // namespace DialogsTypes
using namespace DialogsTypes;
/// A set of colour dialog options.
using TColorDialogOptions = Set<TColorDialogOption, 5>;

/// The base of the modal dialogs a form may hold as components: Execute
/// shows the dialog and says whether the user confirmed it.
class TCommonDialog : public TComponent {
    Q_OBJECT
    /// Kept for form descriptions; it changes nothing in the dialog (true
    /// unless set).
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    /// The help topic of the dialog; kept for form descriptions, as the
    /// dialogs have no help (0 unless set).
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)
    /// Called with the dialog as sender after it has closed.
    Q_PROPERTY(vcl::TNotifyEvent OnClose MEMBER OnClose)
    /// Called with the dialog as sender just before it shows.
    Q_PROPERTY(vcl::TNotifyEvent OnShow MEMBER OnShow)
    Q_CLASSINFO("default:Ctl3D", "True")
    Q_CLASSINFO("default:HelpContext", "0")

public:
    /// A dialog owned by `owner` (which frees it), or by nobody (nullptr).
    explicit TCommonDialog(TComponent* owner);

    /// Shows the dialog modally and returns once it is closed; true when
    /// the user confirmed it. The dialog belongs to the window
    /// ModalParentWindow(Owner()) gives (vcl/forms/Forms.h), and the
    /// desktop keeps it above that window. Call it on the main thread.
    virtual bool Execute() = 0;

    /// Reads the #Ctl3D property.
    bool Ctl3D() const { return FCtl3D; }
    /// Sets the #Ctl3D property.
    void SetCtl3D(bool value) { FCtl3D = value; }
    /// Reads the #HelpContext property.
    Integer HelpContext() const { return FHelpContext; }
    /// Sets the #HelpContext property.
    void SetHelpContext(Integer value) { FHelpContext = value; }

    /// Called with the dialog as sender just before it shows.
    TNotifyEvent OnShow;
    /// Called with the dialog as sender after it has closed, confirmed or
    /// not; not when the dialog was freed while it was open.
    TNotifyEvent OnClose;

private:
    bool FCtl3D = true;
    Integer FHelpContext = 0;
};

/// The colour dialog, on Qt's own colour chooser (never the platform's,
/// which may lack the sixteen custom colour slots). While it is open the
/// program's other messages (timer ticks among them) keep being
/// dispatched. The form reader creates it by its class name.
class TColorDialog : public TCommonDialog {
    Q_OBJECT
    /// The colour the dialog opens on, and after OK the one chosen, a
    /// TColor (clBlack unless set).
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    /// The dialog's options, kept as the form gives them; they change
    /// nothing in Qt's chooser (none unless set).
    Q_PROPERTY(vcl::TColorDialogOptions Options READ Options WRITE SetOptions)
    Q_CLASSINFO("default:Color", "clBlack")
    Q_CLASSINFO("default:Options", "[]")

public:
    /// A colour dialog owned by `owner`, on clBlack, without options or
    /// custom colours.
    explicit TColorDialog(TComponent* owner);
    /// Frees the dialog; if it is open, Execute returns false.
    ~TColorDialog() override;

    /// Opens on Color (a system colour resolved as ColorToRGB does); on OK
    /// Color is the chosen colour ($00BBGGRR) and CustomColors holds all
    /// sixteen custom colours, "ColorA" to "ColorP". On Cancel both stay.
    /// Freed while it is open (with its owner), it closes and returns false
    /// without touching itself. Without a QApplication it shows nothing
    /// and returns false, and OnShow and OnClose are not called.
    bool Execute() override;

    /// Reads the #Color property.
    TColor Color() const { return FColor; }
    /// Sets the #Color property; the dialog opens on it next time.
    void SetColor(TColor color) { FColor = color; }
    /// Reads the #Options property.
    TColorDialogOptions Options() const { return FOptions; }
    /// Sets the #Options property.
    void SetOptions(TColorDialogOptions options) { FOptions = options; }
    /// The custom colours: entries "ColorA=BBGGRR" to "ColorP=BBGGRR"
    /// (hexadecimal, no "$"; up to eight digits, of which the low six
    /// count) fill the dialog's sixteen custom colour slots; a slot without
    /// a valid entry is white. After OK all sixteen are written back, six
    /// digits each. Qt keeps one set of custom colour slots for the whole
    /// program; each Execute fills all sixteen from this list.
    TStrings& CustomColors() { return FCustomColors; }
    /// The custom colours (see the non-const overload).
    const TStrings& CustomColors() const { return FCustomColors; }

private:
    TColor FColor = clBlack;
    TColorDialogOptions FOptions;
    TStrings FCustomColors;
};

}  // namespace vcl

Q_DECLARE_METATYPE(vcl::TColorDialogOptions)
