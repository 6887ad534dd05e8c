#pragma once

namespace kelvo::test {

// The length of the longest text the window tests paste: a mebibyte, far past any field's number.
inline constexpr int kHugeTextLength = 1 << 20;

}  // namespace kelvo::test
