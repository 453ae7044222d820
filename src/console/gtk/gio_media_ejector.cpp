/*
 * Ejects the medium behind a mount point through GIO. StartEject puts the path and callback in a
 * heap EjectJob and has start run it in the default main context. start finds the enclosing mount
 * and begins the eject. On failure, or through ejected on completion, the job goes to finish,
 * which reports the result and deletes the job.
 */
#include "console/gtk/gio_media_ejector.h"

#include <gio/gio.h>

#include <utility>

namespace {

struct EjectJob {
    Estring path;
    MediaEjector::Done done;
};

void finish(EjectJob* job, GError* error) {
    Westring message;
    if (error) {
        message.FromUTF8(error->message);
        g_error_free(error);
    }
    // done gets an empty message on success and the error's text otherwise; the job is freed right
    // after, on every path.
    job->done(message);
    delete job;
}

void ejected(GObject* source, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    g_mount_eject_with_operation_finish(G_MOUNT(source), result, &error);
    finish(static_cast<EjectJob*>(data), error);
}

gboolean start(gpointer data) {
    auto* job = static_cast<EjectJob*>(data);
    GFile* file = g_file_new_for_path(job->path.c_str());
    GError* error = nullptr;
    GMount* mount = g_file_find_enclosing_mount(file, nullptr, &error);
    g_object_unref(file);
    if (!mount) {
        finish(job, error);
        return G_SOURCE_REMOVE;
    }
    g_mount_eject_with_operation(mount, G_MOUNT_UNMOUNT_NONE, nullptr, nullptr, ejected, job);
    g_object_unref(mount);
    return G_SOURCE_REMOVE;
}

}  // namespace

void GioMediaEjector::StartEject(const Westring& mount_point, Done done) {
    auto* job = new EjectJob{mount_point.ToUTF8(), std::move(done)};
    g_main_context_invoke(nullptr, start, job);
}
