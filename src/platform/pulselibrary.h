#pragma once

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>
#include <pulse/volume.h>

#include <QByteArrayList>

namespace zirbel::platform {

// The functions of libpulse that the player calls, looked up in the shared library when the
// sound server is first asked for something.
//
// The player does not link libpulse: it and the libraries it brings (libpulsecommon,
// libsndfile with its codecs, libsystemd, …) would be loaded and relocated at every start,
// and kept in the idle memory, for a server that a start with a stored volume never asks.
// libpulse's headers still give the types, the constants and the signatures below.
//
// A table is complete: every member is set, or load() gives none.
struct PulseLibrary
{
    // The system's libpulse: its soname as found when the player was built, then the plain
    // name.
    static QByteArrayList systemFiles();
    // The first of the files that opens with all of the functions; null if none does. A
    // library that loaded stays loaded until the process ends: its main loop threads must
    // not outlive their code.
    static const PulseLibrary *load(const QByteArrayList &files);
    // The system's table, loaded by the first call from any thread; null when libpulse
    // cannot be loaded, then and at every later call.
    static const PulseLibrary *system();

    // One member per pa_ function of that name.
    decltype(&pa_threaded_mainloop_new) threadedMainloopNew = nullptr;
    decltype(&pa_threaded_mainloop_free) threadedMainloopFree = nullptr;
    decltype(&pa_threaded_mainloop_start) threadedMainloopStart = nullptr;
    decltype(&pa_threaded_mainloop_stop) threadedMainloopStop = nullptr;
    decltype(&pa_threaded_mainloop_lock) threadedMainloopLock = nullptr;
    decltype(&pa_threaded_mainloop_unlock) threadedMainloopUnlock = nullptr;
    decltype(&pa_threaded_mainloop_wait) threadedMainloopWait = nullptr;
    decltype(&pa_threaded_mainloop_signal) threadedMainloopSignal = nullptr;
    decltype(&pa_threaded_mainloop_get_api) threadedMainloopGetApi = nullptr;
    decltype(&pa_context_new) contextNew = nullptr;
    decltype(&pa_context_unref) contextUnref = nullptr;
    decltype(&pa_context_set_state_callback) contextSetStateCallback = nullptr;
    decltype(&pa_context_connect) contextConnect = nullptr;
    decltype(&pa_context_disconnect) contextDisconnect = nullptr;
    decltype(&pa_context_get_state) contextGetState = nullptr;
    decltype(&pa_context_get_sink_info_by_name) contextGetSinkInfoByName = nullptr;
    decltype(&pa_context_set_sink_volume_by_index) contextSetSinkVolumeByIndex = nullptr;
    decltype(&pa_context_get_sink_input_info) contextGetSinkInputInfo = nullptr;
    decltype(&pa_context_get_sink_input_info_list) contextGetSinkInputInfoList = nullptr;
    decltype(&pa_context_set_sink_input_volume) contextSetSinkInputVolume = nullptr;
    decltype(&pa_context_subscribe) contextSubscribe = nullptr;
    decltype(&pa_context_set_subscribe_callback) contextSetSubscribeCallback = nullptr;
    decltype(&pa_proplist_gets) proplistGets = nullptr;
    decltype(&pa_sw_volume_from_linear) swVolumeFromLinear = nullptr;
    decltype(&pa_sw_volume_multiply) swVolumeMultiply = nullptr;
    decltype(&pa_cvolume_equal) cvolumeEqual = nullptr;
    decltype(&pa_operation_get_state) operationGetState = nullptr;
    decltype(&pa_operation_cancel) operationCancel = nullptr;
    decltype(&pa_operation_unref) operationUnref = nullptr;
    decltype(&pa_cvolume_set) cvolumeSet = nullptr;
    decltype(&pa_cvolume_max) cvolumeMax = nullptr;
    decltype(&pa_gettimeofday) gettimeofday = nullptr;
    decltype(&pa_timeval_add) timevalAdd = nullptr;
};

} // namespace zirbel::platform
