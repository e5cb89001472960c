#pragma once

#include <span>

namespace zirbel::tags {

// The genre names of the ID3 formats, indexed by the ID3v1 genre byte: 0 to 79 as ID3v1
// numbers them, 80 to 147 as its common extension does. The names, spelling slips
// included ("Phychedelic", "Avantegarde"), are written into tags and must stay as they are.
// The tag editor's genre boxes list them in this order.
std::span<const char *const> id3Genres();

} // namespace zirbel::tags
