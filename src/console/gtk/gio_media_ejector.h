// Ejecting media through GIO, the desktop's volume services.
#pragma once

#include "core/media_eject.h"

// Finds the GIO mount that encloses the mount point and ejects it.  The
// work is done in GLib's default main context (the GTK thread in the
// program), as GIO's volume monitor is not to be used from other threads;
// whoever iterates that context sees the completion.
class GioMediaEjector : public MediaEjector {
public:
    void StartEject(const Westring& mount_point, Done done) override;
};
