#include "toolkit/accessible/graphiccontrolaccessible.h"

#include <QAccessible>

#include "toolkit/accessible/accessiblefactory.h"
#include "toolkit/widgets/graphiccontrol.h"

namespace kelvo {

GraphicControlAccessible::GraphicControlAccessible(TGraphicControl* control)
    : QAccessibleWidget(control, QAccessible::Graphic) {}

void GraphicControlAccessible::install() {
    // Every drawing control, whatever its own class.
    installAccessibleFactory<TGraphicControl,
                             makeAccessible<TGraphicControl, GraphicControlAccessible>>();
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
