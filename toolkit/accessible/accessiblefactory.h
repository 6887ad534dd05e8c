#pragma once

#include <QAccessible>
#include <QLatin1String>

namespace kelvo {

// The usual interface of a control: Interface made from it.
template <typename Control, typename Interface>
QAccessibleInterface* makeAccessible(Control* control) {
    return new Interface(control);
}

// A factory for QAccessible: what make builds for an object of class Control. Qt asks with each
// class name up an object's chain, the most derived first; this answers at Control's own name.
template <typename Control, QAccessibleInterface* (*make)(Control*)>
QAccessibleInterface* accessibleFor(const QString& key, QObject* object) {
    if (key != QLatin1String(Control::staticMetaObject.className())) {
        return nullptr;
    }
    auto* control = qobject_cast<Control*>(object);
    return control ? make(control) : nullptr;
}

// Registers that factory with Qt, once.
template <typename Control, QAccessibleInterface* (*make)(Control*)>
void installAccessibleFactory() {
    static const bool installed =
        (QAccessible::installFactory(&accessibleFor<Control, make>), true);
    (void)installed;
}

}  // namespace kelvo
