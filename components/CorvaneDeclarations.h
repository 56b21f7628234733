// What the unit's headers stand on: the vcl units, and the unit's classes named
// ahead for the headers that point at one another's.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "vcl/controls/Accessibility.h"
#include "vcl/controls/Buttons.h"
#include "vcl/controls/Controls.h"
#include "vcl/controls/ExtCtrls.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/core/Classes.h"
#include "vcl/core/System.h"
#include "vcl/forms/Dialogs.h"
#include "vcl/forms/Forms.h"
#include "vcl/graphics/Graphics.h"

namespace untCorvane {

// The unit is written against the vcl units as a VCL unit is against the
// VCL: their names are the unit's own.
using namespace vcl;

class TCorvane;
class TValueRow;
class TValueCell;
class TfrmValueOptions;
struct TCellPaintRecord;

}  // namespace untCorvane
