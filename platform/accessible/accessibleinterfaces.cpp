#include "platform/accessible/accessibleinterfaces.h"

#include "platform/accessible/announcement.h"
#include "platform/accessible/formaccessible.h"
#include "platform/accessible/graphiccontrolaccessible.h"
#include "platform/accessible/speedbuttonaccessible.h"
#include "platform/accessible/spineditaccessible.h"

namespace kelvo {

void AccessibleInterfaces::install() {
    FormAccessible::install();
    Announcement::install();
    GraphicControlAccessible::install();
    SpeedButtonAccessible::install();
    SpinEditAccessible::install();
}

}  // namespace kelvo
