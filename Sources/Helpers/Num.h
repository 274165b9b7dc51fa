#pragma once
// Numbers from outside (show files, settings, remotes, pages, the command line) pass through
// here before they become an integer, a size or a time: not finite or out of range means
// "not given". Converting NaN or an out-of-range double to an integer is undefined behaviour.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Num {
// Text that is entirely one number: optional sign, decimal digits with optional fraction and
// exponent, the hexadecimal floating form, or inf/infinity/nan in any case. Spaces, other
// characters, empty text and overflow or underflow give nothing.
std::optional<double> parse(std::string_view text);
// The value when it is finite and inside [lo, hi].
std::optional<double> within(double v, double lo, double hi);
// A finite text number inside [lo, hi].
std::optional<double> parseWithin(std::string_view text, double lo, double hi);
// A whole count inside [lo, hi] from text ("12", "12.0"); fractions are refused.
std::optional<int64_t> parseCount(std::string_view text, int64_t lo, int64_t hi);
// Clamps to [lo, hi]; a non-finite value gives `fallback`.
double clamp(double v, double lo, double hi, double fallback);
// A safe integer conversion: nothing when not finite or outside the int64 range.
std::optional<int64_t> toInt(double v);
}  // namespace Num
