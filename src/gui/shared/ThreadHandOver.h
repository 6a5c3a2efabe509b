#pragma once
// What a worker hands the interface thread through Qt's event queue (and back) is ordered by Qt's
// own locks. ThreadSanitizer cannot see a lock inside Qt's libraries, which it did not build, so
// in its build (the tests of work on threads) these calls state the order Qt's queue keeps; in
// every other build they do nothing.

namespace kartotex {

// What this thread did so far comes before what a thread does after its next TakeHandedOver.
void MarkHandedOver();
// What any thread did before its last MarkHandedOver comes before what this thread does next.
void TakeHandedOver();

// While it lives, ThreadSanitizer leaves this thread's reads and writes unchecked: Qt builds the
// queued call in them, and its queue orders them.
class QueueingInQt final {
  public:
    QueueingInQt();
    ~QueueingInQt();
    QueueingInQt(const QueueingInQt&) = delete;
    QueueingInQt& operator=(const QueueingInQt&) = delete;
};

} // namespace kartotex
