#include "vcl/forms/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QPointer>

#include <cctype>

#include "vcl/core/SysUtils.h"
#include "vcl/forms/Forms.h"
#include "vcl/streaming/TypInfo.h"

namespace vcl {

// ---------------------------------------------------------------------------
// TStrings

void TStrings::CheckIndex(Integer index) const {
    if (index < 0 || index >= Count()) throw EStringListError(Format("List index out of bounds (%d)", {index}));
}

const String& TStrings::Strings(Integer index) const {
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)];
}

void TStrings::SetStrings(Integer index, const String& value) {
    CheckIndex(index);
    FItems[static_cast<size_t>(index)] = value;
}

Integer TStrings::Add(const String& value) {
    FItems.push_back(value);
    return Count() - 1;
}

void TStrings::Delete(Integer index) {
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
}

Integer TStrings::IndexOf(const String& value) const {
    for (Integer i = 0; i < Count(); ++i)
        if (SameText(FItems[static_cast<size_t>(i)], value)) return i;
    return -1;
}

String TStrings::Names(Integer index) const {
    const String& entry = Strings(index);
    const auto eq = entry.find('=');
    return eq == String::npos ? String() : entry.substr(0, eq);
}

Integer TStrings::IndexOfName(const String& name) const {
    for (Integer i = 0; i < Count(); ++i) {
        const String& entry = FItems[static_cast<size_t>(i)];
        const auto eq = entry.find('=');
        if (eq != String::npos && SameText(entry.substr(0, eq), name)) return i;
    }
    return -1;
}

String TStrings::Values(const String& name) const {
    const Integer i = IndexOfName(name);
    if (i < 0) return String();
    const String& entry = FItems[static_cast<size_t>(i)];
    return entry.substr(entry.find('=') + 1);
}

void TStrings::SetValues(const String& name, const String& value) {
    const Integer i = IndexOfName(name);
    if (value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    if (i >= 0)
        FItems[static_cast<size_t>(i)] = name + "=" + value;
    else
        Add(name + "=" + value);
}

// ---------------------------------------------------------------------------
// TCommonDialog, TColorDialog

TCommonDialog::TCommonDialog(TComponent* owner) : TComponent(owner) {}

TColorDialog::TColorDialog(TComponent* owner) : TCommonDialog(owner) {}

TColorDialog::~TColorDialog() { Destroying(); }

namespace {

constexpr int kCustomColorCount = 16;

String SlotName(int slot) { return String("Color") + static_cast<char>('A' + slot); }

QColor ToQColor(TColor color) { return QColor::fromRgb(ColorToPixel(color)); }

TColor FromQColor(const QColor& c) { return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16)); }

// "808080" as $808080; false for anything that is not one to eight hex
// digits.
bool ParseHexColor(const String& text, TColor& color) {
    const String s = Trim(text);
    if (s.empty() || s.size() > 8) return false;
    std::uint32_t value = 0;
    for (char ch : s) {
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        const int digit = std::isdigit(static_cast<unsigned char>(ch))
                              ? ch - '0'
                              : std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    color = static_cast<TColor>(value & 0xFFFFFFu);
    return true;
}

}  // namespace

bool TColorDialog::Execute() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    for (int slot = 0; slot < kCustomColorCount; ++slot) {
        TColor color = clWhite;
        if (!ParseHexColor(FCustomColors.Values(SlotName(slot)), color)) color = clWhite;
        QColorDialog::setCustomColor(slot, ToQColor(color));
    }
    // The dialog belongs to the window of the form that owns it (or the one
    // the user works in), so the desktop keeps it above that window.
    QWidget* parent = ModalParentWindow(Owner());
    // Whatever runs while the dialog is open may free its parent window,
    // and the dialog with it.
    QPointer<QColorDialog> dialog = new QColorDialog(parent);
    // ...and this component with its owner.
    const TComponentRef<TColorDialog> self(this);
    // Qt's own chooser everywhere: it has the sixteen custom slots the
    // custom colours go to, which platform choosers may lack.
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setCurrentColor(ToQColor(FColor));
    OnShow(this);
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog && self;
    if (!self) {
        delete dialog.data();
        return false;
    }
    if (accepted) {
        FColor = FromQColor(dialog->selectedColor());
        for (int slot = 0; slot < kCustomColorCount; ++slot)
            FCustomColors.SetValues(SlotName(slot), IntToHex(FromQColor(QColorDialog::customColor(slot)), 6));
    }
    delete dialog.data();
    OnClose(this);
    return accepted;
}

namespace {

void RegisterDialogs() {
    RegisterClass(ClassOf<TColorDialog>());
    RegisterSetType<TColorDialogOptions, TColorDialogOption>();
}

// The form reader creates colour dialogs by name and reads their options as
// a set of the option names.
const bool dialogsRegistered = (RegisterDialogs(), true);

}  // namespace

}  // namespace vcl
