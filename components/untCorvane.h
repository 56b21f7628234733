// untCorvane: live-value display components; the one header programs include.
#pragma once

#include "components/Corvane.h"
#include "components/Register.h"
#include "components/ValueCell.h"
#include "components/ValueData.h"
#include "components/ValueItem.h"
#include "components/ValueOptionsDialog.h"
#include "components/ValueRow.h"

/// The component unit: live-value display components.
///
/// A host registers items (TValueItem) in a TValueData and feeds it
/// samples; TCorvane areas bound to it show the items in rows (TValueRow)
/// of cells (TValueCell), each cell drawing one item's value, bar, history
/// graph, averages, grids and labels. The user edits an item's scale and
/// options and the palette in the options dialog (TfrmValueOptions). The
/// colours, the items' scales and options and the areas' layouts are kept
/// in the program's settings file when the host saves them. Programs
/// include components/untCorvane.h, which declares the whole unit.
///
/// Threads: the components are objects of the GUI thread. Three operations
/// may be called from any thread: TValueData::SetData, TValueData::Clear and
/// TValueData::UpdateAreas. Called on the GUI thread they work at once and
/// have the changed cells on the screen before they return. Called from
/// another thread they queue their work and return; the GUI thread applies
/// the queued calls from its message loop in the order each thread made
/// them, every sample entering the history as if it had been given on the
/// GUI thread, a slice of at most a few milliseconds per turn so that the
/// window stays responsive, and repaints each bound area at most once per
/// frame of its screen (so repaints coalesce when the feeders are faster
/// than the screen, and no sample is lost). The queue holds at most
/// TValueData::MaxQueuedCalls calls (64 MB): past that, a feeding thread's
/// call waits until the GUI thread has made room, or for
/// TValueData::QueueFullWait at most, should the GUI thread make none (it
/// may be waiting for its feeders to end). Every other operation, of every
/// class here, belongs to the GUI thread; debug builds stop with a message
/// naming the operation when one is called from another thread.
///
/// Freeing a data component: stop (join) the threads that feed it first.
/// Calls that returned before the destructor began are safe: what they
/// queued and the GUI thread has not applied yet is dropped with the
/// component. A call still running in another thread while the component is
/// freed uses a freed object, as any call on a freed object would.
namespace untCorvane {}
