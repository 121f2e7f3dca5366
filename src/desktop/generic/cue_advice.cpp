/*
 * Returns an empty string, which adds nothing to a message.
 */
#include "desktop/cue_advice.h"

namespace kelda {

std::string cue_advice() { return {}; }

}  // namespace kelda
