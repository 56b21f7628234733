// MainThread: which thread is the GUI thread, a check that an operation runs
// on it, and work queued to it from other threads (the VCL's TThread::Queue).
//
// The GUI thread is the thread that loaded this library: the program's main
// thread, on which the platform's application object is made and its message
// loop runs.
//
// Queued work runs on the GUI thread, from its message loop, in the order it
// was queued, one call after the other. Each piece of work belongs to an
// owner; RemoveQueuedEvents(owner) drops whatever of it has not run yet, so
// an object that queues work for itself calls it in its destructor and no
// work ever runs for a freed object. Queueing never blocks on the GUI
// thread: it takes a short lock and posts one wake-up to the message loop
// when there was none pending.
#pragma once

#include <functional>

namespace vcl {

bool IsMainThread() noexcept;

// Stops the program with a message naming the operation when it is called
// from another thread than the GUI thread. Only debug builds check (the
// call costs a comparison of thread identities).
[[noreturn]] void MainThreadViolation(const char* operation) noexcept;
inline void CheckMainThread(const char* operation) noexcept {
#ifndef NDEBUG
    if (!IsMainThread()) MainThreadViolation(operation);
#else
    (void)operation;
#endif
}

class TThread {
public:
    // Runs work on the GUI thread later, after what was queued before it.
    // Callable from any thread, the GUI thread included (the work then runs
    // from the message loop, never inside this call). An exception that
    // escapes the work goes to the application's exception handler.
    static void Queue(const void* owner, std::function<void()> work);
    // Drops the work of owner that has not started yet. GUI thread only.
    static void RemoveQueuedEvents(const void* owner);
};

// Runs the work queued so far, on the GUI thread (the message loop calls it
// when work arrives); what that work queues meanwhile waits for the next
// turn. Returns the number of pieces of work run.
int CheckSynchronize();

}  // namespace vcl
