// Compiled once for each place the program may run from, with the
// directories defined by the build (see CMakeLists.txt); not part of any
// library.
#include "core/shared_dirs.h"

namespace qv {

const SharedDirs shared_dirs = {QV_DATA_DIR, QV_HELP_DIR, QV_ICON_DIR, QV_DOC_DIR};

}  // namespace qv
