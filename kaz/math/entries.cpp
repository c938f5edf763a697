/*
 * Builds the non-fatal report for a short argument, naming the script, the length given and the
 * length read.
 */
#include <kaz/math/entries.h>

#include <string>

#include <kaz/runtime/report.h>

namespace kaz::detail {

void report_short_argument(const char* script, std::size_t given, std::size_t read) {
    rt::report_error(std::string(script) + ": an array of " + std::to_string(given) + " entries where " +
                     std::to_string(read) + " are read; the missing entries count as 0");
}

}  // namespace kaz::detail
