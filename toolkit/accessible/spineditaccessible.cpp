/*
 * Presents a TRxSpinEdit to assistive tools through Qt's widget, value and text interfaces at
 * once. The object keeps no data of its own: queries read the field as it is at that moment, and
 * commands are turned into calls on the field. The name and the spoken announcement are both built
 * from the labels that labelsOf finds, and both character geometry queries rest on
 * localCharacterRect. install() hands Qt the factory by which these objects are made.
 */
#include "toolkit/accessible/spineditaccessible.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <vector>

#include "toolkit/accessible/accessiblefactory.h"
#include "toolkit/accessible/announcement.h"
#include "toolkit/widgets/rxspinedit.h"

namespace kelvo {

namespace {

// Where the line edit lays its text out inside the margins it is given.
constexpr int kTextInsetX = 2;
constexpr int kTextInsetY = 1;

// A character's box in the field's own coordinates, for text that is not scrolled.
QRect localCharacterRect(const TRxSpinEdit& field, int offset) {
    const QString text = field.text();
    // The offset just past the last character, where the cursor may stand, has no box either. The
    // null rectangle tells characterRect that there is nothing to translate, and offsetAtPoint
    // never finds a point in it.
    if (offset < 0 || offset >= text.size()) {
        return {};
    }
    const QRect box = field.rect()
                          .marginsRemoved(field.textMargins())
                          .adjusted(kTextInsetX, kTextInsetY, -kTextInsetX, -kTextInsetY);
    const QFontMetrics fm(field.font());
    const int textWidth = fm.horizontalAdvance(text);
    // Text narrower than the box is centred, wider text starts at its left edge. With the box at 2
    // and 96 wide, text 30 wide starts at 2 + 66 / 2 = 35.
    const int left =
        textWidth < box.width() ? box.left() + (box.width() - textWidth) / 2 : box.left();
    // The whole prefix is measured at once, so spacing between neighbouring characters counts as
    // it does in the full text.
    const int x = left + fm.horizontalAdvance(text.left(offset));
    const int y = box.top() + (box.height() - fm.height()) / 2;
    return QRect(x, y, fm.horizontalAdvance(text.mid(offset, 1)), fm.height());
}

// The labels whose buddy the field is, left to right: those left of it are its caption, those
// right of it its unit.
std::vector<const QLabel*> labelsOf(const TRxSpinEdit& field) {
    std::vector<const QLabel*> labels;
    const QWidget* parent = field.parentWidget();
    if (!parent) {
        return labels;
    }
    // Only siblings of the field are searched: a label inside a nested panel is not found, even if
    // the field is its buddy.
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == &field) {
            labels.push_back(label);
        }
    }
    // Labels at the same x keep their order among the parent's children, so the wording does not
    // change from call to call.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
    return labels;
}

// Joins the labels of one side: with the field at x = 120, left = true takes a label at 10 and
// left = false one at 180. A label at exactly 120 counts as right. Blank labels are dropped, so
// they leave no doubled spaces.
QString joinedText(const std::vector<const QLabel*>& labels, bool left, const TRxSpinEdit& field) {
    QStringList parts;
    for (const QLabel* label : labels) {
        const QString part = label->text().trimmed();
        if ((label->x() < field.x()) == left && !part.isEmpty()) {
            parts << part;
        }
    }
    return parts.join(u' ');
}

// Takes off one closing colon, then the space that stood before it: "Speed :" becomes "Speed".
// Colons further inside, as between two joined captions, stay.
QString withoutColon(QString text) {
    if (text.endsWith(u':')) {
        text.chop(1);
    }
    return text.trimmed();
}

}  // namespace

SpinEditAccessible::SpinEditAccessible(TRxSpinEdit* field)
    : QAccessibleWidget(field, QAccessible::SpinBox) {}

void SpinEditAccessible::install() {
    installAccessibleFactory<TRxSpinEdit, makeAccessible<TRxSpinEdit, SpinEditAccessible>>();
}

TRxSpinEdit* SpinEditAccessible::field() const {
    // The constructor accepts nothing but a TRxSpinEdit, which is why the downcast needs no check.
    return static_cast<TRxSpinEdit*>(widget());
}

// With several bases, each interface lies at its own address inside the object. The casts pick the
// right one before the type is lost in void*; returning plain this would hand Qt a wrong pointer.
void* SpinEditAccessible::interface_cast(QAccessible::InterfaceType t) {
    switch (t) {
        case QAccessible::ValueInterface:
            return static_cast<QAccessibleValueInterface*>(this);
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        default:
            return QAccessibleWidget::interface_cast(t);
    }
}

QAccessible::State SpinEditAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !field()->isReadOnly();
    s.readOnly = field()->isReadOnly();
    s.selectableText = true;
    return s;
}

QString SpinEditAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
            return widget()->accessibleName().isEmpty()
                       ? withoutColon(joinedText(labelsOf(*field()), true, *field()))
                       : widget()->accessibleName();
        case QAccessible::Value:
            return field()->text();
        default:
            return QAccessibleWidget::text(t);
    }
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> SpinEditAccessible::relations(
    QAccessible::Relation match) const {
    auto all = QAccessibleWidget::relations(match);
    // Filtered after the base has answered, so a caller that asks for Label alone gets an empty
    // list.
    all.removeIf([](const auto& r) { return r.second == QAccessible::Label; });
    return all;
}

QString SpinEditAccessible::announcement(const TRxSpinEdit& field) {
    const auto labels = labelsOf(field);
    QStringList parts{joinedText(labels, true, field), field.text(),
                      joinedText(labels, false, field)};
    // A missing caption, unit or field text would otherwise leave a stray space in the sentence.
    parts.removeAll(QString());
    return parts.join(u' ');
}

void SpinEditAccessible::announceValue(TRxSpinEdit* field) {
    if (QAccessible::isActive() && field->window()) {
        Announcement::of(*field->window()).say(announcement(*field));
    }
}

QStringList SpinEditAccessible::actionNames() const {
    return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
}

void SpinEditAccessible::doAction(const QString& actionName) {
    if (actionName == increaseAction()) {
        field()->step(+1);
    } else if (actionName == decreaseAction()) {
        field()->step(-1);
    } else {
        QAccessibleWidget::doAction(actionName);
    }
}

QVariant SpinEditAccessible::currentValue() const {
    return static_cast<double>(field()->value());
}

void SpinEditAccessible::setCurrentValue(const QVariant& value) {
    bool ok = false;
    const double x = value.toDouble(&ok);
    // A value that does not convert to a number leaves the field as it was, instead of setting it
    // to 0.
    if (ok) {
        field()->setValue(x);
    }
}

QVariant SpinEditAccessible::maximumValue() const {
    return static_cast<double>(field()->maxValue());
}

QVariant SpinEditAccessible::minimumValue() const {
    return static_cast<double>(field()->minValue());
}

QVariant SpinEditAccessible::minimumStepSize() const {
    return static_cast<double>(field()->increment());
}

void SpinEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    // The offsets are already zero here, so a wrong index or a selection that selectionCount
    // leaves out reads as the empty range 0 to 0.
    if (selectionIndex == 0 && selectionCount() > 0) {
        *startOffset = field()->selectionStart();
        *endOffset = field()->selectionEnd();
    }
}

int SpinEditAccessible::selectionCount() const {
    return field()->hasSelectedText() && !field()->selectionIsOwn() ? 1 : 0;
}

void SpinEditAccessible::addSelection(int startOffset, int endOffset) {
    // The field holds a single selection, so adding one replaces whatever was selected.
    setSelection(0, startOffset, endOffset);
}

void SpinEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        field()->deselect();
    }
}

void SpinEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        // The interface gives a start and an end past the last character, the field wants a start
        // and a length: 2 and 5 become 2 and 3.
        field()->setSelection(startOffset, endOffset - startOffset);
    }
}

int SpinEditAccessible::cursorPosition() const {
    return field()->cursorPosition();
}

void SpinEditAccessible::setCursorPosition(int position) {
    field()->setCursorPosition(position);
}

QString SpinEditAccessible::text(int startOffset, int endOffset) const {
    const QString all = field()->text();
    // The start is clamped first because it is the lower limit for the end, which keeps the length
    // from going negative. In "125", offsets 1 and 9 become 1 and 3 and give "25"; 5 and 2 both
    // become 3 and give nothing.
    startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
    endOffset = std::clamp(endOffset, startOffset, static_cast<int>(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

int SpinEditAccessible::characterCount() const {
    return static_cast<int>(field()->text().size());
}

QRect SpinEditAccessible::characterRect(int offset) const {
    const QRect local = localCharacterRect(*field(), offset);
    // Callers expect screen coordinates. The null check comes first, so a missing character gives
    // a plain empty rectangle and not one moved to the field's corner.
    return local.isNull() ? QRect() : local.translated(field()->mapToGlobal(QPoint(0, 0)));
}

int SpinEditAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = field()->mapFromGlobal(point);
    // Tries the characters one by one; a point beside, above or below the text gives -1, not the
    // nearest character.
    for (int i = 0; i < characterCount(); ++i) {
        if (localCharacterRect(*field(), i).contains(local)) {
            return i;
        }
    }
    return -1;
}

void SpinEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The line edit scrolls to keep its cursor in view: the end first, then the start.
    field()->setCursorPosition(endIndex);
    // Coming last, the start wins when the range is wider than the field, and the cursor is left
    // there.
    field()->setCursorPosition(startIndex);
}

QString SpinEditAccessible::attributes(int, int* startOffset, int* endOffset) const {
    // One look over the whole text, with nothing to tell apart.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

}  // namespace kelvo
