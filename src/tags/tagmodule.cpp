// The module zirbel-tags.so: the tag functions of zirbel_tags the program calls.
#include "tags/tagmodule.h"

extern "C" __attribute__((visibility("default"))) const zirbel::tags::TagModule *zirbelTagModule()
{
    using namespace zirbel::tags;
    static const TagModule module{&readEmbeddedLyric, &readMediaTags, &readId3v2, &readId3v2Tag,
                                  &updateTags};
    return &module;
}
