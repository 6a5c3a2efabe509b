/*
 * Rethrows the caught exception to sort it by type: std::bad_alloc becomes the out-of-memory
 * failure, anything else the generic one.
 */
#include "core/app/WorkFailure.h"

#include "core/app/Messages.h"

#include <new>

namespace kartotex {

Outcome FailureOf(const std::exception_ptr& caught) {
    try {
        std::rethrow_exception(caught);
    } catch (const std::bad_alloc&) {
        return Outcome::Failure(messages::kOutOfMemory);
    } catch (...) {
        return Outcome::Failure(messages::kWorkFailed);
    }
}

} // namespace kartotex
