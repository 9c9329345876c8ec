/*
 * Times the vehicles' select through the raw Firebird interfaces, with no cache. It counts rows
 * and the bytes of every fetched message, plus blob segment bytes when asked. The guarded wrapper
 * hands any Firebird exception's status to the client's raise.
 */
#include "bench/RawFetch.h"

#include "core/data/TDM.h"

#include <firebird/Interface.h>

#include <vector>

namespace cadv::bench {

namespace {

RawFetch rawFetchUnguarded(fb::Attachment &att, bool readBlobs)
{
    using namespace Firebird;
    RawFetch result;
    auto tr = att.startTransaction();
    IMaster *master = att.client().master();
    ThrowStatusWrapper status(master->getStatus());
    const QByteArray sql = TDM::ComponentesSql.toLatin1();
    // Dialect 3; the output metadata is prefetched with the prepare.
    IStatement *stmt = att.raw()->prepare(&status, tr->raw(), 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *meta = stmt->getOutputMetadata(&status);
    const unsigned length = meta->getMessageLength(&status);
    const unsigned count = meta->getCount(&status);
    std::vector<unsigned> blobOffsets, blobNulls;
    for (unsigned i = 0; i < count; ++i) {
        // Masking bit 0 drops the nullable flag, so nullable and non-null blob columns both match.
        if (readBlobs && (meta->getType(&status, i) & ~1u) == SQL_BLOB) {
            blobOffsets.push_back(meta->getOffset(&status, i));
            blobNulls.push_back(meta->getNullOffset(&status, i));
        }
    }
    std::vector<unsigned char> buffer(length);
    std::vector<char> blobBuffer(32768); // segments travel with a 16-bit length
    IResultSet *rs = stmt->openCursor(&status, tr->raw(), nullptr, nullptr, meta, 0);
    while (rs->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK) {
        ++result.rows;
        // Each row adds the whole message length, whatever the column contents.
        result.bytes += length;
        for (size_t b = 0; b < blobOffsets.size(); ++b) {
            // A nonzero null indicator means the blob is null and has no id to open.
            if (*reinterpret_cast<short *>(&buffer[blobNulls[b]]))
                continue;
            IBlob *blob = att.raw()->openBlob(&status, tr->raw(), reinterpret_cast<ISC_QUAD *>(&buffer[blobOffsets[b]]), 0,
                                              nullptr);
            unsigned got = 0;
            // Partial and whole segments both count; the loop ends only at RESULT_NO_DATA, and
            // errors throw through the status wrapper.
            while (blob->getSegment(&status, static_cast<unsigned>(blobBuffer.size()), blobBuffer.data(), &got) !=
                   IStatus::RESULT_NO_DATA)
                result.bytes += got;
            blob->close(&status);
        }
    }
    // Releases the cursor, then the statement, metadata and status, and commits the transaction
    // last.
    rs->close(&status);
    stmt->free(&status);
    meta->release();
    status.dispose();
    tr->commit();
    return result;
}

} // namespace

RawFetch rawFetch(fb::Attachment &att, bool readBlobs)
{
    try {
        return rawFetchUnguarded(att, readBlobs);
    } catch (const Firebird::FbException &e) {
        att.client().raise(e.getStatus()); // turns it into a readable error
    }
}

} // namespace cadv::bench
