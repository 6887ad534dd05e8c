#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <QStringList>

class TLMDSpeedButton;

namespace kelvo {

// What a screen reader sees of the flat button: a push button named by its caption (or by its
// accessibleName where it has no caption), described by its hint, with one action, "Press",
// that clicks it. It offers no focus action, since the button never takes the focus.
class SpeedButtonAccessible : public QAccessibleWidget {
public:
    explicit SpeedButtonAccessible(TLMDSpeedButton* button);

    // Registers the interface with Qt once; Qt asks for it only when something reads the button.
    static void install();

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    TLMDSpeedButton* button() const;
};

}  // namespace kelvo
