// The order the Tab key walks the windowed controls of a form in.
#include "vcl/controls/StdCtrls.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace vcl {

namespace {

void AddInTabOrder(TWinControl* parent, std::vector<TWinControl*>& list) {
    std::vector<TWinControl*> children;
    for (Integer i = 0; i < parent->ControlCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(parent->Controls(i))) children.push_back(child);
    // A control whose order was never set goes after those that have one.
    auto key = [](const TWinControl* c) { return c->TabOrder() < 0 ? INT_MAX : c->TabOrder(); };
    std::stable_sort(children.begin(), children.end(),
                     [&](const TWinControl* a, const TWinControl* b) { return key(a) < key(b); });
    for (TWinControl* child : children) {
        list.push_back(child);
        AddInTabOrder(child, list);
    }
}

}  // namespace

std::vector<TWinControl*> TabOrderList(TWinControl* root) {
    std::vector<TWinControl*> list;
    if (root) AddInTabOrder(root, list);
    return list;
}

TWinControl* FindNextControl(TWinControl* root, TWinControl* current, bool goForward, bool checkTabStop) {
    const std::vector<TWinControl*> list = TabOrderList(root);
    const auto n = static_cast<long>(list.size());
    if (n == 0) return nullptr;
    const auto found = std::find(list.begin(), list.end(), current);
    // Without a current control the first candidate is the first (or last)
    // of the list itself.
    const long start = found != list.end() ? static_cast<long>(found - list.begin()) : (goForward ? -1 : n);
    for (long step = 1; step <= n; ++step) {
        const long index = ((start + (goForward ? step : -step)) % n + n) % n;
        TWinControl* candidate = list[static_cast<size_t>(index)];
        if (candidate == current) break;
        if ((!checkTabStop || candidate->TabStop()) && candidate->CanFocus()) return candidate;
    }
    return nullptr;
}

TWinControl* TopLevelParent(TControl* control) {
    if (!control) return nullptr;
    while (control->Parent()) control = control->Parent();
    return dynamic_cast<TWinControl*>(control);
}

}  // namespace vcl
