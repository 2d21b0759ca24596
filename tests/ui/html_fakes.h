#pragma once
/* A stand-in for the browser's document in the host tests: a document whose window's current
   event carries a message text, written in C against the interfaces' C layout so that only the
   methods the host calls need a body. */
#include <windows.h>
#include <ole2.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Where the chain from the document to the message text breaks. */
enum FakeHtmlBreak {
  kFakeHtmlWhole = 0,
  kFakeHtmlNoDocument = 1, /* no HTML document interface */
  kFakeHtmlNoWindow = 2,   /* the document has no window */
  kFakeHtmlNoEvent = 3,    /* the window has no current event */
  kFakeHtmlNoText = 4      /* the event has no "messageText" property */
};

typedef struct FakeHtml FakeHtml;

FakeHtml* CreateFakeHtml(const wchar_t* messageText, enum FakeHtmlBreak breakAt);
/* The document, as the browser hands it to its host in a variant. */
IUnknown* FakeHtmlDocument(FakeHtml* html);
/* References held on the three objects beyond the creator's: 0 when every caller released. */
long FakeHtmlOutstanding(const FakeHtml* html);
void DestroyFakeHtml(FakeHtml* html);

#ifdef __cplusplus
}
#endif
