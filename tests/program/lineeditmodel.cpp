#include "tests/program/lineeditmodel.h"

#include <algorithm>

namespace kelvo::test {

LineEditModel::LineEditModel(const QString& text, int cursor, int selectionStart,
                             int selectionLength, int maxLength)
    : text_(text), cursor_(cursor), maxLength_(maxLength) {
    if (selectionLength > 0) {
        selStart_ = selectionStart;
        selEnd_ = selectionStart + selectionLength;
    }
}

QString LineEditModel::selectedText() const {
    return hasSelection() ? text_.mid(selStart_, selEnd_ - selStart_) : QString();
}

void LineEditModel::setText(const QString& text) {
    deselect();
    text_ = text.left(maxLength_);
    history_.clear();
    undoState_ = 0;
    cursor_ = static_cast<int>(text_.size());
}

void LineEditModel::selectAll() {
    selStart_ = selEnd_ = cursor_ = 0;
    moveCursor(static_cast<int>(text_.size()), true);
}

void LineEditModel::deselect() {
    selStart_ = selEnd_ = 0;
}

void LineEditModel::moveCursor(int pos, bool mark) {
    if (pos != cursor_) {
        separate();
    }
    if (mark) {
        int anchor = cursor_;
        if (selEnd_ > selStart_ && cursor_ == selStart_) {
            anchor = selEnd_;
        } else if (selEnd_ > selStart_ && cursor_ == selEnd_) {
            anchor = selStart_;
        }
        selStart_ = std::min(anchor, pos);
        selEnd_ = std::max(anchor, pos);
    } else {
        deselect();
    }
    cursor_ = pos;
}

void LineEditModel::add(Type type, int pos, QChar c, int selStart, int selEnd) {
    history_.erase(history_.begin() + undoState_, history_.end());
    if (separator_ && undoState_ && history_[undoState_ - 1].type != Separator) {
        history_.push_back({Separator, cursor_, QChar(), selStart_, selEnd_});
    }
    separator_ = false;
    history_.push_back({type, pos, c, selStart, selEnd});
    undoState_ = static_cast<int>(history_.size());
}

void LineEditModel::removeSelectedText() {
    if (selStart_ >= selEnd_ || selEnd_ > text_.size()) {
        return;
    }
    separate();
    add(SetSelection, cursor_, QChar(), selStart_, selEnd_);
    if (selStart_ <= cursor_ && cursor_ < selEnd_) {
        // Split so that undoing puts the cursor back where it was.
        for (int i = cursor_; i >= selStart_; --i) {
            add(DeleteSelection, i, text_[i], -1, 1);
        }
        for (int i = selEnd_ - 1; i > cursor_; --i) {
            add(DeleteSelection, i - cursor_ + selStart_ - 1, text_[i]);
        }
    } else {
        for (int i = selEnd_ - 1; i >= selStart_; --i) {
            add(RemoveSelection, i, text_[i]);
        }
    }
    text_.remove(selStart_, selEnd_ - selStart_);
    if (cursor_ > selStart_) {
        cursor_ -= std::min(cursor_, selEnd_) - selStart_;
    }
    deselect();
}

void LineEditModel::insert(const QString& s) {
    removeSelectedText();
    const int room = maxLength_ - static_cast<int>(text_.size());
    if (room == 0) {
        return;
    }
    const QString in = s.left(room);
    text_.insert(cursor_, in);
    for (QChar c : in) {
        add(Insert, cursor_++, c);
    }
}

void LineEditModel::paste(const QString& s) {
    if (!s.isEmpty() || hasSelection()) {
        separate();
        insert(s);
        separate();
    }
}

void LineEditModel::deleteOne(bool wasBackspace) {
    if (cursor_ < text_.size()) {
        add(wasBackspace ? Remove : Delete, cursor_, text_[cursor_]);
        text_.remove(cursor_, 1);
    }
}

void LineEditModel::backspace() {
    if (hasSelection()) {
        removeSelectedText();
    } else if (cursor_ > 0) {
        --cursor_;
        deleteOne(true);
    }
}

void LineEditModel::del() {
    if (hasSelection()) {
        removeSelectedText();
    } else {
        deleteOne(false);
    }
}

void LineEditModel::undo() {
    if (undoState_ == 0) {
        return;
    }
    deselect();
    while (undoState_ > 0) {
        const Command cmd = history_[--undoState_];
        switch (cmd.type) {
            case Insert:
                text_.remove(cmd.pos, 1);
                cursor_ = cmd.pos;
                break;
            case SetSelection:
                selStart_ = cmd.selStart;
                selEnd_ = cmd.selEnd;
                cursor_ = cmd.pos;
                break;
            case Remove:
            case RemoveSelection:
                text_.insert(cmd.pos, cmd.c);
                cursor_ = cmd.pos + 1;
                break;
            case Delete:
            case DeleteSelection:
                text_.insert(cmd.pos, cmd.c);
                cursor_ = cmd.pos;
                break;
            case Separator:
                continue;
        }
        // One undo takes back a run of commands of one kind.
        if (undoState_ > 0) {
            const Type next = history_[undoState_ - 1].type;
            if (next != cmd.type && next < RemoveSelection &&
                (cmd.type < RemoveSelection || next == Separator)) {
                break;
            }
        }
    }
}

}  // namespace kelvo::test
