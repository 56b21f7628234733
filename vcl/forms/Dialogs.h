// Dialogs: the colour dialog, on the platform's colour chooser.
#pragma once

#include <vector>

#include "vcl/core/Classes.h"
#include "vcl/graphics/Graphics.h"

namespace vcl {

class EStringListError : public Exception {
public:
    using Exception::Exception;
};

// A list of strings, with the "Name=Value" access of the VCL's TStrings
// (names compare without regard to letter case). The colour dialog's custom
// colours are its only use so far; it belongs in Classes once another unit
// needs one.
class TStrings {
public:
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    // An index outside the list raises EStringListError.
    const String& Strings(Integer index) const;
    void SetStrings(Integer index, const String& value);
    Integer Add(const String& value);
    void Delete(Integer index);
    void Clear() { FItems.clear(); }
    Integer IndexOf(const String& value) const;

    // The part before the first "=" of entry index.
    String Names(Integer index) const;
    Integer IndexOfName(const String& name) const;
    // The part after "=" of the entry named name; empty when there is none.
    String Values(const String& name) const;
    // Replaces the entry named name, or adds one; an empty value deletes it.
    void SetValues(const String& name, const String& value);

private:
    void CheckIndex(Integer index) const;
    std::vector<String> FItems;
};

namespace DialogsTypes {
Q_NAMESPACE
enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
Q_ENUM_NS(TColorDialogOption)
}  // namespace DialogsTypes
using namespace DialogsTypes;
using TColorDialogOptions = Set<TColorDialogOption, 5>;

class TCommonDialog : public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)
    Q_PROPERTY(vcl::TNotifyEvent OnClose MEMBER OnClose)
    Q_PROPERTY(vcl::TNotifyEvent OnShow MEMBER OnShow)
    Q_CLASSINFO("default:Ctl3D", "True")
    Q_CLASSINFO("default:HelpContext", "0")

public:
    explicit TCommonDialog(TComponent* owner);

    // Shows the dialog modally; true when the user confirmed it. The dialog
    // belongs to the window ModalParentWindow(Owner()) gives (vcl/forms/Forms.h),
    // and the desktop keeps it above that window.
    virtual bool Execute() = 0;

    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool value) { FCtl3D = value; }
    Integer HelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer value) { FHelpContext = value; }

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

private:
    bool FCtl3D = true;
    Integer FHelpContext = 0;
};

// The colour dialog. While it is open the program's other messages (timer
// ticks among them) keep being dispatched.
class TColorDialog : public TCommonDialog {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(vcl::TColorDialogOptions Options READ Options WRITE SetOptions)
    Q_CLASSINFO("default:Color", "clBlack")
    Q_CLASSINFO("default:Options", "[]")

public:
    explicit TColorDialog(TComponent* owner);
    ~TColorDialog() override;

    // Opens on Color; on OK Color is the chosen colour ($00BBGGRR) and
    // CustomColors holds all sixteen custom colours. On Cancel both stay.
    // Freed while it is open (with its owner), it closes and returns false
    // without touching itself.
    bool Execute() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }
    // Qt's chooser is always fully open and solid, so the options change
    // nothing in it; they are kept as the form gives them.
    TColorDialogOptions Options() const { return FOptions; }
    void SetOptions(TColorDialogOptions options) { FOptions = options; }
    // Entries "ColorA=BBGGRR" to "ColorP=BBGGRR" (hexadecimal, no "$") fill
    // the dialog's sixteen custom colour slots; a slot without a valid
    // entry is white.
    TStrings& CustomColors() { return FCustomColors; }
    const TStrings& CustomColors() const { return FCustomColors; }

private:
    TColor FColor = clBlack;
    TColorDialogOptions FOptions;
    TStrings FCustomColors;
};

}  // namespace vcl

Q_DECLARE_METATYPE(vcl::TColorDialogOptions)
