// The program's tag functions that need TagLib: each calls the module zirbel-tags.so,
// loaded by the first of them (see tagmodule.h).
#include "tags/tagmodule.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

namespace zirbel::tags {
namespace {

// The module beside the executable (the build's program folder, a portable copy), else where
// an installation puts it. Loaded once; null when neither loads.
const TagModule *tagModule()
{
    static const TagModule *const module = []() -> const TagModule * {
        const QString program = QCoreApplication::applicationDirPath();
        for (const QString &file :
             {program + QStringLiteral("/zirbel-tags.so"),
              program + QStringLiteral("/" ZIRBEL_TAGS_MODULE_FROM_BIN "/zirbel-tags.so")}) {
            void *library = dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_LOCAL);
            if (!library)
                continue;
            using Entry = const TagModule *(*)();
            if (const auto entry = reinterpret_cast<Entry>(dlsym(library, "zirbelTagModule")))
                return entry(); // the module stays loaded until the process ends
            dlclose(library);
        }
        return nullptr;
    }();
    return module;
}

} // namespace

std::optional<QString> readEmbeddedLyric(const QString &path)
{
    const TagModule *module = tagModule();
    return module ? module->embeddedLyric(path) : std::nullopt;
}

std::optional<MediaTags> readMediaTags(const QString &path)
{
    const TagModule *module = tagModule();
    return module ? module->mediaTags(path) : std::nullopt;
}

int readId3v2(const QString &path, Id3v2Fields &fields)
{
    if (const TagModule *module = tagModule())
        return module->id3v2(path, fields);
    fields[Id3v2Found] = QStringLiteral("0");
    return kNoId3v2Tag;
}

QByteArray readId3v2Tag(const QString &path)
{
    const TagModule *module = tagModule();
    return module ? module->id3v2Tag(path) : QByteArray();
}

bool updateTags(const QString &path, const Id3v2Fields &v2, const Id3v1Fields &v1,
                const PlayingMedium &medium,
                const std::function<void(const QString &reason)> &reportFailure,
                const QByteArray *baseTag)
{
    if (const TagModule *module = tagModule())
        return module->update(path, v2, v1, medium, reportFailure, baseTag);
    reportFailure(QStringLiteral("zirbel-tags.so cannot be loaded"));
    return false;
}

} // namespace zirbel::tags
