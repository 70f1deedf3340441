// What a screen reader reads of a window beyond its window text: Windows'
// own proxy object (CreateStdAccessibleObject) answers for every window, and
// a window given a name, description or role of its own here is answered
// for by a thin object over that proxy which replaces just those. The
// window is subclassed on the first such call and answers WM_GETOBJECT for
// its client with that object; its entries go with the window. (This is
// what IAccPropServices does on Windows, done in the window itself, so it
// works wherever the standard proxies do.)
#include <oleacc.h>

#include <map>

#include "platform/window/win32/wwin.h"

namespace wn
{
namespace
{

// Windows identifies a subclass by procedure and id together, so installing and removing it must
// both pass this value.
constexpr UINT_PTR SUBCLASS_ID = 0x7A11;

// What one window answers for itself. The flags stand apart from the strings so that an empty name
// or description, once given, still replaces the proxy's; role needs no flag because 0 means none
// was given.
struct Overrides {
    bool hasName = false;
    std::wstring name;
    bool hasDescription = false;
    std::wstring description;
    long role = 0;
};

// An entry also records that its window is subclassed: Entry() adds both together and WM_NCDESTROY
// takes both away. Map nodes do not move, so a reference to one entry stays good while other
// windows gain theirs.
std::map<HWND, Overrides> overrides;

// True when the query is about the window itself and not one of its parts. CHILDID_SELF is 0, so a
// VT_I4 of 0 matches, while a VT_I4 of 3, the third element, does not and keeps the proxy's
// answer.
bool IsSelf(const VARIANT &child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The proxy's IAccessible with the window's own name, description and role.
class Object final : public IAccessible
{
  public:
    // Takes over the caller's reference to inner without an AddRef; the destructor gives it up.
    Object(HWND w, IAccessible *inner) : w_(w), inner_(inner) {}
    ~Object() { inner_->Release(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override
    {
        if (!out)
            return E_POINTER;
        // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all
        // three. A client asking for any of them stays on this object and sees the window's own
        // texts.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible *>(this);
            AddRef();
            return S_OK;
        }
        return inner_->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG n = --refs_;
        // The count was copied to n first because no member may be read once the object has
        // deleted itself.
        if (n == 0)
            delete this;
        return n;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *n) override { return inner_->GetTypeInfoCount(n); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo **t) override
    {
        return inner_->GetTypeInfo(i, l, t);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR *names, UINT n, LCID l, DISPID *ids) override
    {
        return inner_->GetIDsOfNames(iid, names, n, l, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID l, WORD f, DISPPARAMS *p, VARIANT *r,
                                     EXCEPINFO *e, UINT *a) override
    {
        return inner_->Invoke(id, iid, l, f, p, r, e, a);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **p) override { return inner_->get_accParent(p); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long *n) override { return inner_->get_accChildCount(n); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch **p) override
    {
        return inner_->get_accChild(c, p);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT c, BSTR *name) override
    {
        const Overrides *o = Find();
        if (o && o->hasName && IsSelf(c))
            return Text(o->name, name);
        return inner_->get_accName(c, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT c, BSTR *v) override { return inner_->get_accValue(c, v); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT c, BSTR *text) override
    {
        const Overrides *o = Find();
        if (o && o->hasDescription && IsSelf(c))
            return Text(o->description, text);
        return inner_->get_accDescription(c, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT c, VARIANT *role) override
    {
        const Overrides *o = Find();
        // A null role pointer is left to the proxy to answer, so nothing is written through it
        // here.
        if (o && o->role != 0 && IsSelf(c) && role) {
            VariantInit(role);
            role->vt = VT_I4;
            role->lVal = o->role;
            return S_OK;
        }
        return inner_->get_accRole(c, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT *s) override
    {
        return inner_->get_accState(c, s);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR *h) override { return inner_->get_accHelp(c, h); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *f, VARIANT c, long *t) override
    {
        return inner_->get_accHelpTopic(f, c, t);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR *k) override
    {
        return inner_->get_accKeyboardShortcut(c, k);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *c) override { return inner_->get_accFocus(c); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *c) override { return inner_->get_accSelection(c); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR *a) override
    {
        return inner_->get_accDefaultAction(c, a);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long f, VARIANT c) override { return inner_->accSelect(f, c); }
    HRESULT STDMETHODCALLTYPE accLocation(long *x, long *y, long *cx, long *cy, VARIANT c) override
    {
        return inner_->accLocation(x, y, cx, cy, c);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long d, VARIANT s, VARIANT *e) override
    {
        return inner_->accNavigate(d, s, e);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT *c) override
    {
        return inner_->accHitTest(x, y, c);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override { return inner_->accDoDefaultAction(c); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR n) override { return inner_->put_accName(c, n); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT c, BSTR v) override { return inner_->put_accValue(c, v); }

  private:
    // Looks the entry up afresh on each query instead of keeping a pointer: a client may hold this
    // object after the texts change or the window is gone. It then gets the new text, or, with the
    // entry erased, whatever the proxy answers.
    const Overrides *Find() const
    {
        auto it = overrides.find(w_);
        return it == overrides.end() ? nullptr : &it->second;
    }
    // Hands out a new BSTR that the caller must free. An empty text still allocates an empty BSTR,
    // so it returns S_OK; null means only that memory ran out.
    static HRESULT Text(const std::wstring &text, BSTR *out)
    {
        if (!out)
            return E_POINTER;
        *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    // Starts at 1 for the creator's own reference, which AccessProc releases.
    ULONG refs_ = 1;
    HWND w_;
    IAccessible *inner_;
};

LRESULT CALLBACK AccessProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR)
{
    // OBJID_CLIENT is -4. In a 64-bit process lp may arrive as 0x00000000FFFFFFFC, which would not
    // equal -4 as it stands; cutting it to 32 bits and reading that as signed gives -4 however it
    // was extended. Requests for other objects take the default path.
    if (msg == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(lp)) == OBJID_CLIENT) {
        IAccessible *inner = nullptr;
        // If no proxy can be made, the message falls through to DefSubclassProc and the window
        // answers as it would without overrides.
        if (SUCCEEDED(CreateStdAccessibleObject(w, OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void **>(&inner)))) {
            Object *object = new Object(w, inner);
            LRESULT result = LresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible *>(object));
            // LresultFromObject takes the references it needs, so this drops only the creation
            // one. Should it fail, the object is deleted here and its error code is the answer.
            object->Release();
            return result;
        }
    } else if (msg == WM_NCDESTROY) {
        // Windows reuses handles. An entry left behind would give a later window the old texts,
        // and Entry(), finding it, would not subclass that window.
        overrides.erase(w);
        RemoveWindowSubclass(w, AccessProc, SUBCLASS_ID);
    }
    return DefSubclassProc(w, msg, wp, lp);
}

// Finds or makes the window's entry, subclassing the window only when the entry is new.
// SetWindowSubclass works only on the thread that owns the window, so the first call for a window
// must come from there.
Overrides &Entry(Native n)
{
    HWND w = W(n);
    auto it = overrides.find(w);
    if (it == overrides.end()) {
        it = overrides.emplace(w, Overrides{}).first;
        SetWindowSubclass(w, AccessProc, SUBCLASS_ID, 0);
    }
    return it->second;
}

} // namespace

void GiveAccessibleName(Native w, const std::wstring &name)
{
    Overrides &o = Entry(w);
    o.hasName = true;
    o.name = name;
    // Sent after the name is stored, since a screen reader may ask for it at once. The object and
    // child ids name the same object that AccessProc answers for.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, W(w), OBJID_CLIENT, CHILDID_SELF);
}

// An empty description hides the proxy's rather than restoring it, as the flag is never cleared
// while the entry lives.
void GiveAccessibleDescription(Native w, const std::wstring &description)
{
    Overrides &o = Entry(w);
    o.hasDescription = true;
    o.description = description;
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, W(w), OBJID_CLIENT, CHILDID_SELF);
}

void GiveAccessibleRole(Native w, AccessibleRole role)
{
    // Stays 0 for a value the switch does not list, which get_accRole takes as no role of its own.
    long msaa = 0;
    switch (role) {
    case AccessibleRole::Dialog:
        msaa = ROLE_SYSTEM_DIALOG;
        break;
    case AccessibleRole::Alert:
        msaa = ROLE_SYSTEM_ALERT;
        break;
    case AccessibleRole::StatusBar:
        msaa = ROLE_SYSTEM_STATUSBAR;
        break;
    }
    Entry(w).role = msaa;
}

Native MakeStatusObject(Native frame)
{
    // Unseen: the status text is shown in the client; this is the object a
    // screen reader finds it in, as it finds a status bar's.
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 0, 0, W(frame), nullptr, Instance(), nullptr);
    // Without a window there is nothing to subclass, so no entry is made under a null handle.
    // Otherwise the window, being a child, is destroyed with the frame, and its WM_NCDESTROY
    // clears the entry.
    if (w)
        GiveAccessibleRole(N(w), AccessibleRole::StatusBar);
    return N(w);
}

} // namespace wn
