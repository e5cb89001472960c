#include "platform/mpvlibrary.h"

#include "platform/dynamiclibrary.h"

namespace zirbel::platform {
namespace {

bool resolveAll(void *library, MpvLibrary &mpv)
{
    return resolve(library, "mpv_client_api_version", mpv.clientApiVersion) &&
           resolve(library, "mpv_create", mpv.create) &&
           resolve(library, "mpv_initialize", mpv.initialize) &&
           resolve(library, "mpv_terminate_destroy", mpv.terminateDestroy) &&
           resolve(library, "mpv_set_option", mpv.setOption) &&
           resolve(library, "mpv_set_option_string", mpv.setOptionString) &&
           resolve(library, "mpv_set_property_async", mpv.setPropertyAsync) &&
           resolve(library, "mpv_get_property_async", mpv.getPropertyAsync) &&
           resolve(library, "mpv_command_async", mpv.commandAsync) &&
           resolve(library, "mpv_observe_property", mpv.observeProperty) &&
           resolve(library, "mpv_hook_add", mpv.hookAdd) &&
           resolve(library, "mpv_hook_continue", mpv.hookContinue) &&
           resolve(library, "mpv_wait_event", mpv.waitEvent) &&
           resolve(library, "mpv_set_wakeup_callback", mpv.setWakeupCallback) &&
           resolve(library, "mpv_stream_cb_add_ro", mpv.streamCbAddRo);
}

// The structures of the events and nodes are those of the header: same major version, and
// at least the minor one the player was built with.
bool compatible(unsigned long version)
{
    return version >> 16 == MPV_CLIENT_API_VERSION >> 16 && version >= MPV_CLIENT_API_VERSION;
}

} // namespace

QByteArrayList MpvLibrary::systemFiles()
{
    return libraryFiles(QByteArrayLiteral(ZIRBEL_LIBMPV_SONAME), QByteArrayLiteral("libmpv.so"));
}

std::unique_ptr<const MpvLibrary> MpvLibrary::load(const QByteArrayList &files)
{
    // Lazily bound: of the tens of thousands of function references in mpv and its libraries
    // only those ever called are looked up, which takes about a fifth off the load.
    return loadFunctionTable<MpvLibrary>(files, resolveAll, [](const MpvLibrary &mpv) {
        return compatible(mpv.clientApiVersion());
    });
}

} // namespace zirbel::platform
