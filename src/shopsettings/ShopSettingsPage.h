// One page of the shop settings dialog. The dialog runs the steps of its
// pages in page order:
//   InitPage     once, after the dialog has been built;
//   FillPage     before every showing, from a copy of the shop record (and
//                the settings the page shows);
//   SavePage     on OK: the page's controls into a copy of the record. It
//                changes nothing else, so a page that refuses its values
//                leaves the project and the settings as they were;
//   CommitPage   on OK, once every page has saved: whatever the page keeps
//                in the settings store, outside the record. The page keeps
//                what it replaced, for RevokePage;
//   RevokePage   when a later page's commit or the store of the record
//                failed: the settings the commit wrote go back as they were;
//   ApplyPage    once the project has accepted the record: what follows it
//                in the shop's model (products, pages). It cannot fail, so
//                OK changes either everything or nothing;
//   CancelPage   on Cancel, Escape or the close box;
//   TranslatePage after a change of the interface language.
// A step that fails gives a message for the owner through `error`.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/string.h>

class wxBitmapButton;
class wxSizer;
class wxStaticText;

namespace vostrell {

class CShopSettings;
struct StoreData;

class CShopSettingsPage : public wxPanel {
public:
    CShopSettingsPage(CShopSettings* dialog, wxWindow* parent, wxWindowID id, const wxSize& size = wxDefaultSize);

    // The translated label of the page's tab and the skin picture of the tab.
    virtual wxString GetPageLabel() const = 0;
    virtual wxString GetPictureName() const = 0;

    virtual bool InitPage() { return true; }
    virtual bool FillPage(const StoreData& store, wxString& error) = 0;
    virtual bool SavePage(StoreData& store, wxString& error) = 0;
    virtual bool CommitPage(const StoreData& /*store*/, wxString& /*error*/) { return true; }
    virtual void RevokePage() {}
    virtual void ApplyPage(const StoreData& /*store*/) {}
    virtual void CancelPage() {}
    virtual void TranslatePage() {}
    // The page's own skin pictures (beside its tab picture).
    virtual bool ChangePageSkin() { return true; }

    CShopSettings* GetShopSettings() const { return m_dialog; }

    // The field whose value SavePage last refused (null: none), shown to the
    // owner once told why: the page brings it into sight and gives it the
    // focus.
    wxWindow* GetRefusedField() const { return m_refusedField; }
    virtual void ShowRefusedField();

protected:
    // The look every section shares: a bold heading followed on its row by a
    // line over the rest of the width and, when `helpId` is given, a help
    // button. The heading goes to `heading`, the button to `help`.
    wxSizer* MakeHeadingRow(wxWindow* parent, const wxString& text, wxStaticText** heading, int helpId = 0,
                            wxBitmapButton** help = nullptr);
    // The information box behind a help button: caption, text, a link to a
    // help page of the maker's site (`linkPath`), the construction size, the
    // link's place (wxDefaultPosition: where the box puts it) and the final
    // size.
    void ShowHelp(const wxString& caption, const wxString& text, const wxString& linkCaption,
                  const wxString& linkPath, const wxSize& constructionSize, const wxPoint& linkPosition,
                  const wxSize& finalSize);
    // A picture of the main window's skin; false when the skin has none.
    bool GetSkinBitmap(const wxString& name, wxBitmap& picture) const;

    CShopSettings* m_dialog;
    wxWindow* m_refusedField = nullptr;
};

// The help box of the pages and of the dialogs they open, with `info` as
// its picture.
void ShowShopSettingsHelpBox(wxWindow* parent, const wxBitmap& info, const wxString& caption, const wxString& text,
                             const wxString& linkCaption, const wxString& linkPath, const wxSize& constructionSize,
                             const wxPoint& linkPosition, const wxSize& finalSize);

// The heading font of the pages and the smaller font of their counters.
wxFont ShopSettingsHeadingFont();
wxFont ShopSettingsCounterFont();

}  // namespace vostrell
