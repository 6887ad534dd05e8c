/*
 * Predicts what the window shows by applying each event to a model of its fields, focus,
 * highlight, beeps and clipboard. expect() passes the event to the handler for its kind, and the
 * handlers share enter() for a change of focus and step() for a change of value. Texts and answers
 * come from ReferenceRules, editing from LineEditModel. differences() then sets a snapshot against
 * this state, using why_ to say what should have happened to a field. State carries over from
 * event to event, so none may be left out.
 */
#include "tests/program/windowmodel.h"

#include <QLineEdit>
#include <QTest>
#include <sstream>

#include "tests/program/referencerules.h"
#include "tests/support/qtvalues.h"
#include "ui_main.h"

namespace kelvo::test {

namespace {

// One printable character is enough; an empty text has none.
bool printable(const QString& text) {
    for (QChar c : text) {
        if (c.isPrint()) {
            return true;
        }
    }
    return false;
}

// Asks a plain line edit which way the platform's keyboard scheme sends Left from a selection.
bool arrowGoesToSelectionEdge() {
    QLineEdit probe;
    probe.setText(QStringLiteral("ab"));
    probe.setSelection(0, 2);
    QTest::keyClick(&probe, Qt::Key_Left);
    // The selection was made with the cursor at 2, so going to its edge ends at 0, while a plain
    // step left would end at 1.
    return probe.cursorPosition() == 0;
}

std::string describe(const FieldState& s) {
    std::ostringstream os;
    os << shown(s.text) << " cursor " << s.cursor;
    if (s.selectionLength > 0) {
        os << " selected " << s.selectionStart << "+" << s.selectionLength;
    }
    return os.str();
}

}  // namespace

WindowModel::WindowModel(ProgramWindow& w) : w_(w) {
    const Snapshot start = w.snapshot();
    for (int f = 0; f < kFieldCount; ++f) {
        const FieldState& s = start.fields[f];
        fields_.emplace_back(s.text, s.cursor, s.selectionStart, s.selectionLength,
                             w.field(f)->maxLength());
    }
    focus_ = start.focus;
    beeps_ = start.beeps;
    clipboard_ = start.clipboard;
    // The size lock's rule, from the places of the controls it reads.
    const Ui::TForm1& c = w.form().controls();
    // What the frame adds around the client area; it depends on the platform, so it is measured.
    const QSize frameExtra = start.frame - start.size;
    // The width is that of the whole frame, while the height is built up from the client area and
    // needs the frame's share added. If But2 starts at 300 and is 80 wide, the frame is locked at
    // 390 wide.
    lockedFrame_ =
        QSize(c.But2->x() + c.But2->width() + 10,
              frameExtra.height() + c.But3->y() + c.But3->height() + c.Panel1->height() + 10);
    lockedClient_ = lockedFrame_ - frameExtra;
    arrowGoesToSelectionEdge_ = arrowGoesToSelectionEdge();
}

void WindowModel::expect(const Event& e) {
    // The texts from before the event show afterwards whether it changed any of them, whichever
    // handler ran.
    std::array<QString, kFieldCount> before;
    for (int f = 0; f < kFieldCount; ++f) {
        before[f] = fields_[f].text();
        why_[f] = "unchanged";
    }
    const int red = red_;
    wrote_ = false;
    switch (e.kind) {
        case Event::Key:
            expectKey(e);
            break;
        case Event::Paste:
            expectPaste(e);
            break;
        case Event::StepClick:
        case Event::StepHold:
            expectStep(e);
            break;
        case Event::FocusClick:
            expectFocusClick(e);
            break;
        case Event::Calc:
            expectCalc(e);
            break;
        case Event::Resize:
            expectResize(e);
            break;
        case Event::kKinds:
            break;
    }
    // Any change of text clears the highlight; only a command sets it.
    bool changed = false;
    for (int f = 0; f < kFieldCount; ++f) {
        changed = changed || fields_[f].text() != before[f];
    }
    // A command sets red_ itself, even though its answer may change a text. For other events the
    // texts alone decide: stepping up in a field that already shows its maximum changes nothing
    // and leaves the highlight.
    if (!wrote_) {
        red_ = changed ? -1 : red;
    }
}

void WindowModel::expectKey(const Event& e) {
    const int f = focus_;
    // With the focus in no field, a key changes nothing the model keeps.
    if (f < 0) {
        return;
    }
    LineEditModel& m = fields_[f];
    const bool shift = e.mods & Qt::ShiftModifier;
    if (e.mods & Qt::ControlModifier) {
        switch (e.key) {
            case Qt::Key_A:
                m.selectAll();
                break;
            case Qt::Key_C:
                // Without a selection, copy and cut leave the clipboard as it was.
                if (m.hasSelection()) {
                    clipboard_ = m.selectedText();
                }
                break;
            case Qt::Key_V:
                m.paste(clipboard_);
                why_[f] = "the clipboard pasted";
                break;
            case Qt::Key_X:
                if (m.hasSelection()) {
                    clipboard_ = m.selectedText();
                    m.del();
                    why_[f] = "the selection cut";
                }
                break;
            case Qt::Key_Z:
                m.undo();
                why_[f] = "the last edit undone";
                break;
            default:
                break;
        }
        // Control combinations end here, so they neither type nor beep.
        return;
    }
    const int at = m.cursor();
    const int end = static_cast<int>(m.text().size());
    switch (e.key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            enter(ProgramWindow::nextInTabOrder(f, e.key == Qt::Key_Tab ? 1 : -1));
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
            step(f, e.key == Qt::Key_Up ? 1 : -1);
            return;
        case Qt::Key_Backspace:
            m.backspace();
            why_[f] = "backspaced";
            return;
        case Qt::Key_Delete:
            m.del();
            why_[f] = "deleted";
            return;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const bool left = e.key == Qt::Key_Left;
            // With a selection from 1 to 3, Left goes to 1 and Right to 3 under the edge rule.
            // Otherwise the cursor moves one place from where it stands, kept within the text.
            // Shift extends the selection in either scheme.
            if (!shift && m.hasSelection() && arrowGoesToSelectionEdge_) {
                m.moveCursor(m.selectionStart() + (left ? 0 : m.selectionLength()), false);
            } else {
                m.moveCursor(left ? std::max(0, at - 1) : std::min(end, at + 1), shift);
            }
            return;
        }
        case Qt::Key_Home:
        case Qt::Key_End:
            m.moveCursor(e.key == Qt::Key_Home ? 0 : end, shift);
            return;
        // These keys are expected to do nothing, not even beep.
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return;
        default:
            break;
    }
    // A digit or sign is inserted and a letter such as "a" beeps. A key without printable text
    // fails both tests and passes in silence.
    if (ReferenceRules::admitsTyped(e.text)) {
        m.insert(e.text);
        why_[f] = "typed";
    } else if (printable(e.text)) {
        ++beeps_;
    }
}

void WindowModel::expectPaste(const Event& e) {
    // The clipboard changes even when no field is there to take the paste.
    clipboard_ = e.text;
    if (focus_ >= 0) {
        fields_[focus_].paste(e.text);
        why_[focus_] = "pasted";
    }
}

void WindowModel::expectStep(const Event& e) {
    // The focus moves before the first step, so the field left behind is clamped first. If the
    // field already has the focus, this does nothing.
    enter(e.field);
    // The press steps once, each repeat the test let through once more.
    for (int i = 0; i <= e.repeats; ++i) {
        step(e.field, e.up ? 1 : -1);
    }
}

void WindowModel::expectFocusClick(const Event& e) {
    // Where the press puts the cursor; nothing is painted between the focus and the press, so
    // the text lies where it is now.
    const int pos = w_.field(e.field)->cursorPositionAt(e.at);
    enter(e.field);
    // A click in the text drops the selection that taking the focus made.
    fields_[e.field].moveCursor(pos, false);
}

// There is no enter() here: a command button is expected to leave the focus alone, so a text still
// being edited is not clamped first. The formula takes it as it reads, an empty one as 1.
void WindowModel::expectCalc(const Event& e) {
    const int target = ProgramWindow::targetOf(e.command);
    auto value = [this](int f) {
        return static_cast<long double>(ReferenceRules::read(fields_[f].text()));
    };
    const Values v{value(kRing), value(kMessage), value(kAbonents), value(kChannels),
                   value(kNotify)};
    const std::optional<QString> result = ReferenceRules::result(e.command, v, max(target));
    // An abandoned command leaves texts and highlight as they were.
    if (!result) {
        ++abandoned_;
        return;
    }
    // An answer equal to the text is not written again, which keeps the cursor and selection of
    // the target.
    if (*result != fields_[target].text()) {
        fields_[target].setText(*result);
    }
    why_[target] = "the answer " + result->toStdString();
    red_ = target;
    wrote_ = true;
}

void WindowModel::expectResize(const Event&) {
    // The size is locked: nothing changes, which differences() checks.
}

void WindowModel::enter(int f) {
    // A field that already has the focus keeps its cursor and selection.
    if (f == focus_) {
        return;
    }
    if (focus_ >= 0) {
        LineEditModel& left = fields_[focus_];
        // The selection goes whether or not the text needs clamping.
        left.deselect();
        // A text of "0" becomes "1", while an empty or unreadable one stays as it is. This must
        // run before focus_ changes, since it works on the field being left.
        const QString after = ReferenceRules::afterLeaving(left.text(), max(focus_));
        if (after != left.text()) {
            left.setText(after);
            why_[focus_] = "clamped on leaving";
        }
    }
    focus_ = f;
    fields_[f].selectAll();
}

void WindowModel::step(int f, int direction) {
    LineEditModel& m = fields_[f];
    const QString next = ReferenceRules::stepped(m.text(), direction, max(f));
    // At a maximum of 100, a step up from "100" gives the same text and selects nothing, whereas
    // "0100" is rewritten as "100" and selected.
    if (next != m.text()) {
        m.setText(next);
        m.selectAll();
    }
    why_[f] = "stepped";
}

long double WindowModel::max(int f) const {
    return w_.field(f)->maxValue();
}

std::string WindowModel::name(int f) const {
    return w_.field(f)->objectName().toStdString();
}

// Collects all differences instead of stopping at the first, since one fault often shows in
// several places.
std::string WindowModel::differences(const Snapshot& a) const {
    std::ostringstream problems;
    for (int f = 0; f < kFieldCount; ++f) {
        const LineEditModel& m = fields_[f];
        // The colour stays empty here because it follows from red_ and is compared on its own
        // below.
        const FieldState expected{
            m.text(), {}, m.cursor(), m.selectionStart(), m.selectionLength()};
        const FieldState& got = a.fields[f];
        if (got.text != expected.text || got.cursor != expected.cursor ||
            got.selectionStart != expected.selectionStart ||
            got.selectionLength != expected.selectionLength) {
            problems << name(f) << " shows " << describe(got) << ", expected " << why_[f] << ": "
                     << describe(expected) << "; ";
        }
        const QColor colour = f == red_ ? kRed : kBlue;
        if (got.colour != colour) {
            problems << name(f) << " is " << got.colour.name().toStdString() << ", expected "
                     << (f == red_ ? "red" : "blue") << "; ";
        }
    }
    if (a.focus != focus_) {
        problems << "the focus is in " << (a.focus < 0 ? "no field" : name(a.focus))
                 << ", expected " << (focus_ < 0 ? "no field" : name(focus_)) << "; ";
    }
    // Both counts are running totals, so a missing beep and an extra one in separate events are
    // each noticed at once.
    if (a.beeps != beeps_) {
        problems << a.beeps << " beeps in all, expected " << beeps_ << "; ";
    }
    if (a.clipboard != clipboard_) {
        problems << "the clipboard holds " << shown(a.clipboard) << ", expected "
                 << shown(clipboard_) << "; ";
    }
    if (a.frame != lockedFrame_ || a.size != lockedClient_ || !a.visible) {
        problems << "the window is " << a.frame.width() << "x" << a.frame.height() << " (client "
                 << a.size.width() << "x" << a.size.height() << ")" << (a.visible ? "" : ", hidden")
                 << ", locked at " << lockedFrame_.width() << "x" << lockedFrame_.height()
                 << " (client " << lockedClient_.width() << "x" << lockedClient_.height() << "); ";
    }
    return problems.str();
}

}  // namespace kelvo::test
