#pragma once

#include <QString>
#include <vector>

namespace kelvo::test {

// A line edit's text, cursor, selection and undo history as QLineEdit keeps them, for the edits
// the parameter field leaves to its line edit: typing, pasting, Backspace, Delete, cut, undo,
// cursor moves and selecting; and its own writes, which replace the text and forget the history.
class LineEditModel {
public:
    LineEditModel(const QString& text, int cursor, int selectionStart, int selectionLength,
                  int maxLength);

    const QString& text() const { return text_; }
    int cursor() const { return cursor_; }
    bool hasSelection() const { return !text_.isEmpty() && selEnd_ > selStart_; }
    // -1 without a selection, as QLineEdit::selectionStart() says.
    int selectionStart() const { return hasSelection() ? selStart_ : -1; }
    int selectionLength() const { return hasSelection() ? selEnd_ - selStart_ : 0; }
    QString selectedText() const;

    // A write by the program (QLineEdit::setText).
    void setText(const QString& text);
    void selectAll();
    void deselect();
    void moveCursor(int pos, bool mark);
    void insert(const QString& s);
    // Pasting s; an empty s with no selection does nothing.
    void paste(const QString& s);
    void backspace();
    void del();
    void undo();

private:
    // In QLineEdit's order: the grouping of undo steps compares them.
    enum Type { Separator, Insert, Remove, Delete, RemoveSelection, DeleteSelection, SetSelection };
    struct Command {
        Type type;
        int pos;
        QChar c;
        int selStart;
        int selEnd;
    };

    void separate() { separator_ = true; }
    void add(Type type, int pos, QChar c, int selStart = -1, int selEnd = -1);
    void removeSelectedText();
    void deleteOne(bool wasBackspace);

    QString text_;
    int cursor_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
    int maxLength_;
    std::vector<Command> history_;
    int undoState_ = 0;
    bool separator_ = false;
};

}  // namespace kelvo::test
