#pragma once

#include <dlfcn.h>

namespace zirbel::platform {

// Sets function to the function of that name in a shared library the player opened with
// dlopen (a library it loads when first needed instead of linking it); false when the library
// has none.
template <typename Function>
bool resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace zirbel::platform
