#include "platform/formaccessible.h"

#include <QAccessible>

#include "platform/form.h"

namespace kelvo {

namespace {

QAccessibleInterface* createFor(const QString& key, QObject* object) {
    if (key != QLatin1String("TForm")) {
        return nullptr;
    }
    auto* form = qobject_cast<TForm*>(object);
    return form && form->isWindow() ? new FormAccessible(form) : nullptr;
}

}  // namespace

FormAccessible::FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

void FormAccessible::install() {
    static const bool installed = (QAccessible::installFactory(createFor), true);
    (void)installed;
}

QAccessibleInterface* FormAccessible::childAt(int x, int y) const {
    // Later children lie above earlier ones: the last one shown under the point is on top.
    for (int i = childCount() - 1; i >= 0; --i) {
        QAccessibleInterface* c = child(i);
        if (c && !c->state().invisible && c->rect().contains(x, y)) {
            return c;
        }
    }
    return nullptr;
}

}  // namespace kelvo
