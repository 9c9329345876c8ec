#pragma once

#include "core/firebird/Firebird.h"

namespace cadv::bench {

// The vehicles' select fetched into the client's message buffer, blob
// contents read too (the cache holds them), nothing kept: the least any
// cache can cost. `bytes` is what the rows and blobs came to.
struct RawFetch {
    qint64 rows = 0;
    qint64 bytes = 0;
};

RawFetch rawFetch(fb::Attachment &att);

} // namespace cadv::bench
