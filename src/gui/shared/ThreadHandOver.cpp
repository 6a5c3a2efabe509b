#include "gui/shared/ThreadHandOver.h"

#if defined(KARTOTEX_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>

extern "C" {
void __tsan_ignore_thread_begin();
void __tsan_ignore_thread_end();
}
#endif

namespace kartotex {

#if defined(KARTOTEX_THREAD_SANITIZER)

namespace {

// Every call goes to the interface thread through one queue, so one point of order stands for it.
char queueOrder;

} // namespace

void MarkHandedOver() {
    __tsan_release(&queueOrder);
}

void TakeHandedOver() {
    __tsan_acquire(&queueOrder);
}

QueueingInQt::QueueingInQt() {
    __tsan_ignore_thread_begin();
}

QueueingInQt::~QueueingInQt() {
    __tsan_ignore_thread_end();
}

#else

void MarkHandedOver() {}

void TakeHandedOver() {}

QueueingInQt::QueueingInQt() = default;

QueueingInQt::~QueueingInQt() = default;

#endif

} // namespace kartotex
