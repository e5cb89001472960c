/*
 * Fills a PulseLibrary table with the pa_ functions looked up in a shared library, and keeps one
 * such table for the whole process. systemFiles() names the candidate files, load() tries them
 * with resolveAll(), and system() runs that load once and hands every caller the same pointer. A
 * table that comes back is never freed, so the pointers stay usable for as long as the process
 * runs.
 */
#include "platform/pulselibrary.h"

#include "platform/dynamiclibrary.h"

namespace zirbel::platform {
namespace {

// Each resolve() fills one member by its symbol name. The && chain stops at the first symbol that
// is missing and returns false, so a file lacking any one of them gives no table. Only the symbols
// are checked: unlike MpvLibrary::load(), no version predicate is passed.
bool resolveAll(void *library, PulseLibrary &pa)
{
    return resolve(library, "pa_threaded_mainloop_new", pa.threadedMainloopNew) &&
           resolve(library, "pa_threaded_mainloop_free", pa.threadedMainloopFree) &&
           resolve(library, "pa_threaded_mainloop_start", pa.threadedMainloopStart) &&
           resolve(library, "pa_threaded_mainloop_stop", pa.threadedMainloopStop) &&
           resolve(library, "pa_threaded_mainloop_lock", pa.threadedMainloopLock) &&
           resolve(library, "pa_threaded_mainloop_unlock", pa.threadedMainloopUnlock) &&
           resolve(library, "pa_threaded_mainloop_wait", pa.threadedMainloopWait) &&
           resolve(library, "pa_threaded_mainloop_signal", pa.threadedMainloopSignal) &&
           resolve(library, "pa_threaded_mainloop_get_api", pa.threadedMainloopGetApi) &&
           resolve(library, "pa_context_new", pa.contextNew) &&
           resolve(library, "pa_context_unref", pa.contextUnref) &&
           resolve(library, "pa_context_set_state_callback", pa.contextSetStateCallback) &&
           resolve(library, "pa_context_connect", pa.contextConnect) &&
           resolve(library, "pa_context_disconnect", pa.contextDisconnect) &&
           resolve(library, "pa_context_get_state", pa.contextGetState) &&
           resolve(library, "pa_context_get_sink_info_by_name", pa.contextGetSinkInfoByName) &&
           resolve(library, "pa_context_set_sink_volume_by_index",
                   pa.contextSetSinkVolumeByIndex) &&
           resolve(library, "pa_context_get_sink_input_info", pa.contextGetSinkInputInfo) &&
           resolve(library, "pa_context_get_sink_input_info_list",
                   pa.contextGetSinkInputInfoList) &&
           resolve(library, "pa_context_set_sink_input_volume", pa.contextSetSinkInputVolume) &&
           resolve(library, "pa_context_subscribe", pa.contextSubscribe) &&
           resolve(library, "pa_context_set_subscribe_callback", pa.contextSetSubscribeCallback) &&
           resolve(library, "pa_proplist_gets", pa.proplistGets) &&
           resolve(library, "pa_sw_volume_from_linear", pa.swVolumeFromLinear) &&
           resolve(library, "pa_sw_volume_multiply", pa.swVolumeMultiply) &&
           resolve(library, "pa_cvolume_equal", pa.cvolumeEqual) &&
           resolve(library, "pa_operation_get_state", pa.operationGetState) &&
           resolve(library, "pa_operation_cancel", pa.operationCancel) &&
           resolve(library, "pa_operation_unref", pa.operationUnref) &&
           resolve(library, "pa_cvolume_set", pa.cvolumeSet) &&
           resolve(library, "pa_cvolume_max", pa.cvolumeMax) &&
           resolve(library, "pa_gettimeofday", pa.gettimeofday) &&
           resolve(library, "pa_timeval_add", pa.timevalAdd);
}

} // namespace

QByteArrayList PulseLibrary::systemFiles()
{
    // The soname from the build comes first; the unversioned name is only a fallback.
    return libraryFiles(QByteArrayLiteral(ZIRBEL_LIBPULSE_SONAME),
                        QByteArrayLiteral("libpulse.so"));
}

// release() drops the unique_ptr's ownership, so the caller gets a raw pointer that nobody deletes
// and that must not be deleted.
const PulseLibrary *PulseLibrary::load(const QByteArrayList &files)
{
    // Kept with the library, until the process ends.
    return loadFunctionTable<PulseLibrary>(files, resolveAll).release();
}

const PulseLibrary *PulseLibrary::system()
{
    // C++ initializes a function-local static exactly once, even with racing threads: concurrent
    // first callers wait for this load. A null result is kept as well, so a failed load is never
    // retried.
    static const PulseLibrary *const library = load(systemFiles());
    return library;
}

} // namespace zirbel::platform
