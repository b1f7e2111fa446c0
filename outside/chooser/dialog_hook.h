#pragma once

#include <windows.h>

#include "outside/chooser/chooser.h"
#include "outside/chooser/picture_preview.h"

// The controls of the dialog's own part (template CHOOSERPREVIEW), beside the
// standard controls that the system places in the area of control 1119.
constexpr int kPreviewCaption = 2001;
constexpr int kPreviewPicture = 2002;
constexpr int kPreviewSizeText = 2003;

// What the hook works on for one dialog; lives on the caller's stack.
struct DialogSession {
    ChooserRequest* request;  // may be null: the dialog keeps its own place
    PicturePreview* preview;
};

// The hook of the open-file dialog (its lCustData is the DialogSession):
// places the dialog from the request's geometry when it is ready, updates
// the preview when the selection changes, and writes the dialog's geometry
// back into the request when it closes.
UINT_PTR CALLBACK OpenPictureHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
