/*
 * Fakes an HTML document whose parent window's event carries a messageText property, all in one
 * heap block, for code that walks from document to window to event through COM. The three
 * interface structs are fields of FakeHtml, and each method finds the block from its interface
 * pointer with OUTER. All of them share one reference count, which starts at zero and is only
 * counted, never used to free. breakAt picks one step of the walk to fail, and FakeHtmlOutstanding
 * shows whether the caller released everything it acquired before DestroyFakeHtml frees the block.
 */
#include "tests/ui/html_fakes.h"

#include <mshtml.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

struct FakeHtml {
  IHTMLDocument2 document;
  IHTMLWindow2 window;
  IDispatch event;
  long references;
  BSTR text;
  enum FakeHtmlBreak breakAt;
};

/* Subtracts the member's offset from its address: given &html->window, it yields html. */
#define OUTER(pointer, member) ((FakeHtml*)((char*)(pointer)-offsetof(FakeHtml, member)))

/* A successful QueryInterface hands back the same interface and counts one reference, as COM
   requires. */
static HRESULT Answer(void** ppv, void* object, long* references) {
  *ppv = object;
  ++*references;
  return S_OK;
}

static HRESULT STDMETHODCALLTYPE DocumentQueryInterface(IHTMLDocument2* self, REFIID riid, void** ppv) {
  FakeHtml* html = OUTER(self, document);
  if (IsEqualIID(riid, &IID_IUnknown) || IsEqualIID(riid, &IID_IDispatch)) return Answer(ppv, self, &html->references);
  /* With kFakeHtmlNoDocument the object still answers as IUnknown and IDispatch but refuses
     IHTMLDocument2. */
  if (IsEqualIID(riid, &IID_IHTMLDocument2) && html->breakAt != kFakeHtmlNoDocument) {
    return Answer(ppv, self, &html->references);
  }
  *ppv = NULL;
  return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE DocumentAddRef(IHTMLDocument2* self) {
  return (ULONG)++OUTER(self, document)->references;
}
static ULONG STDMETHODCALLTYPE DocumentRelease(IHTMLDocument2* self) {
  return (ULONG)--OUTER(self, document)->references;
}

static HRESULT STDMETHODCALLTYPE DocumentParentWindow(IHTMLDocument2* self, IHTMLWindow2** window) {
  FakeHtml* html = OUTER(self, document);
  /* kFakeHtmlNoWindow makes get_parentWindow fail outright with E_FAIL. */
  if (html->breakAt == kFakeHtmlNoWindow) return E_FAIL;
  ++html->references;
  *window = &html->window;
  return S_OK;
}

static HRESULT STDMETHODCALLTYPE WindowQueryInterface(IHTMLWindow2* self, REFIID riid, void** ppv) {
  FakeHtml* html = OUTER(self, window);
  if (IsEqualIID(riid, &IID_IUnknown) || IsEqualIID(riid, &IID_IHTMLWindow2))
    return Answer(ppv, self, &html->references);
  *ppv = NULL;
  return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE WindowAddRef(IHTMLWindow2* self) { return (ULONG)++OUTER(self, window)->references; }
static ULONG STDMETHODCALLTYPE WindowRelease(IHTMLWindow2* self) { return (ULONG)--OUTER(self, window)->references; }

static HRESULT STDMETHODCALLTYPE WindowEvent(IHTMLWindow2* self, IHTMLEventObj** event) {
  FakeHtml* html = OUTER(self, window);
  /* kFakeHtmlNoEvent reports success with a null event, so callers must check the pointer as well
     as the HRESULT. */
  if (html->breakAt == kFakeHtmlNoEvent) {
    *event = NULL;
    return S_OK;
  }
  ++html->references;
  *event = (IHTMLEventObj*)&html->event;
  return S_OK;
}

static HRESULT STDMETHODCALLTYPE EventQueryInterface(IDispatch* self, REFIID riid, void** ppv) {
  FakeHtml* html = OUTER(self, event);
  if (IsEqualIID(riid, &IID_IUnknown) || IsEqualIID(riid, &IID_IDispatch)) return Answer(ppv, self, &html->references);
  *ppv = NULL;
  return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE EventAddRef(IDispatch* self) { return (ULONG)++OUTER(self, event)->references; }
static ULONG STDMETHODCALLTYPE EventRelease(IDispatch* self) { return (ULONG)--OUTER(self, event)->references; }

static HRESULT STDMETHODCALLTYPE EventIDsOfNames(IDispatch* self, REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                                 DISPID* ids) {
  FakeHtml* html = OUTER(self, event);
  (void)riid;
  (void)lcid;
  /* Only a lookup of exactly one name, messageText, succeeds, and kFakeHtmlNoText makes even that
     fail. */
  if (count != 1 || html->breakAt == kFakeHtmlNoText || wcscmp(names[0], L"messageText") != 0) {
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  /* This fake gives messageText dispatch ID 7, and Invoke accepts only that ID. */
  ids[0] = 7;
  return S_OK;
}

static HRESULT STDMETHODCALLTYPE EventInvoke(IDispatch* self, DISPID id, REFIID riid, LCID lcid, WORD flags,
                                             DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                             UINT* argument) {
  FakeHtml* html = OUTER(self, event);
  (void)riid;
  (void)lcid;
  (void)params;
  (void)exception;
  (void)argument;
  if (id != 7 || flags != DISPATCH_PROPERTYGET || result == NULL) return DISP_E_MEMBERNOTFOUND;
  result->vt = VT_BSTR;
  /* Each call returns a fresh copy of the text, which the caller frees along with the VARIANT. */
  result->bstrVal = SysAllocString(html->text);
  return S_OK;
}

/* Only the named slots are set; every other slot of each table is null. */
static IHTMLDocument2Vtbl documentMethods = {
    .QueryInterface = DocumentQueryInterface,
    .AddRef = DocumentAddRef,
    .Release = DocumentRelease,
    .get_parentWindow = DocumentParentWindow,
};

static IHTMLWindow2Vtbl windowMethods = {
    .QueryInterface = WindowQueryInterface,
    .AddRef = WindowAddRef,
    .Release = WindowRelease,
    .get_event = WindowEvent,
};

static IDispatchVtbl eventMethods = {
    .QueryInterface = EventQueryInterface,
    .AddRef = EventAddRef,
    .Release = EventRelease,
    .GetIDsOfNames = EventIDsOfNames,
    .Invoke = EventInvoke,
};

FakeHtml* CreateFakeHtml(const wchar_t* messageText, enum FakeHtmlBreak breakAt) {
  /* calloc zeroes the block, so the reference count starts at 0. */
  FakeHtml* html = calloc(1, sizeof *html);
  html->document.lpVtbl = &documentMethods;
  html->window.lpVtbl = &windowMethods;
  html->event.lpVtbl = &eventMethods;
  /* The text is copied, so messageText need not outlive the fake. */
  html->text = SysAllocString(messageText);
  html->breakAt = breakAt;
  return html;
}

/* No reference is added here, so the count reflects only what the code under test acquires. */
IUnknown* FakeHtmlDocument(FakeHtml* html) { return (IUnknown*)&html->document; }

long FakeHtmlOutstanding(const FakeHtml* html) { return html->references; }

void DestroyFakeHtml(FakeHtml* html) {
  SysFreeString(html->text);
  /* The block is freed whatever the reference count is. */
  free(html);
}
