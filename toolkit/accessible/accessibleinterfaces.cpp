#include "toolkit/accessible/accessibleinterfaces.h"

#include "toolkit/accessible/announcement.h"
#include "toolkit/accessible/formaccessible.h"
#include "toolkit/accessible/graphiccontrolaccessible.h"
#include "toolkit/accessible/speedbuttonaccessible.h"
#include "toolkit/accessible/spineditaccessible.h"

namespace kelvo {

void AccessibleInterfaces::install() {
    FormAccessible::install();
    Announcement::install();
    GraphicControlAccessible::install();
    SpeedButtonAccessible::install();
    SpinEditAccessible::install();
}

}  // namespace kelvo
