// FormWriter: writes a component tree as a form description in the Delphi
// text form format, the format FormReader reads.
//
// A component writes its published properties (vcl/streaming/TypInfo.h) in the order
// they are declared, base classes first, except
//   - a property whose value, as written, is its declared default;
//   - a property whose stored rule says no (Qt's STORED false included);
//   - with no declared default: an empty string, a nil reference, an event
//     that is unbound or bound in code rather than by name, empty binary data;
//   - a reference to a component the writer owns and that carries the
//     property's name: that is a published field of a form (btnOk = btnOk).
// Nested objects write their own properties under the path ("Font.Name").
// Events are written as the names of the methods they are bound to.
//
// The children of a component follow its properties, two spaces deeper:
// the controls of a windowed control, and the entries of a menu, in their
// order, then, under the root, the root's other (non-visual) components.
// Only components that the root owns are written: what a component creates
// for itself at run time (the rows and cells of an area) it owns itself, so
// it is never stored with a form. A class with the class info
// Q_CLASSINFO("transient", "true") is never written either.
#pragma once

#include "vcl/streaming/FormReader.h"

namespace vcl {

class EWriteError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

// The description of root and everything stored with it, ending in a line
// break.
String WriteComponentText(TComponent* root);

}  // namespace vcl
