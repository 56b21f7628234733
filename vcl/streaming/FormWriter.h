// FormWriter: writes a component tree as a form description in the Delphi
// text form format, the format FormReader reads.
#pragma once

#include "vcl/streaming/FormReader.h"

namespace vcl {

/// A component tree that cannot be stored: nested more than 128 levels
/// deep ("Form nested too deeply to be stored").
class EWriteError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

/// The description of root and everything stored with it, ending in a line
/// break.
///
/// A component writes its published properties (vcl/streaming/TypInfo.h) in the order
/// they are declared, base classes first, except
///   - a property whose value, as written, is its declared default;
///   - a property whose stored rule says no (Qt's STORED false included);
///   - with no declared default: an empty string, a nil reference, an event
///     that is unbound or bound in code rather than by name, empty binary data;
///   - a reference to a component that the component being written owns and
///     that carries the property's name: that is a published field of a form (btnOk = btnOk).
/// Nested objects write their own properties under the path ("Font.Name").
/// Events are written as the names of the methods they are bound to.
///
/// The children of a component follow its properties, two spaces deeper:
/// the controls of a windowed control, and the entries of a menu, in their
/// order, then, under the root, the root's other (non-visual) components.
/// Only components that the root owns are written: what a component creates
/// for itself at run time (the rows and cells of an area) it owns itself, so
/// it is never stored with a form. A class with the class info
/// Q_CLASSINFO("transient", "true") is never written either.
///
/// The finer points:
/// - Each object's header is "object Name: TClass" (or "object TClass" for
///   a component without a name); its Name is not written as a property.
///   Lines are indented two spaces a level and end in LF.
/// - A property a class declares again is written once, where it is
///   declared last.
/// - A string is written with printable ASCII quoted, control characters
///   as `#n` codes and UTF-8 sequences as they are; a float as the shortest
///   text that reads back as the same double, with '.' whatever the locale.
/// - What could not be read back is left out without a word: a float that
///   is infinite or not a number, an enumeration value that has no key, a
///   reference to a component without a name or whose owner has none, and
///   nested objects more than 8 levels inside each other.
/// - A reference to root or to a component root owns is written as its
///   name; one to a component of another owner as "Owner.Name".
/// - A declared default is compared with the text as written, so a string
///   default carries its quotes (Q_CLASSINFO("default:Caption", "'OK'")); other
///   kinds compare without regard to ASCII case.
///
/// An empty string for a null root. GUI thread only.
/// @throws EWriteError when the tree is nested more than 128 levels deep.
String WriteComponentText(TComponent* root);

}  // namespace vcl
