#pragma once
// One writer at a time: every operation that changes the catalogue files, and the start-up
// recovery, holds the catalogue's lock file exclusively from before it reads the files until it
// has written them. The lock is an flock, which ends with the process that holds it, so a
// writer that crashed never leaves it behind. The lock file is created when missing and never
// removed.

#include "core/base/FileBytes.h"
#include "core/store/Catalogue.h"

namespace kartotex {

class CatalogueLock final {
  public:
    enum class State {
        Held,
        Busy,        // another writer held it for all of `lockWait`
        Unavailable, // the lock file cannot be opened (no folder "data", a read-only folder)
    };

    // Takes the lock, waiting up to the paths' `lockWait` for another writer to finish.
    explicit CatalogueLock(const CataloguePaths& paths);

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }

  private:
    FileDescriptor file_;
    State state_ = State::Unavailable;
};

} // namespace kartotex
