#pragma once

namespace zirbel::platform {

// Makes the C library give large freed blocks back to the system. By default it raises its
// threshold for giving a large block a mapping of its own each time such a block is freed,
// so after the first tracks the decoders' frame and packet buffers come from the heaps of
// the engine's threads, which keep what is freed: a player that changes track for hours
// would hold tens of megabytes it no longer uses. A fixed threshold keeps every block of
// 128 KiB or more in a mapping of its own, unmapped when it is freed.
void returnFreedMemory();

} // namespace zirbel::platform
