#include "toolkit/accessible/speedbuttonaccessible.h"

#include <QAccessible>

#include "toolkit/accessible/accessiblefactory.h"
#include "toolkit/widgets/lmdspeedbutton.h"

namespace kelvo {

SpeedButtonAccessible::SpeedButtonAccessible(TLMDSpeedButton* button)
    : QAccessibleWidget(button, QAccessible::PushButton) {}

void SpeedButtonAccessible::install() {
    installAccessibleFactory<TLMDSpeedButton,
                             makeAccessible<TLMDSpeedButton, SpeedButtonAccessible>>();
}

TLMDSpeedButton* SpeedButtonAccessible::button() const {
    return static_cast<TLMDSpeedButton*>(widget());
}

QString SpeedButtonAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
            // The caption is shown as it is: an ampersand in it is no shortcut, so it stays.
            return widget()->accessibleName().isEmpty() ? button()->caption()
                                                        : widget()->accessibleName();
        case QAccessible::Description:
            return widget()->accessibleDescription().isEmpty() ? button()->hint()
                                                               : widget()->accessibleDescription();
        case QAccessible::Accelerator:
            return {};
        default:
            return QAccessibleWidget::text(t);
    }
}

QStringList SpeedButtonAccessible::actionNames() const {
    return {pressAction()};
}

void SpeedButtonAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        button()->click();
    }
}

QStringList SpeedButtonAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

}  // namespace kelvo
