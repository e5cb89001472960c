#pragma once

#include "tags/embeddedlyric.h"
#include "tags/id3v2.h"
#include "tags/mediatags.h"
#include "tags/tagupdate.h"

// The tag functions that need TagLib, as the module zirbel-tags.so hands them to the program.
//
// The program does not link TagLib: TagLib, and the C++ streams its start-up initialises,
// would be loaded and relocated at every start and kept in the idle memory, for a player that
// reads a tag only when something plays or the tag editor opens. The program's copies of
// readEmbeddedLyric, readMediaTags, readId3v2, readId3v2Tag and updateTags load the module on
// their first call and call its functions; a module that cannot be loaded reads no tag
// (the files read as having none) and writes none (reported as a failed rewrite). Tests and
// tools link zirbel_tags itself.
namespace zirbel::tags {

struct TagModule
{
    decltype(&readEmbeddedLyric) embeddedLyric = nullptr;
    decltype(&readMediaTags) mediaTags = nullptr;
    decltype(&readId3v2) id3v2 = nullptr;
    decltype(&readId3v2Tag) id3v2Tag = nullptr;
    decltype(&updateTags) update = nullptr;
};

} // namespace zirbel::tags

// The module's one exported function: its table, complete.
extern "C" const zirbel::tags::TagModule *zirbelTagModule();
