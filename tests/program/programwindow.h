#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <memory>
#include <random>

#include "app/main.h"
#include "tests/program/referencerules.h"
#include "toolkit/widgets/beep.h"
#include "toolkit/widgets/lmdspeedbutton.h"
#include "toolkit/widgets/rxspinedit.h"

namespace kelvo::test {

// The five fields by the letters of the formulas, numbered as kelvo::Field.
enum Field { kRing, kMessage, kAbonents, kChannels, kNotify, kFieldCount };
static_assert(kRing == index(kelvo::Field::Ring) && kMessage == index(kelvo::Field::Message) &&
              kAbonents == index(kelvo::Field::Abonents) &&
              kChannels == index(kelvo::Field::Channels) &&
              kNotify == index(kelvo::Field::Notify) && kFieldCount == kelvo::kFieldCount);

// What one field shows: its text, colour, cursor and selection (start -1 when none).
struct FieldState {
    QString text;
    QColor colour;
    int cursor = 0;
    int selectionStart = -1;
    int selectionLength = 0;
};

// What the window shows at one moment.
struct Snapshot {
    std::array<FieldState, kFieldCount> fields;
    int focus = -1;
    int beeps = 0;
    QString clipboard;
    QSize size;
    QSize frame;
    bool visible = false;
};

// The program's window as the operator meets it: built at the design resolution, shown, active,
// with the first field focused; beeps are counted instead of sounded.
class ProgramWindow {
public:
    ProgramWindow();
    ~ProgramWindow();
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    TForm1& form() { return *form_; }
    const TForm1& form() const { return *form_; }
    TRxSpinEdit* field(int f) const { return fields_[f]; }
    // The field that has the keyboard focus, or -1.
    int focusedField() const;
    // The field after f in the keyboard order, and the one before it.
    static int nextInTabOrder(int f, int direction);
    // The field a command writes.
    static int targetOf(Command command) {
        return static_cast<int>(index(kelvo::targetOf(command)));
    }
    int beeps() const { return beeps_; }
    // The values the fields read as, under the reading rule.
    Values values() const;

    Snapshot snapshot() const;

    void clickButton(Command command);
    // Presses a step button at a point, lets its repeat timer fire exactly `repeats` times (its
    // further firings are held back) and lets go; false when the timer stopped firing.
    bool holdStep(int f, QPoint at, int repeats);
    // Pastes through the clipboard into the field that has the focus.
    void paste(const QString& text);
    // Points on the upper-left (stepping up) and lower-right halves of a field's button, clear of
    // the dividing diagonal, and a point in its text.
    static QPoint onHalf(const TRxSpinEdit& field, bool up, std::mt19937_64& rng);
    static QPoint inText(const TRxSpinEdit& field, std::mt19937_64& rng);

private:
    std::unique_ptr<TForm1> form_;
    std::array<TRxSpinEdit*, kFieldCount> fields_{};
    int beeps_ = 0;
    kelvo::Beep::Hook previousBeep_;
};

}  // namespace kelvo::test
