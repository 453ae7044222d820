#include "app/attribute_commands.h"

#include "app/mainloop.h"
#include "fileops/directory_compare.h"

int compare_directories_key(MainLoop&, int, const _MEVENT&) {
    directory_compare();
    return RepaintNone;
}
