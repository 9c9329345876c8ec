#pragma once

#include "core/firebird/Firebird.h"

namespace cadv::bench {

// The vehicles' select fetched into the client's message buffer, nothing
// kept: the least any cache can cost. Blob contents are read too unless
// `readBlobs` is false (the vehicles' cache leaves the sheets on the server
// until asked). `bytes` is what the rows and the blobs read came to.
struct RawFetch {
    qint64 rows = 0;
    qint64 bytes = 0;
};

RawFetch rawFetch(fb::Attachment &att, bool readBlobs = true);

} // namespace cadv::bench
