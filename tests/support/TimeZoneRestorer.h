/*
 * Sets TZ for one test and calls tzset so the C time functions use it at once, then puts back the
 * earlier TZ on destruction, or unsets it when there was none.
 */
#pragma once
// The time zone of one test, the process's own put back afterwards.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace kartotex::test {

class TimeZoneRestorer final {
  public:
    explicit TimeZoneRestorer(const char* zone) {
        if (const char* saved = std::getenv("TZ")) {
            saved_ = saved;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZoneRestorer() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    TimeZoneRestorer(const TimeZoneRestorer&) = delete;
    TimeZoneRestorer& operator=(const TimeZoneRestorer&) = delete;

  private:
    // Empty when TZ was unset, so the destructor unsets it instead of setting an empty zone.
    std::optional<std::string> saved_;
};

} // namespace kartotex::test
