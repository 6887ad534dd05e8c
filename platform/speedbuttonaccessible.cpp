#include "platform/speedbuttonaccessible.h"

#include <QAccessible>

#include "platform/lmdspeedbutton.h"

namespace kelvo {

namespace {

QAccessibleInterface* createFor(const QString& key, QObject* object) {
    if (key != QLatin1String("TLMDSpeedButton")) {
        return nullptr;
    }
    auto* button = qobject_cast<TLMDSpeedButton*>(object);
    return button ? new SpeedButtonAccessible(button) : nullptr;
}

}  // namespace

SpeedButtonAccessible::SpeedButtonAccessible(TLMDSpeedButton* button)
    : QAccessibleWidget(button, QAccessible::PushButton) {}

void SpeedButtonAccessible::install() {
    static const bool installed = (QAccessible::installFactory(createFor), true);
    (void)installed;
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
