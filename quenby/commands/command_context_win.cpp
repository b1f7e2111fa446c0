/*
 * Keeps the owner window, language and status callback in one global that the setters overwrite
 * and the getters read; until set, they are null, English and no status output.
 */
#include "quenby/commands/command_context.h"

namespace {

struct CommandContext {
    HWND owner;
    int japanese;
    void (*showStatus)(const char* text);
};

CommandContext gContext = {nullptr, 0, nullptr};

}  // namespace

void SetCommandOwnerWindow(HWND owner) {
    gContext.owner = owner;
}

HWND CommandOwnerWindow() {
    return gContext.owner;
}

void SetCommandLanguage(int japanese) {
    gContext.japanese = japanese ? 1 : 0;
}

int CommandsInJapanese() {
    return gContext.japanese;
}

void SetCommandStatusLine(void (*show)(const char* text)) {
    gContext.showStatus = show;
}

void ShowCommandStatus(const char* text) {
    if (gContext.showStatus)
        gContext.showStatus(text);
}
