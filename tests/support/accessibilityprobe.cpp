#include "tests/support/accessibilityprobe.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace kelvo::test {

AccessibilityProbe* AccessibilityProbe::current_ = nullptr;

namespace {

// What a screen reader's bridge does when it starts listening; no public call does it.
void setPlatformAccessibilityActive(bool active) {
    if (QPlatformAccessibility* a =
            QGuiApplicationPrivate::platformIntegration()->accessibility()) {
        a->setActive(active);
    }
}

}  // namespace

AccessibilityProbe::AccessibilityProbe() : previous_(QAccessible::installUpdateHandler(record)) {
    current_ = this;
    setPlatformAccessibilityActive(true);
}

AccessibilityProbe::~AccessibilityProbe() {
    setPlatformAccessibilityActive(false);
    QAccessible::installUpdateHandler(previous_);
    current_ = nullptr;
}

void AccessibilityProbe::record(QAccessibleEvent* event) {
    if (!current_) {
        return;
    }
    QVariant value;
    if (event->type() == QAccessible::ValueChanged) {
        value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    }
    current_->events_.push_back({event->type(), event->object(), value});
}

std::vector<QVariant> AccessibilityProbe::valueChanges(const QObject* object) const {
    std::vector<QVariant> values;
    for (const Event& e : events_) {
        if (e.type == QAccessible::ValueChanged && e.object == object) {
            values.push_back(e.value);
        }
    }
    return values;
}

}  // namespace kelvo::test
