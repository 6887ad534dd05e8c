#include "platform/graphiccontrolaccessible.h"

#include <QAccessible>

#include "platform/graphiccontrol.h"

namespace kelvo {

namespace {

QAccessibleInterface* createFor(const QString&, QObject* object) {
    // Every drawing control, whatever its own class: the factory is asked for each class name
    // up the chain, the most derived first.
    auto* control = qobject_cast<TGraphicControl*>(object);
    return control ? new GraphicControlAccessible(control) : nullptr;
}

}  // namespace

GraphicControlAccessible::GraphicControlAccessible(TGraphicControl* control)
    : QAccessibleWidget(control, QAccessible::Graphic) {}

void GraphicControlAccessible::install() {
    static const bool installed = (QAccessible::installFactory(createFor), true);
    (void)installed;
}

QAccessible::State GraphicControlAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (widget()->accessibleName().isEmpty()) {
        s.invisible = true;
        s.offscreen = true;
    }
    return s;
}

}  // namespace kelvo
