// Ejecting removable media.  Only the desktop's services know how to stop
// and power down a drive, so the front end installs the service it has;
// the rest of the program asks through this interface and never links the
// toolkit.
#pragma once

#include <functional>

#include "core/westring.h"

class MediaEjector {
public:
    // Called exactly once, on any thread: an empty text when the medium
    // was ejected, otherwise why not.
    using Done = std::function<void(const Westring& error)>;

    virtual ~MediaEjector() = default;
    // Starts ejecting the medium mounted at mount_point and returns without
    // waiting for it.
    virtual void StartEject(const Westring& mount_point, Done done) = 0;
};

// Makes ejector the one in use (null: none) and returns the one it
// replaces.
MediaEjector* install_media_ejector(MediaEjector* ejector);
// The ejector in use, or null when the front end has none.
MediaEjector* media_ejector();
