#pragma once

#include <QAccessibleWidget>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

class TRxSpinEdit;

namespace kelvo {

// What a screen reader sees of the parameter field: a spin button whose value is what reading
// the field gives, within its range, with increase and decrease actions that step as the Up and
// Down keys do, and the field's text. Unless it has an accessibleName of its own, it is named by
// its caption: the labels whose buddy it is that stand left of it, without the closing colon.
// Its unit and range are its accessibleDescription, from the form. It reports no labelled-by
// relation: Orca says a label and then the name, so the caption would be heard twice. The
// selection the field makes itself (on entering, after a step) is not reported, or Orca would
// hear it come and go on every Tab.
class SpinEditAccessible : public QAccessibleWidget,
                           public QAccessibleValueInterface,
                           public QAccessibleTextInterface {
public:
    explicit SpinEditAccessible(TRxSpinEdit* field);

    // Registers the interface with Qt once; Qt asks for it only when something reads the field.
    static void install();

    // Tells a screen reader at once, without moving the focus, the field's caption, value and
    // unit as shown ("Время оповещения: 19 мин."): what a command that wrote the field answered.
    static void announceValue(TRxSpinEdit* field);
    // That sentence.
    static QString announcement(const TRxSpinEdit& field);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    TRxSpinEdit* field() const;
};

}  // namespace kelvo
