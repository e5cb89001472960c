#pragma once

#include <QByteArrayList>

#include <dlfcn.h>

#include <memory>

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

// The files to try for a library the player loads when first needed: its soname as found when
// the player was built, then the plain name.
inline QByteArrayList libraryFiles(const QByteArray &soname, const QByteArray &plainName)
{
    QByteArrayList files{soname};
    if (soname != plainName)
        files << plainName;
    return files;
}

// The table of functions of the first of the files that opens, has all of them (resolveAll) and
// is accepted; null if none. Lazily bound, as Qt loads its plugins: of the many function
// references in a library and those it brings along only the ones ever called are looked up. A
// library that gave its table stays loaded until the process ends: the libraries it brings along
// may leave threads and exit handlers behind that must not outlive their code.
template <typename Table, typename ResolveAll, typename Accept>
std::unique_ptr<Table> loadFunctionTable(const QByteArrayList &files, ResolveAll resolveAll,
                                         Accept accept)
{
    for (const QByteArray &file : files) {
        void *library = dlopen(file.constData(), RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            continue;
        auto table = std::make_unique<Table>();
        if (resolveAll(library, *table) && accept(*table))
            return table;
        dlclose(library);
    }
    return nullptr;
}

template <typename Table, typename ResolveAll>
std::unique_ptr<Table> loadFunctionTable(const QByteArrayList &files, ResolveAll resolveAll)
{
    return loadFunctionTable<Table>(files, resolveAll, [](const Table &) { return true; });
}

} // namespace zirbel::platform
