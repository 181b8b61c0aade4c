// Ogg Vorbis files libsndfile would give up on inside their headers, told before it opens them.
#pragma once

#include "sound/sndfile_memory.h"

namespace tavrin {

// True when libsndfile, opening the file, would take it for Ogg Vorbis and then fail while it
// reads the stream's three headers: the first page not a lone identification header, a header
// libvorbis refuses, the file ending or a page missing before the comment and setup headers are
// whole. That failure costs a failed open of libsndfile 1.2 the decoder state it had begun (about
// 6 kB) for good, so such a file is not handed to it. An Ogg file behind ID3 tags with a Vorbis
// stream in it counts too: libsndfile reads the stream's headers and only then refuses the file
// as embedded in another. For every other file, those libsndfile opens included, false.
bool vorbisHeadersBroken(const MemoryFile& file);

}  // namespace tavrin
