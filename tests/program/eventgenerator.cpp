#include "tests/program/eventgenerator.h"

#include <QKeySequence>
#include <sstream>

#include "tests/support/hugetext.h"

namespace kelvo::test {

namespace {

using Rng = std::mt19937_64;

int between(Rng& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

bool chance(Rng& rng, double p) {
    return std::bernoulli_distribution(p)(rng);
}

template <typename T>
T oneOf(Rng& rng, std::initializer_list<T> items) {
    return items.begin()[between(rng, 0, static_cast<int>(items.size()) - 1)];
}

Event key(Qt::Key k, const QString& text = {}, Qt::KeyboardModifiers mods = {}) {
    Event e;
    e.key = k;
    e.text = text;
    e.mods = mods;
    return e;
}

Event randomKey(Rng& rng) {
    const int kind = between(rng, 0, 19);
    if (kind < 6) {
        const int d = between(rng, 0, 9);
        return key(Qt::Key(Qt::Key_0 + d), QString::number(d));
    }
    if (kind < 8) {
        return chance(rng, 0.5) ? key(Qt::Key_Plus, "+") : key(Qt::Key_Minus, "-");
    }
    if (kind == 8) {
        const int i = between(rng, 0, 25);
        return key(Qt::Key(Qt::Key_A + i), QString(QChar(u'a' + i)));
    }
    if (kind == 9) {
        const QChar c(char16_t(u'а' + between(rng, 0, 31)));
        return key(Qt::Key(c.toUpper().unicode()), QString(chance(rng, 0.5) ? c : c.toUpper()));
    }
    if (kind == 10) {
        const QChar c = oneOf<QChar>(rng, {u' ', u'.', u',', u'$', u'*', u'='});
        return key(Qt::Key(c.unicode()), QString(c));
    }
    if (kind == 11) {
        return key(oneOf(rng, {Qt::Key_Backspace, Qt::Key_Delete}));
    }
    if (kind < 14) {
        const Qt::KeyboardModifiers shift = chance(rng, 0.4) ? Qt::ShiftModifier : Qt::NoModifier;
        return key(oneOf(rng, {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End}), {}, shift);
    }
    if (kind < 16) {
        return key(oneOf(rng, {Qt::Key_Up, Qt::Key_Down}));
    }
    if (kind == 16) {
        return key(oneOf(rng, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}));
    }
    if (kind < 19) {
        return key(oneOf(rng, {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z}), {},
                   Qt::ControlModifier);
    }
    return chance(rng, 0.5) ? key(Qt::Key_Tab) : key(Qt::Key_Backtab, {}, Qt::ShiftModifier);
}

QString randomChars(Rng& rng, int length) {
    const QString alphabet = QStringLiteral("0123456789+- $xXabcdefABCDEF\t\n.,жЖяЯёЁ٣");
    QString s;
    for (int i = 0; i < length; ++i) {
        s += alphabet[between(rng, 0, static_cast<int>(alphabet.size()) - 1)];
    }
    return s;
}

QString randomDigits(Rng& rng, int length) {
    QString s;
    for (int i = 0; i < length; ++i) {
        s += QChar(u'0' + between(rng, 0, 9));
    }
    return s;
}

// Numbers of every form the reading rule knows, around every limit, and junk.
QString randomPasteText(Rng& rng) {
    const QString blanks(chance(rng, 0.2) ? between(rng, 1, 3) : 0, u' ');
    const QString sign = oneOf<QString>(rng, {"", "", "+", "-"});
    switch (between(rng, 0, 9)) {
        case 0:
        case 1:
            return blanks + sign + QString::number(between(rng, 0, 12000));
        case 2:
            return sign + oneOf<QString>(rng, {"2147483647", "2147483648", "4294967295",
                                               "4294967296", "9223372036854775808", "00000000007"});
        case 3: {
            QString hex =
                QString::number(std::uniform_int_distribution<qint64>(0, 1LL << 33)(rng), 16);
            hex = chance(rng, 0.5) ? hex.toUpper() : hex;
            return blanks + sign + oneOf<QString>(rng, {"$", "0x", "0X"}) + hex;
        }
        case 4:
            return randomDigits(rng, between(rng, 9, 300));
        case 5:
            return {};
        case 6:
            if (chance(rng, 0.05)) {
                return chance(rng, 0.5) ? randomDigits(rng, kHugeTextLength)
                                        : randomChars(rng, kHugeTextLength);
            }
            [[fallthrough]];
        default:
            return randomChars(rng, between(rng, 1, 12));
    }
}

Event randomEvent(Rng& rng, const ProgramWindow& w) {
    Event e;
    const int roll = between(rng, 0, 99);
    e.field = between(rng, 0, kFieldCount - 1);
    if (roll < 50) {
        e = randomKey(rng);
    } else if (roll < 62) {
        e.kind = Event::Paste;
        e.text = randomPasteText(rng);
    } else if (roll < 74) {
        e.kind = Event::StepClick;
    } else if (roll < 77) {
        e.kind = Event::StepHold;
        e.repeats = between(rng, 0, 6);
    } else if (roll < 85) {
        e.kind = Event::FocusClick;
        e.at = ProgramWindow::inText(*w.field(e.field), rng);
    } else if (roll < 99) {
        e.kind = Event::Calc;
        e.command = kCommands[between(rng, 0, static_cast<int>(kCommands.size()) - 1)].command;
    } else {
        // Around the locked size, where a lock that gives by a pixel shows, or far from it.
        e.kind = Event::Resize;
        const QSize now = w.form().size();
        e.size = chance(rng, 0.7) ? now + QSize(between(rng, -2, 2), between(rng, -2, 2))
                                  : QSize(between(rng, 50, 2000), between(rng, 50, 2000));
    }
    if (e.kind == Event::StepClick || e.kind == Event::StepHold) {
        e.up = chance(rng, 0.5);
        e.at = ProgramWindow::onHalf(*w.field(e.field), e.up, rng);
    }
    return e;
}

}  // namespace

std::string shown(const QString& text) {
    std::string s = text.left(40).toStdString();
    std::string out = "\"";
    for (char c : s) {
        out += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
    }
    out += text.size() > 40 ? "...\" (" + std::to_string(text.size()) + " chars)" : "\"";
    return out;
}

std::string Event::describe(const ProgramWindow& w) const {
    const Event& e = *this;
    std::ostringstream os;
    const std::string name = e.kind == Event::Calc || e.kind == Event::Resize
                                 ? ""
                                 : w.field(e.field)->objectName().toStdString();
    switch (e.kind) {
        case Event::Key:
            os << "key " << QKeySequence(QKeyCombination(e.mods, e.key)).toString().toStdString()
               << " text " << shown(e.text);
            break;
        case Event::Paste:
            os << "paste " << shown(e.text);
            break;
        case Event::StepClick:
        case Event::StepHold:
            os << (e.kind == Event::StepClick ? "click" : "hold") << " the "
               << (e.up ? "up" : "down") << " half of " << name << " at " << e.at.x() << ","
               << e.at.y();
            if (e.kind == Event::StepHold) {
                os << " for " << e.repeats << " repeats";
            }
            break;
        case Event::FocusClick:
            os << "click in the text of " << name << " at " << e.at.x() << "," << e.at.y();
            break;
        case Event::Calc:
            os << "click " << w.form().button(e.command)->objectName().toStdString();
            break;
        case Event::Resize:
            os << "resize the window to " << e.size.width() << "x" << e.size.height();
            break;
        case Event::kKinds:
            break;
    }
    return os.str();
}

Event EventGenerator::next(const ProgramWindow& w) {
    return randomEvent(rng_, w);
}

}  // namespace kelvo::test
