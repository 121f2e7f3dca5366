#include "desktop/copy_slot.h"

namespace kelda {

int take_copy_slot() { return 0; }

}  // namespace kelda
