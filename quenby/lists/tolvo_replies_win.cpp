/*
 * Checks the replies of Tolvo and hands their content to LoadItemThumbnail. OnTolvoReply unpacks
 * the message into a record, compares the sender with the list's own Tolvo window and lets
 * IsWellFormedReply check the length before any field after the path is read. That length then
 * selects between a local decode and the bitmap in the reply.
 */
#include "quenby/lists/tolvo_replies.h"

#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "outside/relaykit/relaykit.h"
#include "quenby/lists/list_paint.h"
#include "quenby/lists/reply_matching.h"
#include "quenby/lists/thumbnail_loading.h"
#include "tolvo/tolvo_protocol.h"

bool IsWellFormedReply(const unsigned char* data, size_t length, const char** path) {
    // The zero must lie inside the path field, or later string calls would run on into the fields
    // behind it. An empty path is refused.
    if (!data || length < static_cast<size_t>(kTolvoReplyPathSize) || !memchr(data, 0, kTolvoReplyPathSize) || !data[0])
        return false;
    *path = reinterpret_cast<const char*>(data);
    if (length == static_cast<size_t>(kTolvoReplyPathSize))
        return true;
    if (length < static_cast<size_t>(kTolvoReplyBitmapOffset) + 40)
        return false;
    // The bitmap's header is copied out: the reply's data need not be aligned.
    unsigned char header[40];
    memcpy(header, data + kTolvoReplyBitmapOffset, sizeof(header));
    size_t bitmapSize = RasGetBMIFSize(header);
    // The size given by the header must equal the bytes received, so that storing the bitmap does
    // not read past the reply.
    return bitmapSize && bitmapSize == length - kTolvoReplyBitmapOffset;
}

LRESULT OnTolvoReply(ResultList* list, HWND view, WPARAM wParam, LPARAM lParam) {
    VexVMRecord* record = nullptr;
    if (!VexVMTranslateMessage(view, kTolvoReply, wParam, lParam, &record))
        return 1;
    const unsigned char* data = static_cast<const unsigned char*>(record->data);
    const char* path = nullptr;
    if (list->tolvoWindow && record->from == list->tolvoWindow && IsWellFormedReply(data, record->length, &path)) {
        bool moved = false;
        int index = MatchReplyToItem(list, path, &moved);
        if (moved)
            InvalidateListView(list);
        if (index >= 0 && record->length == static_cast<DWORD>(kTolvoReplyPathSize)) {
            // Tolvo made no thumbnail: the list decodes the file itself.
            LoadItemThumbnail(list, view, index, 1, nullptr, 0, false, true);
        } else if (index >= 0) {
            // Only the two low bytes of the flags are read here, enough as long as
            // kTolvoReplySmoothed lies within them.
            unsigned flags = data[kTolvoReplyFlagsOffset] | data[kTolvoReplyFlagsOffset + 1] << 8;
            LoadItemThumbnail(list, view, index, (flags & kTolvoReplySmoothed) ? 1 : 0, data, record->length, true,
                              true);
        }
    }
    // The path and the data point into the record, so it is freed only after the load has
    // returned.
    RasFree(record);
    return 1;
}
