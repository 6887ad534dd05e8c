#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "tests/program/eventgenerator.h"
#include "tests/program/lineeditmodel.h"
#include "tests/program/programwindow.h"

namespace kelvo::test {

// What the window must show after each event, from the rules alone: every field's text, cursor
// and selection, the colours, the focus, the beeps, the clipboard and the locked size. It reads
// the window only at the start and for where a click in a text lands.
class WindowModel {
public:
    explicit WindowModel(ProgramWindow& w);

    // Takes the expected state on by one event; call it before the event reaches the window.
    void expect(const Event& e);
    // Empty when the window shows the expected state; else what differs.
    std::string differences(const Snapshot& actual) const;
    int abandoned() const { return abandoned_; }

private:
    void expectKey(const Event& e);
    void expectPaste(const Event& e);
    void expectStep(const Event& e);
    void expectFocusClick(const Event& e);
    void expectCalc(const Event& e);
    void expectResize(const Event& e);

    // The focus moves into field f: the field left is clamped, the text of f selected.
    void enter(int f);
    void step(int f, int direction);
    long double max(int f) const;
    std::string name(int f) const;

    ProgramWindow& w_;
    std::vector<LineEditModel> fields_;
    std::array<std::string, kFieldCount> why_;
    int focus_ = -1;
    int beeps_ = 0;
    int red_ = -1;        // the field the last command wrote, while no text changed since
    bool wrote_ = false;  // a command wrote its answer in this event
    int abandoned_ = 0;
    QString clipboard_;
    QSize lockedFrame_;
    QSize lockedClient_;
    // Left or Right with a selection goes to its edge (all keyboard schemes but Windows').
    bool arrowGoesToSelectionEdge_ = false;
};

}  // namespace kelvo::test
