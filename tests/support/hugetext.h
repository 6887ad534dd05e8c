#pragma once

#include <QString>

namespace kelvo::test {

// The length of the longest text the window tests paste: a mebibyte, far past any field's number.
inline constexpr int kHugeTextLength = 1 << 20;

// A mebibyte of digits that starts with 9, or of letters, Cyrillic, signs, blanks and digits in
// no order that spells a number, starting with a Cyrillic letter.
template <class Rng>
QString hugeText(Rng& rng, bool digits) {
    const QString alphabet =
        digits ? QStringLiteral("0123456789") : QStringLiteral("0123456789+-$x ,.abcXYZжЖюЮ\t");
    QString s(kHugeTextLength, u'0');
    for (QChar& c : s) {
        c = alphabet[static_cast<int>(rng() % alphabet.size())];
    }
    s[0] = digits ? u'9' : u'ж';
    return s;
}

}  // namespace kelvo::test
