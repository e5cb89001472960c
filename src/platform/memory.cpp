#include "platform/memory.h"

#include <malloc.h>

namespace zirbel::platform {

void returnFreedMemory()
{
    // Setting the threshold turns off its adjustment, and that of the trim threshold.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

} // namespace zirbel::platform
