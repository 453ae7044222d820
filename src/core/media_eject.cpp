/*
 * Keeps the ejector in use in one atomic pointer that any thread may swap or read.
 */
#include "core/media_eject.h"

#include <atomic>

namespace {

std::atomic<MediaEjector*> installed{nullptr};

}  // namespace

MediaEjector* install_media_ejector(MediaEjector* ejector) { return installed.exchange(ejector); }

MediaEjector* media_ejector() { return installed.load(); }
