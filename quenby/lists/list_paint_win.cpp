/*
 * Paints the thumbnail grid in two ways: whole cells for the paint message, and frames or single
 * cells directly through a window DC between paint messages. Each item's FrameShown flag records
 * which frame is on screen, so a selection change needs to redraw only the items whose flag
 * disagrees with their selection. The rubber band is drawn with XOR, where a second identical
 * drawing removes the first. Its end points and shown state are therefore kept in the list, and
 * code that paints over it must take it off first and put it back afterwards.
 */
#include "quenby/lists/list_paint.h"

#include <vfw.h>

#include <string.h>

#include "common/bmif_header.h"
#include "outside/bitmill/bitmill.h"
#include "quenby/commands/image_store.h"
#include "quenby/commands/scoped_gdi.h"
#include "quenby/commands/stretch_draw.h"
#include "quenby/lists/list_display.h"
#include "quenby/lists/list_services.h"
#include "quenby/lists/list_view.h"
#include "quenby/lists/path_compare.h"

namespace {

// Cell rectangles are used as system rectangles, so fills and frames leave
// out their right and bottom edge.
RECT ToRect(const ListRect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

void DrawThumbnail(ResultList* list, HDC dc, const ResultItem& item, const ListRect& box, const void* block) {
    ThumbnailPlacement p = PlaceThumbnail(list->geometry, box, item.thumbWidth, item.thumbHeight);
    BITMAPINFO* header = const_cast<BITMAPINFO*>(static_cast<const BITMAPINFO*>(block));
    // The block is a bitmap header, its colour table and the pixels in one piece, so the pixels
    // start at an offset that depends on the number of colours.
    const unsigned char* pixels =
        static_cast<const unsigned char*>(block) + BmifPixelOffset(RasGetColorCntFromBMIF(block));
    if (HDRAWDIB drawDib = static_cast<HDRAWDIB>(ListDrawDib())) {
        DrawDibDraw(drawDib, dc, p.x, p.y, p.width, p.height, &header->bmiHeader, const_cast<unsigned char*>(pixels), 0,
                    0, item.thumbWidth, item.thumbHeight, DDF_BACKGROUNDPAL);
        return;
    }
    // COLORONCOLOR drops surplus lines instead of merging them. The old mode is put back because
    // the same DC goes on to draw the rest of the cell.
    int oldMode = SetListStretchMode(dc, COLORONCOLOR);
    StretchDib(dc, p.x, p.y, p.width, p.height, 0, 0, item.thumbWidth, item.thumbHeight, pixels, header, DIB_RGB_COLORS,
               SRCCOPY);
    SetListStretchMode(dc, oldMode);
}

void DrawScoreLabel(HDC dc, const ResultItem& item, const ListRect& box) {
    char text[32];
    FormatScoreLabel(text, sizeof(text), item.score);
    COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    // The opaque mode fills the text's background with white, which keeps the score readable on
    // top of the thumbnail.
    int oldMode = SetBkMode(dc, OPAQUE);
    TextOutA(dc, box.left, box.top, text, static_cast<int>(strlen(text)));
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
}

// Has the form FitTextLength calls back with; the context pointer carries the DC, whose selected
// font decides the width.
int MeasureText(void* context, const char* text, int length) {
    SIZE size = {0, 0};
    GetTextExtentPoint32A(static_cast<HDC>(context), text, length, &size);
    return size.cx;
}

int MeasureWideText(HDC dc, const wchar_t* text, int length) {
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text, length, &size);
    return size.cx;
}

// The file name, cut at its end until it fits the box. The cut is made on
// whole characters of the system code page (a double-byte or UTF-8
// sequence is never split, which would show a broken glyph); a name that
// cannot be converted is cut byte by byte.
void DrawFileName(HDC dc, const ResultItem& item, const ListRect& box) {
    const char* name = FindFileNamePart(item.path);
    int boxWidth = box.right - box.left;
    COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    wchar_t wide[kPathBufferSize];
    // With -1 as input length the count includes the terminator, hence the minus one: "cat.jpg"
    // converts to 8 and gives 7. A failed conversion returns 0 and so gives -1, which selects the
    // byte branch below. An empty name skips the call and gets 0, so it is not taken for a
    // failure.
    int length = name[0] ? MultiByteToWideChar(CP_ACP, 0, name, -1, wide, kPathBufferSize) - 1 : 0;
    if (length >= 0) {
        while (length > 0 && MeasureWideText(dc, wide, length) > boxWidth) {
            --length;
            // When the character just cut is the second half of a surrogate pair, the first half
            // goes too. With a pair at 3 and 4, a length of 5 drops to 4 and then to 3.
            if (length > 0 && IS_LOW_SURROGATE(wide[length]) && IS_HIGH_SURROGATE(wide[length - 1]))
                --length;
        }
        int textWidth = MeasureWideText(dc, wide, length);
        // The name is centred under the picture: a box 100 wide and a text 60 wide give an offset
        // of 20. Its top is at the bottom edge of the box.
        TextOutW(dc, box.left + (boxWidth - textWidth) / 2, box.bottom, wide, length);
    } else {
        length = FitTextLength(name, boxWidth, MeasureText, dc);
        int textWidth = MeasureText(dc, name, length);
        TextOutA(dc, box.left + (boxWidth - textWidth) / 2, box.bottom, name, length);
    }
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
}

void DrawOutline(HDC dc, ListPoint a, ListPoint b) {
    int x0 = a.x < b.x ? a.x : b.x, x1 = a.x < b.x ? b.x : a.x;
    int y0 = a.y < b.y ? a.y : b.y, y1 = a.y < b.y ? b.y : a.y;
    MoveToEx(dc, x0, y0, nullptr);
    // A band without width or height is drawn as one line. Going around all four sides would pass
    // over the same pixels twice, and under XOR the second pass would wipe out the first.
    if (x0 == x1 || y0 == y1) {
        LineTo(dc, x1, y1);
        return;
    }
    LineTo(dc, x1, y0);
    LineTo(dc, x1, y1);
    LineTo(dc, x0, y1);
    LineTo(dc, x0, y0);
}

// XORs a band outline between two document points with a dashed white pen.
void XorBandOutline(ResultList* list, HDC dc, ListPoint start, ListPoint end) {
    ScopedGdiObject<HPEN> pen(CreatePen(PS_DASH, 1, RGB(255, 255, 255)));
    // Declared after the pen, so it is destroyed before it: a pen has to leave the DC before it
    // can be deleted.
    ScopedSelectObject penSelection(dc, pen.get());
    int oldRop = SetROP2(dc, R2_XORPEN);
    int scrollY = list->geometry.scrollY;
    // Document points become client points by taking off the scroll offset, so y 500 at scrollY
    // 360 is drawn at 140.
    DrawOutline(dc, ListPoint{start.x, start.y - scrollY}, ListPoint{end.x, end.y - scrollY});
    SetROP2(dc, oldRop);
}

}  // namespace

void PaintListCell(ResultList* list, HDC dc, int index) {
    const ListGeometry& g = list->geometry;
    RECT background = ToRect(CellBackgroundRect(g, index));
    FillRect(dc, &background, GetSysColorBrush(COLOR_WINDOW));
    if (index < 0 || index >= list->count)
        return;
    const ResultItem& item = list->items[index];
    ListRect box = CellImageBox(g, index);
    int boxWidth = 0, boxHeight = 0;
    const void* block = GetPoolImage(list->poolId, item.imageId, &boxWidth, &boxHeight);
    // The stored thumbnail size is the source size of the drawing, so an item without a positive
    // width and height gets the placeholder even when its image exists.
    if (block && item.thumbWidth > 0 && item.thumbHeight > 0) {
        DrawThumbnail(list, dc, item, box, block);
    } else {
        RECT placeholder = ToRect(box);
        FillRect(dc, &placeholder, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    // Selected before both texts, because the name is measured as well as drawn with the DC's
    // current font.
    HGDIOBJ oldFont = SelectObject(dc, ListFont());
    if (ListHasScores(*list))
        DrawScoreLabel(dc, item, box);
    DrawFileName(dc, item, box);
    SelectObject(dc, oldFont);
    // Comes last, since the background fill has wiped the old frame; it also brings FrameShown
    // back in step with the screen.
    DrawItemFrame(list, dc, index, IsItemShownSelected(item));
}

void DrawItemFrame(ResultList* list, HDC dc, int index, bool state) {
    if (index < 0 || index >= list->count)
        return;
    // Recomputed for every frame, so a change of the system colours shows
    // at the next repaint.
    COLORREF colour = state ? ChooseSelectionColour(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT))
                            : GetSysColor(COLOR_WINDOW);
    HBRUSH brush = CreateSolidBrush(colour);
    if (brush) {
        RECT frame = ToRect(CellBackgroundRect(list->geometry, index));
        FrameRect(dc, &frame, brush);
        // The second rectangle lies one pixel further in, which makes the frame two pixels thick.
        InflateRect(&frame, -1, -1);
        FrameRect(dc, &frame, brush);
        DeleteObject(brush);
    }
    ResultItem& item = list->items[index];
    item.flags = state ? (item.flags | kItemFrameShown) : (item.flags & ~kItemFrameShown);
}

void RedrawChangedFrames(ResultList* list) {
    HWND view = ListWindow(list);
    if (!view || list->count == 0)
        return;
    RECT client;
    GetClientRect(view, &client);
    // The cells under the top-left and bottom-right client pixels bound the items in view. Either
    // hit can lie outside the list, so both are clamped: with 10 items, a last hit of 14 becomes
    // 9. The empty list was turned away above, as count - 1 would be -1.
    int first = HitTestCell(list->geometry, 0, 0).index;
    int last = HitTestCell(list->geometry, client.right - 1, client.bottom - 1).index;
    first = first < 0 ? 0 : (first >= list->count ? list->count - 1 : first);
    last = last < 0 ? 0 : (last >= list->count ? list->count - 1 : last);
    HDC dc = GetDC(view);
    if (!dc)
        return;
    for (int i = first; i <= last; ++i) {
        const ResultItem& item = list->items[i];
        bool shown = (item.flags & kItemFrameShown) != 0;
        if (shown != IsItemShownSelected(item))
            DrawItemFrame(list, dc, i, !shown);
    }
    ReleaseDC(view, dc);
}

void PaintCellIfVisible(ResultList* list, HWND view, int index) {
    if (!view)
        return;
    RECT client, cell = ToRect(CellRect(list->geometry, index)), overlap;
    // The cell rectangle's right and bottom edges belong to the cell, while a system rectangle
    // excludes them, so one pixel is added on each side.
    ++cell.right;
    ++cell.bottom;
    GetClientRect(view, &client);
    if (!IntersectRect(&overlap, &client, &cell))
        return;
    HDC dc = GetDC(view);
    if (!dc)
        return;
    PaintListCell(list, dc, index);
    ReleaseDC(view, dc);
}

void InvalidateListCell(ResultList* list, int index) {
    HWND view = ListWindow(list);
    if (!view || list->count <= 0 || index < 0 || index >= list->count)
        return;
    RECT cell = ToRect(CellRect(list->geometry, index));
    ++cell.right;
    ++cell.bottom;
    // No erasing is asked for, because PaintListCell fills the cell's background itself.
    InvalidateRect(view, &cell, FALSE);
}

void InvalidateListView(ResultList* list) {
    if (list->window)
        InvalidateRect(ListWindow(list), nullptr, TRUE);
}

void DrawRubberBand(ResultList* list, HDC dc, ListPoint start, ListPoint end, bool show) {
    ListInteraction& band = list->interaction;
    if (band.bandShown) {
        // Erases with the stored points, not the new ones, because only the identical outline
        // cancels what is on screen.
        XorBandOutline(list, dc, band.bandStart, band.bandEnd);
        band.bandShown = 0;
    }
    if (show) {
        XorBandOutline(list, dc, start, end);
        band.bandStart = start;
        band.bandEnd = end;
        band.bandShown = 1;
    }
}

LRESULT PaintListView(ResultList* list, HWND view) {
    RECT update;
    // Has to be read before BeginPaint, which validates the update region and leaves nothing to
    // query.
    if (!GetUpdateRect(view, &update, FALSE))
        return 1;
    const ListGeometry& g = list->geometry;
    VisibleRange range = ComputeVisibleRange(g, ListRect{update.left, update.top, update.right, update.bottom});
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(view, &ps);
    if (!dc)
        return 1;
    bool bandWasShown = list->interaction.bandShown != 0;
    ListPoint start = list->interaction.bandStart, end = list->interaction.bandEnd;
    // The band is lifted before the cells are painted and drawn again after them. Cells painted
    // over a shown band would leave the next XOR drawing without its counterpart. Both drawings
    // are clipped to the update region, so the band outside it stays as it is.
    if (bandWasShown)
        DrawRubberBand(list, dc, start, end, false);
    // Only the lower end is clamped; PaintListCell copes with indices past the last item by
    // filling just their background.
    for (int i = range.firstIndex < 0 ? 0 : range.firstIndex; i <= range.lastIndex; ++i) {
        if (IsInVisibleRange(g, range, i))
            PaintListCell(list, dc, i);
    }
    if (bandWasShown)
        DrawRubberBand(list, dc, start, end, true);
    EndPaint(view, &ps);
    return 1;
}

LRESULT EraseListBackground(ResultList* list, HWND view, HDC dc) {
    RECT client;
    GetClientRect(view, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    // The fill wiped the band inside the update region while the rest of the
    // band stays on screen. Putting it back keeps the XOR pairs of the paint
    // that follows in step, so no stray dashes remain between the cells.
    if (list->interaction.bandShown)
        XorBandOutline(list, dc, list->interaction.bandStart, list->interaction.bandEnd);
    // A nonzero answer tells the system that the background has been erased.
    return 1;
}
