// MainThread: which thread is the GUI thread, a check that an operation runs
// on it, and work queued to it from other threads (the VCL's TThread::Queue).
#pragma once

#include <functional>

namespace vcl {

/// True when called on the GUI thread. Callable from any thread.
///
/// The GUI thread is the thread that loaded this library: the program's main
/// thread, on which the platform's application object is made and its message
/// loop runs.
bool IsMainThread() noexcept;

/// Prints `"<operation> may only be called from the GUI thread"` to
/// standard error and aborts the program. CheckMainThread calls it; it never
/// returns.
[[noreturn]] void MainThreadViolation(const char* operation) noexcept;
/// Stops the program with a message naming the operation when it is called
/// from another thread than the GUI thread. Only debug builds check (the
/// call costs a comparison of thread identities); in a release build
/// (NDEBUG) it does nothing.
inline void CheckMainThread(const char* operation) noexcept {
#ifndef NDEBUG
    if (!IsMainThread()) MainThreadViolation(operation);
#else
    (void)operation;
#endif
}

/// Work queued to the GUI thread from any thread; only the static members
/// of the VCL's TThread are here.
///
/// Queued work runs on the GUI thread, from its message loop, in the order it
/// was queued, one call after the other. Each piece of work belongs to an
/// owner; RemoveQueuedEvents(owner) drops whatever of it has not run yet, so
/// an object that queues work for itself calls it in its destructor and no
/// work ever runs for a freed object. Queueing never blocks on the GUI
/// thread: it takes a short lock and posts one wake-up to the message loop
/// when there was none pending.
class TThread {
public:
    /// Runs work on the GUI thread later, after what was queued before it.
    /// Callable from any thread, the GUI thread included (the work then runs
    /// from the message loop, never inside this call). An exception that
    /// escapes the work goes to the application's exception handler.
    ///
    /// Work queued before the application object exists waits and runs once
    /// its message loop turns.
    ///
    /// @param owner the object the work belongs to, for RemoveQueuedEvents;
    ///   never dereferenced.
    /// @param work the call to make; it is moved into the queue and destroyed
    ///   after it has run or been dropped.
    static void Queue(const void* owner, std::function<void()> work);
    /// Drops the work of owner that has not started yet; work of other
    /// owners keeps its place. Meant for the GUI thread (typically in the
    /// owner's destructor), which alone can be sure no work of owner is
    /// running; it takes the queue's lock and is not checked.
    static void RemoveQueuedEvents(const void* owner);
};

/// Runs the work queued so far, on the GUI thread (the message loop calls it
/// when work arrives); what that work queues meanwhile waits for the next
/// turn. Work removed by work that runs before it does not run. Returns the
/// number of pieces of work run. GUI thread only.
int CheckSynchronize();

}  // namespace vcl
