/*
 * Switches the platform's accessibility on and keeps a copy of the events Qt raises, for tests to
 * query afterwards. Qt calls a plain function, record(), which finds the living probe through the
 * static current_; so only one probe may exist at a time. While it lives its handler replaces the
 * previous one, which gets no events until the destructor puts it back.
 */
#include "tests/support/accessibilityprobe.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace kelvo::test {

AccessibilityProbe* AccessibilityProbe::current_ = nullptr;

namespace {

// What a screen reader's bridge does when it starts listening; no public call does it.
void setPlatformAccessibilityActive(bool active) {
    // Without an accessibility object there is nothing to switch, and the probe still records what
    // reaches its handler.
    if (QPlatformAccessibility* a =
            QGuiApplicationPrivate::platformIntegration()->accessibility()) {
        a->setActive(active);
    }
}

}  // namespace

// The handler is in place before accessibility goes on, so events raised by the switch itself are
// recorded.
AccessibilityProbe::AccessibilityProbe() : previous_(QAccessible::installUpdateHandler(record)) {
    current_ = this;
    setPlatformAccessibilityActive(true);
}

AccessibilityProbe::~AccessibilityProbe() {
    // Switched off while the handler still works, so the previous handler is not given events from
    // the probe's time.
    setPlatformAccessibilityActive(false);
    QAccessible::installUpdateHandler(previous_);
    current_ = nullptr;
}

void AccessibilityProbe::record(QAccessibleEvent* event) {
    if (!current_) {
        return;
    }
    // Value and text are copied out now, because the event does not outlast this call.
    QVariant value;
    if (event->type() == QAccessible::ValueChanged) {
        value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    }
    QString said;
    if (event->type() == QAccessible::ObjectShow) {
        QAccessibleInterface* a = event->accessibleInterface();
        if (a && a->role() == QAccessible::Notification) {
            said = a->text(QAccessible::Name);
        }
    }
    current_->events_.push_back({event->type(), event->object(), value, said});
}

std::vector<QVariant> AccessibilityProbe::valueChanges(const QObject* object) const {
    std::vector<QVariant> values;
    for (const Event& e : events_) {
        // The object is only compared by address and never followed, so it may have been destroyed
        // since.
        if (e.type == QAccessible::ValueChanged && e.object == object) {
            values.push_back(e.value);
        }
    }
    return values;
}

std::vector<QString> AccessibilityProbe::announcements() const {
    std::vector<QString> said;
    for (const Event& e : events_) {
        if (e.type == QAccessible::ObjectShow && !e.said.isEmpty()) {
            said.push_back(e.said);
        }
    }
    return said;
}

}  // namespace kelvo::test
