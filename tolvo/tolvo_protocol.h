#pragma once

// What passes between a list view and its Tolvo process, the helper that
// makes thumbnails in a process of its own: the message numbers and the
// layouts of the request and reply data. Both sides include this header and
// nothing of each other.

// Messages from a list view to its Tolvo window; lParam is always the view.
constexpr unsigned kTolvoAttach = 1536;      // wParam 0
constexpr unsigned kTolvoDetach = 1537;      // wParam 0: the view goes away
constexpr unsigned kTolvoRequest = 1538;     // relayed with a ThumbnailRequest block
constexpr unsigned kTolvoCancel = 1539;      // forget the requests not yet answered
constexpr unsigned kTolvoSize = 1541;        // wParam: thumbnail size in pixels
constexpr unsigned kTolvoBackground = 1543;  // wParam: background colour (0x00BBGGRR)
// Tolvo's relayed answer to the view, carrying a ThumbnailReply.
constexpr unsigned kTolvoReply = 1280;

// The window class of every instance; an instance's window name is "Tolvo"
// followed by its view's handle in decimal.
constexpr char kTolvoClassName[] = "TolvoClass";
constexpr char kTolvoNamePrefix[] = "Tolvo";

// The largest side of a drawn thumbnail; smooth thumbnails are made at twice
// that size and reduced by the view.
constexpr int kTolvoThumbnailSize = 96;

// ThumbnailRequest: records back to back, no alignment, each the flags (4
// bytes, little-endian) and the picture's full path with its terminating
// zero: 5 + n bytes for a path of n bytes.
constexpr unsigned kTolvoRequestHeadBytes = 4;
constexpr unsigned kTolvoRequestSmooth = 1u << 2;  // the other bits are 0

// ThumbnailReply: the path in a 512-byte field (zero-terminated), then the
// picture's width, height and file type code, 8 reserved bytes and the flags
// (4 bytes each, little-endian), then the thumbnail as a BMIF block. A reply
// of the path alone means that no thumbnail could be made; a path that does
// not fit the field is never answered.
constexpr int kTolvoReplyPathSize = 512;
constexpr int kTolvoReplyWidthOffset = 512;
constexpr int kTolvoReplyHeightOffset = 516;
constexpr int kTolvoReplyTypeOffset = 520;
constexpr int kTolvoReplyReservedOffset = 524;
constexpr int kTolvoReplyFlagsOffset = 532;
constexpr int kTolvoReplyBitmapOffset = 536;
constexpr unsigned kTolvoReplyLoaderFlagA = 1u << 0;
constexpr unsigned kTolvoReplyLoaderFlagB = 1u << 1;
constexpr unsigned kTolvoReplySmoothed = 1u << 2;
constexpr unsigned kTolvoReplyLzwKnown = 1u << 4;
constexpr unsigned kTolvoReplyUsesLzw = 1u << 5;
