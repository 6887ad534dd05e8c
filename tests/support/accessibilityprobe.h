#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

namespace kelvo::test {

// Turns Qt's accessibility on for as long as it lives, as a screen reader on the desktop does,
// and records every accessibility event the program raises meanwhile.
class AccessibilityProbe {
public:
    struct Event {
        QAccessible::Event type;
        QObject* object;
        QVariant value;  // for value changes
        QString said;    // for a notification shown: its name, what a screen reader says
    };

    AccessibilityProbe();
    ~AccessibilityProbe();
    AccessibilityProbe(const AccessibilityProbe&) = delete;
    AccessibilityProbe& operator=(const AccessibilityProbe&) = delete;

    // The value changes announced for one object, in order.
    std::vector<QVariant> valueChanges(const QObject* object) const;
    // What the notifications shown said, in order.
    std::vector<QString> announcements() const;
    void clear() { events_.clear(); }

private:
    static void record(QAccessibleEvent* event);

    std::vector<Event> events_;
    QAccessible::UpdateHandler previous_;
    static AccessibilityProbe* current_;
};

}  // namespace kelvo::test
