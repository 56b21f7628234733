// The standard controls' unit: each class has its source in stdctrls/.
#include "vcl/controls/StdCtrls.h"

namespace vcl {

namespace {

void RegisterStdCtrls() {
    RegisterClass(ClassOf<TButton>());
    RegisterClass(ClassOf<TCheckBox>());
    RegisterClass(ClassOf<TEdit>());
    RegisterClass(ClassOf<TLabel>());
    RegisterClass(ClassOf<TGroupBox>());
    RegisterClass(ClassOf<TScrollBar>());
}

// The form reader creates these by name; the library registers them as it
// loads.
const bool stdCtrlsRegistered = (RegisterStdCtrls(), true);

}  // namespace

}  // namespace vcl
