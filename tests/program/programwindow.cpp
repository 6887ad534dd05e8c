/*
 * Puts the real form on screen for a test, acts on it with synthetic mouse and keyboard input, and
 * reads back what it shows. The constructor takes over the beep hook, builds the form and keeps
 * the field pointers, which the form owns; the destructor undoes this in reverse. Input goes in
 * through holdStep(), clickButton() and paste(), at points that onHalf() and inText() can pick,
 * and snapshot() collects the visible state for comparison. Field numbers follow the header's
 * Field enum, while keyboard order is kept apart in kTabOrder.
 */
#include "tests/program/programwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "tests/support/outerframe.h"
#include "tests/support/shownwindow.h"

namespace kelvo::test {

namespace {

// Must name each field exactly once: nextInTabOrder() searches it without handling a miss.
constexpr std::array<int, kFieldCount> kTabOrder{kMessage, kChannels, kNotify, kAbonents, kRing};

// Both ends are included. A high below low is raised to low, because the distribution requires an
// ordered range.
int between(std::mt19937_64& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, std::max(low, high))(rng);
}

// Lets the first `allowed` firings of one field's step repeat timer through and holds back the
// rest; the timer is a member of the field, so it lies inside the field's object.
class RepeatGate : public QObject {
public:
    RepeatGate(const TRxSpinEdit* field, int allowed, QEventLoop* done)
        : field_(field), allowed_(allowed), done_(done) {}
    int passed() const { return passed_; }

protected:
    // Installed on the application, this sees an event before its receiver does, and returning
    // true swallows it. With `allowed` at 0 even the first firing is held back.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Timer || !inField(watched)) {
            return false;
        }
        if (passed_ == allowed_) {
            return true;
        }
        // The loop ends once this firing has been handled.
        if (++passed_ == allowed_) {
            done_->quit();
        }
        return false;
    }

private:
    // A timer of the field's own (not the field's timer events, such as the triple-click one).
    bool inField(const QObject* o) const {
        if (!qobject_cast<const QTimer*>(o)) {
            return false;
        }
        // The standard function objects order even unrelated pointers, which the built-in < does
        // not promise.
        const auto* begin = reinterpret_cast<const char*>(field_);
        const auto* at = reinterpret_cast<const char*>(o);
        return std::less_equal<>()(begin, at) && std::less<>()(at, begin + sizeof(TRxSpinEdit));
    }

    const TRxSpinEdit* field_;
    int allowed_;
    QEventLoop* done_;
    int passed_ = 0;
};

}  // namespace

ProgramWindow::ProgramWindow() {
    // The hook goes in before the form exists, so a beep during its construction is counted too.
    previousBeep_ = kelvo::Beep::setHook([this] { ++beeps_; });
    form_ = shownWindow(120);
    for (int f = 0; f < kFieldCount; ++f) {
        fields_[f] = form_->field(static_cast<kelvo::Field>(f));
    }
}

ProgramWindow::~ProgramWindow() {
    // Left to the member destructors, the form would outlive the counting hook and could beep
    // through the previous one. The hook captures this object, so it has to be gone before the
    // object is.
    form_.reset();
    kelvo::Beep::setHook(previousBeep_);
}

int ProgramWindow::focusedField() const {
    const auto it = std::find(fields_.begin(), fields_.end(), QApplication::focusWidget());
    return it == fields_.end() ? -1 : static_cast<int>(it - fields_.begin());
}

int ProgramWindow::nextInTabOrder(int f, int direction) {
    const auto at = std::find(kTabOrder.begin(), kTabOrder.end(), f) - kTabOrder.begin();
    // Adding kFieldCount keeps the left operand of % from going negative: from kMessage, at 0, a
    // step of -1 gives (0 - 1 + 5) % 5 = 4, which is kRing.
    return kTabOrder[(at + direction + kFieldCount) % kFieldCount];
}

Values ProgramWindow::values() const {
    auto v = [this](int f) {
        return static_cast<long double>(ReferenceRules::read(fields_[f]->text()));
    };
    return Values{v(kRing), v(kMessage), v(kAbonents), v(kChannels), v(kNotify)};
}

Snapshot ProgramWindow::snapshot() const {
    Snapshot s;
    for (int f = 0; f < kFieldCount; ++f) {
        const TRxSpinEdit* e = fields_[f];
        s.fields[f] = FieldState{e->text(), e->fontQColor(), e->cursorPosition(),
                                 e->selectionStart(), static_cast<int>(e->selectedText().size())};
    }
    s.focus = focusedField();
    s.beeps = beeps_;
    s.clipboard = QGuiApplication::clipboard()->text();
    s.size = form_->size();
    s.frame = kelvo::test::outerFrame(*form_).size();
    s.visible = form_->isVisible();
    return s;
}

// The gate is in place before the press, so no firing escapes the count, and stays until after the
// release, so a late firing cannot add a step.
bool ProgramWindow::holdStep(int f, QPoint at, int repeats) {
    TRxSpinEdit* field = fields_[f];
    QEventLoop done;
    RepeatGate gate(field, repeats, &done);
    QCoreApplication::instance()->installEventFilter(&gate);
    QTest::mousePress(field, Qt::LeftButton, {}, at);
    // With no repeats to wait for, the gate would never end the loop, so it is not entered.
    if (gate.passed() < repeats) {
        // Waits for the timer itself, not by polling, so that each repeat costs only its interval.
        QTimer::singleShot(5000, &done, &QEventLoop::quit);
        done.exec();
    }
    QTest::mouseRelease(field, Qt::LeftButton, {}, at);
    QCoreApplication::instance()->removeEventFilter(&gate);
    return gate.passed() == repeats;
}

void ProgramWindow::clickButton(Command command) {
    TLMDSpeedButton* b = form_->button(command);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

void ProgramWindow::paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
}

// Draws points in the button's square until one lies on the wanted half. With a side of 16 the
// diagonal is at sum 15; up takes sums to 13, down from 17, leaving one line clear on either side.
// The side must be at least 3, or no point qualifies and the loop does not end.
QPoint ProgramWindow::onHalf(const TRxSpinEdit& field, bool up, std::mt19937_64& rng) {
    // The diagonal runs from the bottom-left to the top-right corner: x + y == side - 1.
    const QRect r = field.buttonRect();
    const int side = r.width();
    for (;;) {
        const int x = between(rng, 0, side - 1);
        const int y = between(rng, 0, side - 1);
        if (up ? x + y <= side - 3 : x + y >= side + 1) {
            return r.topLeft() + QPoint(x, y);
        }
    }
}

QPoint ProgramWindow::inText(const TRxSpinEdit& field, std::mt19937_64& rng) {
    return QPoint(between(rng, 4, field.buttonRect().left() - 4),
                  between(rng, 4, field.height() - 5));
}

}  // namespace kelvo::test
