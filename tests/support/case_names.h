#pragma once
// Names for the cases of parameterised tests, so the test lists (and CTest) say what each case is
// instead of showing a dump of its bytes. Test names may hold only letters, digits and '_'.
#include <string>
#include <string_view>

namespace kaz_test {

// Letters and digits are kept; every run of other characters becomes one '_' ("ql 0.3" -> "ql_0_3").
std::string case_name(std::string_view text);
// A number in its shortest exact decimal form, signs spelled out: -0.25 -> "minus0_25",
// 1e-11 -> "1eminus11", NaN -> "nan".
std::string case_name(double value);

}  // namespace kaz_test
