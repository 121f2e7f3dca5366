/*
 * Wraps embedded_file in the file callback of an Assets value.
 */
#include "assets/embedded.h"

namespace kelda {

Assets embedded_assets() {
    Assets a;
    a.file = [](const std::string& name) { return embedded_file(name); };
    return a;
}

}  // namespace kelda
