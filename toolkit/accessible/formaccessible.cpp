#include "toolkit/accessible/formaccessible.h"

#include <QAccessible>

#include "toolkit/accessible/accessiblefactory.h"
#include "toolkit/form/form.h"

namespace kelvo {

namespace {

// Only a form shown as a window of its own is a frame.
QAccessibleInterface* frame(TForm* form) {
    return form->isWindow() ? new FormAccessible(form) : nullptr;
}

}  // namespace

FormAccessible::FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

void FormAccessible::install() {
    installAccessibleFactory<TForm, frame>();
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
