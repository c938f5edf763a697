#pragma once
// The plain, literal form of the math scripts whose bodies were later rewritten for speed: the tests
// compare the library with these, bit for bit, on many random inputs. Do not optimise them. A script
// that was never rewritten (kaz_dualquat_get_conjugate) has no copy here: its callers use the
// library's own.
#include <kaz/math/real_array.h>

namespace kaz_oracle {

kaz::RealArray quat_multiply(kaz::Reals a, kaz::Reals b);
kaz::RealArray dualquat_multiply(kaz::Reals A, kaz::Reals B);
kaz::RealArray dualquat_normalize(kaz::Reals Q);
double quadratic_bezier(double a, double b, double c, double t);

}  // namespace kaz_oracle
