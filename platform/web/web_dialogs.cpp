// Boxes in a page. The page asks its one question, the full-screen one, in HTML
// before the production begins and passes the answer as an option: the answer's
// click is the gesture a page needs to go full screen and to play sound. A box
// cannot wait on a page's thread, so a question asked here finds none; a message is
// handed to the page's script, which shows it.
#include "platform/platform.h"

#include <emscripten/emscripten.h>

EM_JS(void, webShowOnPage, (const char* text, const char* caption),
      { Module['isolineMessage'](UTF8ToString(text), UTF8ToString(caption)); });

DialogAnswer platformAskYesNo(const char*, const char*, DialogIcon) { return DialogAnswer::Failed; }

void platformShowMessage(const char* text, const char* caption, DialogIcon) { webShowOnPage(text, caption); }
