#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <memory>
#include <random>

#include "app/main.h"
#include "platform/beep.h"
#include "platform/lmdspeedbutton.h"
#include "platform/rxspinedit.h"
#include "tests/program/referencerules.h"

namespace kelvo::test {

// The five fields by the letters of the formulas.
enum Field { kRing, kMessage, kAbonents, kChannels, kNotify, kFieldCount };

// The program's window as the operator meets it: built at the design resolution, shown, active,
// with the first field focused; beeps are counted instead of sounded.
class ProgramWindow {
public:
    ProgramWindow();
    ~ProgramWindow();
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    TForm1& form() { return *form_; }
    TRxSpinEdit* field(int f) const { return fields_[f]; }
    // The field that has the keyboard focus, or -1.
    int focusedField() const;
    // The field after f in the keyboard order, and the one before it.
    static int nextInTabOrder(int f, int direction);
    static Command commandOf(int button);
    static int targetOf(Command command);
    TLMDSpeedButton* button(Command command) const;
    int beeps() const { return beeps_; }
    // The values the fields read as, under the reading rule.
    Values values() const;

    void clickButton(Command command);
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
