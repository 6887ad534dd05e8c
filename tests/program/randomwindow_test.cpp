#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeySequence>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <unordered_set>

#include "tests/program/programwindow.h"
#include "tests/program/referencerules.h"

namespace kelvo::test {
namespace {

using Rng = std::mt19937_64;

constexpr QColor kBlue(0, 0, 255);
constexpr QColor kRed(255, 0, 0);
constexpr int kHugeText = 1 << 20;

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

// One thing the operator does.
struct Event {
    enum Kind { Key, Paste, StepClick, StepHold, FocusClick, Calc };
    Kind kind = Key;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods;
    QString text;  // what the key types, or what is pasted
    int field = 0;
    bool up = true;
    QPoint at;
    int holdMs = 0;
    Command command = Command::NotifyLength;
};

std::string shown(const QString& text) {
    std::string s = text.left(40).toStdString();
    std::string out = "\"";
    for (char c : s) {
        out += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
    }
    out += text.size() > 40 ? "...\" (" + std::to_string(text.size()) + " chars)" : "\"";
    return out;
}

std::string describe(const Event& e, const ProgramWindow& w) {
    std::ostringstream os;
    const std::string name =
        e.kind == Event::Calc ? "" : w.field(e.field)->objectName().toStdString();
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
                os << " for " << e.holdMs << " ms";
            }
            break;
        case Event::FocusClick:
            os << "click in the text of " << name << " at " << e.at.x() << "," << e.at.y();
            break;
        case Event::Calc:
            os << "click " << w.button(e.command)->objectName().toStdString();
            break;
    }
    return os.str();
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
                return chance(rng, 0.5) ? randomDigits(rng, kHugeText)
                                        : randomChars(rng, kHugeText);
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
        e.holdMs = between(rng, 1, 12);
    } else if (roll < 85) {
        e.kind = Event::FocusClick;
        e.at = ProgramWindow::inText(*w.field(e.field), rng);
    } else {
        e.kind = Event::Calc;
        e.command = ProgramWindow::commandOf(between(rng, 0, 2));
    }
    if (e.kind == Event::StepClick || e.kind == Event::StepHold) {
        e.up = chance(rng, 0.5);
        e.at = ProgramWindow::onHalf(*w.field(e.field), e.up, rng);
    }
    return e;
}

void apply(ProgramWindow& w, const Event& e) {
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w.form();
    TRxSpinEdit* field = w.field(e.field);
    switch (e.kind) {
        case Event::Key:
            if (e.mods & Qt::ControlModifier) {
                QTest::keyClick(focus, e.key, e.mods);
            } else {
                QTest::sendKeyEvent(QTest::Click, focus, e.key, e.text, e.mods);
            }
            break;
        case Event::Paste:
            w.paste(e.text);
            break;
        case Event::StepClick:
        case Event::FocusClick:
            QTest::mouseClick(field, Qt::LeftButton, {}, e.at);
            break;
        case Event::StepHold:
            QTest::mousePress(field, Qt::LeftButton, {}, e.at);
            QTest::qWait(e.holdMs);
            QTest::mouseRelease(field, Qt::LeftButton, {}, e.at);
            break;
        case Event::Calc:
            w.clickButton(e.command);
            break;
    }
}

// What the window shows at one moment.
struct Snapshot {
    std::array<QString, kFieldCount> texts;
    std::array<QColor, kFieldCount> colours;
    int focus = -1;
    int selectionStart = -1;
    int selectionLength = 0;
    int cursor = 0;
    int beeps = 0;
    QSize size;
    QSize frame;
    bool visible = false;

    static Snapshot of(ProgramWindow& w) {
        Snapshot s;
        for (int f = 0; f < kFieldCount; ++f) {
            s.texts[f] = w.field(f)->text();
            s.colours[f] = w.field(f)->fontQColor();
        }
        s.focus = w.focusedField();
        if (s.focus >= 0) {
            const TRxSpinEdit* f = w.field(s.focus);
            s.selectionStart = f->selectionStart();
            s.selectionLength = static_cast<int>(f->selectedText().size());
            s.cursor = f->cursorPosition();
        }
        s.beeps = w.beeps();
        s.size = w.form().size();
        s.frame = w.form().frameGeometry().size();
        s.visible = w.form().isVisible();
        return s;
    }
};

using TextRule = std::function<bool(const QString&)>;

TextRule exactly(const QString& expected) {
    return [expected](const QString& t) { return t == expected; };
}

// The text with its selection, or else the place at the cursor, replaced by what the line
// edit's length limit lets in of s.
QString typedInto(const Snapshot& b, const QString& s, int maxLength) {
    QString t = b.texts[b.focus];
    int at = b.cursor;
    if (b.selectionLength > 0) {
        t.remove(b.selectionStart, b.selectionLength);
        at = b.selectionStart;
    }
    return t.insert(at, s.left(std::max(0, maxLength - static_cast<int>(t.size()))));
}

// One contiguous piece of before is gone, nothing else changed.
bool isPieceRemoved(const QString& before, const QString& after) {
    if (after.size() > before.size()) {
        return false;
    }
    qsizetype p = 0;
    while (p < after.size() && after[p] == before[p]) {
        ++p;
    }
    return before.endsWith(QStringView(after).mid(p));
}

// What typing lets into a field.
bool admitted(const QString& text) {
    return text.size() == 1 && (text[0].isDigit() || text[0] == u'+' || text[0] == u'-') &&
           text[0].unicode() < 128;
}

// What one event must leave behind, and the state the rules carry from event to event.
class Model {
public:
    explicit Model(ProgramWindow& w) : w_(w) {
        for (int f = 0; f < kFieldCount; ++f) {
            remember(f, w.field(f)->text());
        }
    }

    // Empty when the event left the window as the rules say; else what went wrong.
    std::string check(const Event& e, const Snapshot& b, const Snapshot& a) {
        std::array<TextRule, kFieldCount> rules;
        std::array<std::string, kFieldCount> why;
        for (int f = 0; f < kFieldCount; ++f) {
            rules[f] = exactly(b.texts[f]);
            why[f] = "unchanged";
        }
        int focus = b.focus;
        int beeps = b.beeps;
        int red = red_;
        bool commandWrote = false;
        auto leaveTo = [&](int to) {
            if (b.focus >= 0 && to != b.focus) {
                rules[b.focus] =
                    exactly(ReferenceRules::afterLeaving(b.texts[b.focus], max(b.focus)));
                why[b.focus] = "clamped on leaving";
            }
            focus = to;
        };
        auto step = [&](int f, bool up) {
            rules[f] = exactly(ReferenceRules::write(
                static_cast<long double>(ReferenceRules::read(b.texts[f]) + (up ? 1 : -1)),
                max(f)));
            why[f] = "stepped";
        };
        const int f = b.focus;
        switch (e.kind) {
            case Event::Key:
                if (f < 0) {
                    break;
                }
                if (e.mods & Qt::ControlModifier) {
                    if (e.key == Qt::Key_V) {
                        rules[f] = exactly(typedInto(b, clipboard(), maxLength(f)));
                        why[f] = "pasted";
                    } else if (e.key == Qt::Key_X) {
                        rules[f] = [t = b.texts[f]](const QString& s) {
                            return isPieceRemoved(t, s);
                        };
                        why[f] = "cut";
                    } else if (e.key == Qt::Key_Z) {
                        rules[f] = [this, f](const QString& s) {
                            return history_[f].contains(qHash(s));
                        };
                        why[f] = "an earlier text of the field";
                    }
                } else if (e.key == Qt::Key_Tab || e.key == Qt::Key_Backtab) {
                    leaveTo(ProgramWindow::nextInTabOrder(f, e.key == Qt::Key_Tab ? 1 : -1));
                } else if (e.key == Qt::Key_Up || e.key == Qt::Key_Down) {
                    step(f, e.key == Qt::Key_Up);
                } else if (e.key == Qt::Key_Backspace || e.key == Qt::Key_Delete) {
                    rules[f] = [t = b.texts[f]](const QString& s) { return isPieceRemoved(t, s); };
                    why[f] = "one piece deleted";
                } else if (admitted(e.text)) {
                    rules[f] = exactly(typedInto(b, e.text, maxLength(f)));
                    why[f] = "typed";
                } else if (!e.text.isEmpty()) {
                    ++beeps;
                }
                break;
            case Event::Paste:
                if (f >= 0) {
                    rules[f] = exactly(typedInto(b, e.text, maxLength(f)));
                    why[f] = "pasted";
                }
                break;
            case Event::StepClick:
                leaveTo(e.field);
                step(e.field, e.up);
                break;
            case Event::StepHold: {
                leaveTo(e.field);
                const long double first = ReferenceRules::read(b.texts[e.field]) + (e.up ? 1 : -1);
                const long double firstShown =
                    ReferenceRules::read(ReferenceRules::write(first, max(e.field)));
                rules[e.field] = [this, e, firstShown](const QString& s) {
                    const long double v = ReferenceRules::read(s);
                    return ReferenceRules::isPlainInRange(s, max(e.field)) &&
                           (e.up ? v >= firstShown : v <= firstShown);
                };
                why[e.field] = "stepped one or more times from the value read";
                break;
            }
            case Event::FocusClick:
                leaveTo(e.field);
                break;
            case Event::Calc: {
                const int target = ProgramWindow::targetOf(e.command);
                const auto result = ReferenceRules::result(e.command, values(b), max(target));
                if (result) {
                    rules[target] = exactly(*result);
                    why[target] = "the answer " + result->toStdString();
                    red = target;
                    commandWrote = true;
                } else {
                    ++abandoned_;
                }
                break;
            }
        }
        std::ostringstream problems;
        for (int i = 0; i < kFieldCount; ++i) {
            if (!rules[i](a.texts[i])) {
                problems << name(i) << " shows " << shown(a.texts[i]) << ", was "
                         << shown(b.texts[i]) << ", expected " << why[i] << "; ";
            }
        }
        if (a.texts != b.texts && !commandWrote) {
            red = -1;
        }
        for (int i = 0; i < kFieldCount; ++i) {
            if (a.colours[i] != (i == red ? kRed : kBlue)) {
                problems << name(i) << " is " << a.colours[i].name().toStdString() << ", expected "
                         << (i == red ? "red" : "blue") << "; ";
            }
        }
        if (a.focus != focus) {
            problems << "the focus is in " << (a.focus < 0 ? "no field" : name(a.focus))
                     << ", expected " << (focus < 0 ? "no field" : name(focus)) << "; ";
        }
        if (a.beeps != beeps) {
            problems << a.beeps - b.beeps << " beeps, expected " << beeps - b.beeps << "; ";
        }
        if (a.size != b.size || a.frame != b.frame || !a.visible) {
            problems << "the window is no longer shown at its locked size; ";
        }
        red_ = red;
        for (int i = 0; i < kFieldCount; ++i) {
            if (a.texts[i] != b.texts[i]) {
                remember(i, a.texts[i]);
            }
        }
        return problems.str();
    }

    int abandoned() const { return abandoned_; }

private:
    long double max(int f) const { return w_.field(f)->maxValue(); }
    int maxLength(int f) const { return w_.field(f)->maxLength(); }
    std::string name(int f) const { return w_.field(f)->objectName().toStdString(); }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }
    static Values values(const Snapshot& s) {
        auto v = [&s](int f) { return static_cast<long double>(ReferenceRules::read(s.texts[f])); };
        return Values{v(kRing), v(kMessage), v(kAbonents), v(kChannels), v(kNotify)};
    }
    void remember(int f, const QString& text) { history_[f].insert(qHash(text)); }

    ProgramWindow& w_;
    int abandoned_ = 0;
    int red_ = -1;  // the field the last command wrote, while no text changed since
    std::array<std::unordered_set<size_t>, kFieldCount> history_;
};

// The event was handled and the window takes the next one.
std::string run(ProgramWindow& w, const Event& e) {
    try {
        apply(w, e);
        // Every control paints what the event left.
        QImage image(w.form().size(), QImage::Format_ARGB32_Premultiplied);
        w.form().render(&image);
    } catch (const std::exception& ex) {
        return std::string("threw ") + ex.what();
    } catch (...) {
        return "threw";
    }
    bool answered = false;
    QTimer::singleShot(0, &w.form(), [&answered] { answered = true; });
    return QTest::qWaitFor([&answered] { return answered; }, 2000) ? "" : "stopped answering";
}

std::uint64_t seedFromEnvironment() {
    if (const char* s = std::getenv("KELVO_RANDOM_SEED"); s && *s) {
        return std::strtoull(s, nullptr, 10);
    }
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

int eventsFromEnvironment() {
    const char* s = std::getenv("KELVO_RANDOM_EVENTS");
    return s && *s ? std::atoi(s) : 20000;
}

TEST(RandomWindow, EveryEventLeavesTheWindowAsTheRulesSay) {
    const std::uint64_t seed = seedFromEnvironment();
    const int count = eventsFromEnvironment();
    ProgramWindow w;
    for (int f = 0; f < kFieldCount; ++f) {
        w.field(f)->setRepeatTiming(4, 2);
    }
    Model model(w);
    Rng rng(seed);
    std::array<int, Event::Calc + 1> kinds{};
    for (int i = 0; i < count; ++i) {
        const Event e = randomEvent(rng, w);
        ++kinds[e.kind];
        const Snapshot before = Snapshot::of(w);
        std::string problem = run(w, e);
        if (problem.empty()) {
            problem = model.check(e, before, Snapshot::of(w));
        }
        ASSERT_TRUE(problem.empty())
            << "seed " << seed << ", event " << i << " (" << describe(e, w) << "): " << problem
            << "\nreplay with KELVO_RANDOM_SEED=" << seed << " KELVO_RANDOM_EVENTS=" << i + 1;
    }
    std::cout << "[          ] " << count << " random events from seed " << seed << ": " << kinds[0]
              << " keys, " << kinds[1] << " pastes, " << kinds[2] << " step clicks, " << kinds[3]
              << " holds, " << kinds[4] << " focus clicks, " << kinds[5] << " commands ("
              << model.abandoned() << " abandoned), " << w.beeps() << " beeps\n";
}

}  // namespace
}  // namespace kelvo::test
