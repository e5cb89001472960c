#pragma once

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <QByteArrayList>

#include <memory>

namespace zirbel::platform {

// The functions of libmpv's client API that the engine calls, looked up in the shared library
// when something is first played.
//
// The player does not link libmpv: mpv and the more than 150 libraries it pulls in (ffmpeg,
// libass, …) would take a large part of every start's time and of the idle memory, for a
// player that often starts without ever playing. mpv's header still gives the types, the
// constants and the signatures below.
//
// A table is complete: every member is set, or load() gives none.
struct MpvLibrary
{
    // The system's libmpv: its soname as found when the player was built, then the plain name.
    static QByteArrayList systemFiles();
    // The first of the files that opens with all of the functions and a client API of the
    // version the player was built for; null if none does. A library that loaded stays loaded
    // until the process ends: the libraries mpv brings along leave threads and exit handlers
    // behind that must not outlive their code.
    static std::unique_ptr<const MpvLibrary> load(const QByteArrayList &files);

    // One member per mpv_ function of that name.
    decltype(&mpv_client_api_version) clientApiVersion = nullptr;
    decltype(&mpv_create) create = nullptr;
    decltype(&mpv_initialize) initialize = nullptr;
    decltype(&mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&mpv_set_option) setOption = nullptr;
    decltype(&mpv_set_option_string) setOptionString = nullptr;
    // Only asynchronous requests once mpv runs: none of them waits for mpv's core.
    decltype(&mpv_set_property_async) setPropertyAsync = nullptr;
    decltype(&mpv_get_property_async) getPropertyAsync = nullptr;
    decltype(&mpv_command_async) commandAsync = nullptr;
    decltype(&mpv_observe_property) observeProperty = nullptr;
    decltype(&mpv_hook_add) hookAdd = nullptr;
    decltype(&mpv_hook_continue) hookContinue = nullptr;
    decltype(&mpv_wait_event) waitEvent = nullptr;
    decltype(&mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&mpv_stream_cb_add_ro) streamCbAddRo = nullptr;
};

} // namespace zirbel::platform
