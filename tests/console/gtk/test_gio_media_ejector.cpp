// The GIO ejector on the machine's own mounts.  Only a failure can be
// tested safely: /proc is no mount the desktop offers to eject, and the
// error must come back as a message, never as success.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include "console/gtk/gio_media_ejector.h"

namespace {

TEST(GioMediaEjector, AMountTheDesktopDoesNotOfferFailsWithGiosMessage) {
    GioMediaEjector ejector;
    bool done = false;
    Westring error;
    ejector.StartEject(Westring(L"/proc"), [&](const Westring& text) {
        error = text;
        done = true;
    });
    // The work runs in the default main context, which this thread
    // iterates here as the GTK thread does in the program.
    while (!done)
        g_main_context_iteration(nullptr, TRUE);
    EXPECT_FALSE(error.empty());
}

}  // namespace
