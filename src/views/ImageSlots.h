// The product detail view's picture strip: one large slot and, under it, four
// small ones. A slot paints one picture with a thin grey frame, loads a
// picture file (double-click or dropped files) and starts a drag of its own
// picture, which another slot or the detail view's bin receives as the
// slot's window id in decimal ("16002").
//
// The strip keeps no product data beyond what its slots show: the owner
// writes every change to the model, which reads the slots back after a
// reordering (CProductManager::ReArrangeImages).
#pragma once

#include "model/CatalogueRecords.h"
#include "model/CatalogueViews.h"

#include <wx/bitmap.h>
#include <wx/dnd.h>
#include <wx/image.h>
#include <wx/window.h>

#include <cstdint>
#include <vector>

namespace vostrell {

class CThumbManager;

// Window ids of the slots: the large slot, then the four small ones.
enum : int32_t {
    ID_IMAGE_SLOT_FIRST = 16000,
    ID_IMAGE_SLOT_LAST = 16004,
};
constexpr int kImageSlotCount = 5;
constexpr int kLargeSlotSize = 248;
constexpr int kSmallSlotSize = 56;
constexpr int kSlotGap = 8;

// The slot's place in a strip created at (x, y): index 0 is the large slot,
// 1 to 4 the small row under it.
wxPoint ImageSlotPosition(int index, int x, int y);
wxSize ImageSlotSize(int index);

// A picture placed in a slot of width x height: a mask colour turned white,
// a picture larger than the slot scaled down to fit (proportions kept, never
// enlarged), centred on white. False for an empty picture or slot.
bool PlaceSlotPicture(const wxImage& picture, int width, int height, wxImage& placed);

// The number at the start of a dragged text, read as strtol reads it in
// base 10 (leading blanks and a sign allowed; 0 when the text does not start
// with a number), clamped to the 32-bit range.
int32_t ReadSlotText(const wxString& text);

// One slot of the strip.
class CImageProduct : public wxWindow, public IImageProduct {
public:
    // Told of every picture file loaded into the slot: (user data, picture as
    // read, path, slot id).
    typedef void (*LoadedCallback)(void* userData, const wxImage& picture, const wxString& path,
                                   int32_t slotId);
    // Told of a text dropped on the slot: (user data, text, slot id).
    typedef void (*DropCallback)(void* userData, const wxString& text, int32_t slotId);

    CImageProduct(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  const wxBitmap& bitmap, void* loadedUserData, void* dropUserData);
    ~CImageProduct() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                const wxBitmap& bitmap, void* loadedUserData, void* dropUserData);

    bool IsLoaded(bool& loaded) const override;
    bool GetImage(wxBitmap& bitmap) const;
    bool GetImage(wxImage& image) const override;
    bool GetPath(wxString& path) const override;
    bool GetKeptCopy(wxString& copy) const override;
    // The picture at its own size: the file read again when the slot has a
    // path (falling back to the painted picture when the file is gone),
    // else the painted picture.
    bool GetOriginalImage(wxImage& image) const;

    // Paints the bitmap as it is, unscaled. Loaded flag and path stay.
    bool SetImage(const wxBitmap& bitmap);
    // Places the picture in the slot and paints it. Loaded flag and path stay.
    bool SetImage(const wxImage& image);
    // The strip's writers of the slot's state.
    bool SetLoaded(bool loaded);
    // A new path forgets the copy kept of the earlier picture.
    bool SetPath(const wxString& path);
    // The copy the product keeps of the slot's picture (read instead of
    // its file while there is one).
    bool SetKeptCopy(const wxString& copy);

    // Asks the owner for a picture file and loads it; false on Cancel.
    bool LoadImage();
    // Reads the file, places and paints it, keeps its path, marks the slot
    // loaded and tells the loaded callback. False, with the slot unchanged,
    // when the file cannot be read.
    bool LoadImageFromPath(const wxString& path);

    // The frame is drawn around this rectangle (the painted bitmap).
    void UpdateFrameRect();
    wxRect GetFrameRect() const { return wxRect(m_left, m_top, m_right - m_left, m_bottom - m_top); }
    bool IsInitialized() const { return m_initialized; }
    DropCallback GetDropCallback() const { return m_dropCallback; }
    void* GetDropUserData() const { return m_dropUserData; }

    // The text a drag of this slot carries.
    wxString GetDragText() const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSimpleLeft(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void StartDrag();

    bool m_initialized = false;
    bool m_loaded = false;
    wxBitmap m_bitmap;
    wxString m_path;
    wxString m_keptCopy;
    LoadedCallback m_loadedCallback = nullptr;
    void* m_loadedUserData = nullptr;
    DropCallback m_dropCallback = nullptr;
    void* m_dropUserData = nullptr;
    bool m_dragEnabled = false;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    bool m_framed = false;
    // A drag starts once the pointer, with the button held since it was
    // pressed on this slot, passes the system's drag threshold.
    bool m_pressed = false;
    wxPoint m_pressPoint;
};

// The drop target of a slot: a dragged slot (Unicode text, preferred) or a
// list of picture files.
class CMultiDragNDrop : public wxDropTarget {
public:
    CMultiDragNDrop(CImageProduct* slot, CImageProduct::DropCallback callback, void* userData,
                    int32_t slotId);

    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;
    virtual bool OnDropText(wxCoord x, wxCoord y, const wxString& text);
    virtual bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files);

private:
    wxDataObjectComposite* m_composite;  // owned by the base class
    wxTextDataObject* m_text;            // owned by the composite
    wxFileDataObject* m_files;           // owned by the composite
    CImageProduct::DropCallback m_callback;
    void* m_userData;
    int32_t m_slotId;
    CImageProduct* m_slot;
};

// The drop target of the detail view's bin: receives a dragged slot's text
// and tells its owner of the drag entering and leaving.
class CImageBinDrop : public wxTextDropTarget {
public:
    typedef void (*DropCallback)(void* userData, const wxString& text);
    typedef void (*NotifyCallback)(void* userData);

    CImageBinDrop() = default;

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult suggested) override;
    void OnLeave() override;
    bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override;

    DropCallback m_dropCallback = nullptr;
    NotifyCallback m_enterCallback = nullptr;
    NotifyCallback m_leaveCallback = nullptr;
    void* m_userData = nullptr;
};

// The strip of five slots.
class CThumbManager {
public:
    // (user data, picture as read, bitmap painted in the slot, path, index).
    typedef void (*LoadedCallback)(void* userData, const wxImage& picture, const wxBitmap& painted,
                                   const wxString& path, int32_t index);
    // (user data, the slots, index = position).
    typedef void (*RearrangedCallback)(void* userData, const std::vector<CImageProduct*>& slots);

    CThumbManager(wxWindow* parent, const wxBitmap& largePlaceholder,
                  const wxBitmap& smallPlaceholder, LoadedCallback loaded,
                  RearrangedCallback rearranged, void* userData, int x, int y);
    ~CThumbManager();

    bool IsInitialized() const { return m_initialized; }
    const std::vector<CImageProduct*>& GetSlots() const { return m_slots; }

    // Fills slot i from entry i: a set entry's file is read again and
    // placed, the slot loaded with its path; an unset entry shows the slot's
    // placeholder, not loaded, without a path. A set entry whose file cannot
    // be read (gone, or behind another user's link) shows the entry's
    // picture when it brings one, else the placeholder; it stays loaded.
    bool SetAllImages(const std::vector<ImageData>& images);
    bool GetAllImages(std::vector<ImageData>& images) const;
    // Places the picture in the slot and keeps the path; markLoaded sets the
    // loaded flag, false leaves it as it was.
    bool SetImage(int32_t index, const wxImage& image, const wxString& path, bool markLoaded);
    // The copy the product keeps of a slot's picture.
    bool SetKeptCopy(int32_t index, const wxString& copy);
    // The slot's picture was taken away: it shows the given placeholder,
    // placed, and holds no picture any more (not loaded, no path), so that a
    // later reordering never reports the placeholder as a product picture.
    bool ClearImage(int32_t index, const wxImage& placeholder);
    bool SetDefaultImages(const wxBitmap& largePlaceholder, const wxBitmap& smallPlaceholder);
    // Five unset entries with the placeholders (large first).
    bool GetDefaultImages(std::vector<ImageData>& images) const;
    // Moves the picture of slot source to slot target; the pictures between
    // shift by one towards the source. Tells the rearranged callback.
    bool Rearrange(int32_t source, int32_t target);
    // Picture files dropped on slot index target, in list order. They fill
    // the free slots: each lands at target, target + 1, ... (the last slot
    // at most), the pictures there shifting towards the nearest free slot,
    // so no picture is pushed out of the strip. On a strip with no free slot
    // the first file replaces the target slot's picture alone and the other
    // files are left out. Gives the number of files placed.
    int DropFiles(int32_t target, const wxArrayString& files);

    // A slot's drop callback: text dropped on the slot with window id
    // targetId. Text that names no slot of the strip changes nothing.
    static void OnDropImage(void* userData, const wxString& text, int32_t targetId);
    // Every slot's loaded callback.
    static void OnSlotImageLoaded(void* userData, const wxImage& picture, const wxString& path,
                                  int32_t slotId);

private:
    void CreateSlots(int x, int y);
    // The slot that is free (not loaded) nearest to target, preferring those
    // at or after it; -1 when every slot holds a picture.
    int32_t FreeSlotFor(int32_t target) const;

    bool m_initialized = false;
    wxWindow* m_parent;
    int32_t m_baseId = ID_IMAGE_SLOT_FIRST;
    std::vector<CImageProduct*> m_slots;  // windows owned by the parent
    wxBitmap m_largePlaceholder;
    wxBitmap m_smallPlaceholder;
    LoadedCallback m_loadedCallback;
    RearrangedCallback m_rearrangedCallback;
    void* m_userData;
};

}  // namespace vostrell
