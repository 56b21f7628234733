// FormReader: reads a form description in the Delphi text form format into
// a component tree.
#pragma once

#include "vcl/core/Classes.h"
#include "vcl/streaming/FormParser.h"

namespace vcl {

/// The base of the errors of reading and writing form descriptions.
class EFilerError : public Exception {
public:
    using Exception::Exception;
};

/// A property that does not exist or a value it cannot take, a component
/// reference that names no component, a name already taken; the message
/// names the component, the property and the line ("Error reading
/// Form1.Foo: Property Foo does not exist on line 7").
class EReadError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

/// A description names a class that is not registered (RegisterClass):
/// "Class TFoo not found on line 3".
class EClassNotFound : public EFilerError {
public:
    using EFilerError::EFilerError;
};

/// Reads the description `text` into root. Components it names are created
/// owned by root (or found there, for "inherited" ones); root takes the
/// description's name when it has none yet.
///
/// The format, through the meta-object system (vcl/streaming/TypInfo.h says
/// what a published property is):
/// @code{.unparsed}
///   object Form1: TForm1              the root; "inherited" and "inline" are
///     Caption = 'Demo'                 read like "object"
///     Font.Name = 'Arial'              nested objects by path
///     Constraints.MinWidth = 350
///     OnCreate = FormCreate            a published method of the root
///     object Panel1: TPanel            a child: created by class name, owned
///       Align = alClient                by the root, parented to the control
///       PopupMenu = PopupMenu1          it is nested in; references are fixed
///     end                               up once the whole tree is read
///   end
/// @endcode
///
/// Values: integers (-11, $00FFFF), floats (1.5, 2E3), strings ('it''s',
/// 'a'`#13#10`'b', and 'a' + 'b' across lines; `#n` is a character code, written
/// as UTF-8), identifiers (True, alClient, clBtnFace, component and method
/// names, nil), sets [fsBold, fsItalic], and binary data { 0A1B } (for a
/// QByteArray property; left out where there is none). Lists ( ... ) and item
/// collections \< item ... end \> are read and left out.
///
/// A byte order mark before the text is skipped. The Left and Top that
/// designers store for non-visual components are accepted and left out.
///
/// Reading runs with csLoading set on every component it touches; Loaded runs
/// on all of them at the end, also when reading fails (the component being
/// read when it failed is freed; those read before it stay). Each child is stored
/// in the root's published field of the same name, if it has one: a
/// Q_PROPERTY of pointer type, e.g. Q_PROPERTY(vcl::TButton* btnOk MEMBER btnOk).
///
/// A description that does not hold raises, naming the line: EParserError
/// for text that is not a form description (nesting deeper than 128 levels
/// included), EClassNotFound for a class that is not registered, EReadError
/// for a property that does not exist or a value it cannot take ("Error
/// reading Form1.Foo: Property Foo does not exist on line 7"). Any text may
/// be given; none makes the reader crash or allocate beyond a small multiple
/// of the text's size.
///
/// The finer points:
/// - A control's parent is the windowed control it is nested in; a menu
///   entry joins the menu or entry it is nested in.
/// - An "inherited" block names a component root owns directly; when there
///   is none by that name, one is created as for "object".
/// - When root's owner has a component of the description's name already,
///   root is named with a suffix, as the VCL does (Form1_1).
/// - A reference is a name root owns, root's own name, or "Form2.Button1"
///   for a component of another form of root's owner; nil clears it.
/// - True and False, enumeration keys, colour identifiers and set members
///   compare without regard to ASCII case, as do property names.
/// - A hexadecimal integer up to $FFFFFFFF fills the 32 bits of an Integer
///   property; a decimal one must fit its range.
/// - A float's decimal point is a point, whatever the process's locale.
///
/// Nothing for a null root. GUI thread only.
void ReadComponentText(TComponent* root, const String& text);

}  // namespace vcl
