#include "views/ImageSlots.h"

#include "model/KeptPictures.h"

#include "dialogs/FileChooser.h"
#include "foundation/ImageHelpers.h"
#include "foundation/Trace.h"

#include <wx/dcbuffer.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace vostrell {

namespace {

const wchar_t* const kSlotSource = L".\\Sources\\Interface\\ImageProduct";
const wchar_t* const kStripSource = L".\\Sources\\Interface\\ThumbManager";

wxString Named(const wchar_t* name, const wxString& text) {
    return wxString(name) + wxT(" -> ") + text;
}

// A failure line at error level, then false with the same message.
#define SLOT_FAIL(text)                           \
    do {                                          \
        const wxString failure_ = (text);         \
        VTRACE_WRITE(TS_ERROR, failure_);         \
        VTRACE_RETURN_MSG(false, failure_);       \
    } while (0)

// Reads a picture file, its type detected from the contents; no toolkit
// error box for a file that is not a picture.
bool ReadPicture(const wxString& path, wxImage& picture) {
    if (path.empty() || !wxFileExists(path)) return false;
    wxLogNull quiet;
    wxImage read;
    if (!read.LoadFile(path, wxBITMAP_TYPE_ANY) || !read.IsOk()) return false;
    picture = read;
    return true;
}

// The mask colour, when there is one, becomes white.
wxImage WhiteMask(const wxImage& picture) {
    if (!picture.IsOk() || !picture.HasMask()) return picture;
    wxImage copy = picture.Copy();
    const unsigned char r = copy.GetMaskRed(), g = copy.GetMaskGreen(), b = copy.GetMaskBlue();
    copy.SetMask(false);
    copy.Replace(r, g, b, 255, 255, 255);
    return copy;
}

bool ValidIndex(int32_t index) { return index >= 0 && index < kImageSlotCount; }

}  // namespace

wxPoint ImageSlotPosition(int index, int x, int y) {
    if (index <= 0) return wxPoint(x, y);
    return wxPoint(x + (index - 1) * (kSmallSlotSize + kSlotGap), y + kLargeSlotSize + kSlotGap);
}

wxSize ImageSlotSize(int index) {
    return index <= 0 ? wxSize(kLargeSlotSize, kLargeSlotSize)
                      : wxSize(kSmallSlotSize, kSmallSlotSize);
}

bool PlaceSlotPicture(const wxImage& picture, int width, int height, wxImage& placed) {
    if (!picture.IsOk() || width <= 0 || height <= 0) return false;
    wxPoint offset, end;
    wxImage out;
    // A picture with an alpha channel is laid on white, so that transparent
    // parts show as the slot's white rather than black.
    wxImage source = WhiteMask(picture);
    if (source.HasAlpha()) {
        source = source.Copy();
        unsigned char* rgb = source.GetData();
        const unsigned char* alpha = source.GetAlpha();
        const long pixels = static_cast<long>(source.GetWidth()) * source.GetHeight();
        for (long i = 0; i < pixels; ++i) {
            const unsigned a = alpha[i];
            for (int c = 0; c < 3; ++c)
                rgb[3 * i + c] = static_cast<unsigned char>((rgb[3 * i + c] * a + 255 * (255 - a)) / 255);
        }
        source.ClearAlpha();
    }
    if (!FitImageInRect(source, out, width, height, offset, end, wxColour(255, 255, 255), true,
                        wxIMAGE_QUALITY_NORMAL))
        return false;
    placed = out;
    return true;
}

int32_t ReadSlotText(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(utf8.data(), &end, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// --- CImageProduct ------------------------------------------------------------------

CImageProduct::CImageProduct(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, const wxBitmap& bitmap, void* loadedUserData,
                             void* dropUserData) {
    Create(parent, id, pos, size, bitmap, loadedUserData, dropUserData);
}

CImageProduct::~CImageProduct() = default;

bool CImageProduct::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                           const wxSize& size, const wxBitmap& bitmap, void* loadedUserData,
                           void* dropUserData) {
    const wchar_t* name = L"CImageProduct::Create";
    VTRACE_SCOPE(kSlotSource, name);
    if (m_initialized) SLOT_FAIL(Named(name, wxT("The Object is now initialized")));
    if (!parent) SLOT_FAIL(Named(name, wxT("The parent can't be NULL")));
    // The slot paints every pixel itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, id, pos, size, 0, wxT("panel")))
        SLOT_FAIL(Named(name, wxT("Calling to the method wxWindow::Create")));
    m_loaded = false;
    m_bitmap = bitmap.IsOk() ? bitmap : wxBitmap();
    m_path.clear();
    m_loadedCallback = &CThumbManager::OnSlotImageLoaded;
    m_loadedUserData = loadedUserData;
    m_dropCallback = &CThumbManager::OnDropImage;
    m_dropUserData = dropUserData;
    m_dragEnabled = true;
    m_framed = true;
    SetDropTarget(new CMultiDragNDrop(this, m_dropCallback, m_dropUserData, GetId()));
    Bind(wxEVT_PAINT, &CImageProduct::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CImageProduct::OnSimpleLeft, this);
    Bind(wxEVT_MOTION, &CImageProduct::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CImageProduct::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CImageProduct::OnDoubleClick, this);
    UpdateFrameRect();
    m_initialized = true;
    VTRACE_RETURN_MSG(true, wxString());
}

bool CImageProduct::IsLoaded(bool& loaded) const {
    VTRACE_SCOPE(kSlotSource, L"CImageProduct::IsLoaded");
    if (!m_initialized)
        SLOT_FAIL(Named(L"CImageProduct::IsLoaded", VOSTRELL_MSG_NOT_INITIALIZED));
    loaded = m_loaded;
    VTRACE_RETURN_MSG(true, wxString());
}

bool CImageProduct::GetImage(wxBitmap& bitmap) const {
    VTRACE_SCOPE(kSlotSource, L"CImageProduct::GetImage");
    if (!m_initialized) SLOT_FAIL(Named(L"CImageProduct::GetImage", VOSTRELL_MSG_NOT_INITIALIZED));
    bitmap = m_bitmap.IsOk() ? m_bitmap.GetSubBitmap(wxRect(m_bitmap.GetSize())) : wxBitmap();
    VTRACE_RETURN_MSG(true, wxString());
}

bool CImageProduct::GetImage(wxImage& image) const {
    VTRACE_SCOPE(kSlotSource, L"CImageProduct::GetImage");
    if (!m_initialized) SLOT_FAIL(Named(L"CImageProduct::GetImage", VOSTRELL_MSG_NOT_INITIALIZED));
    image = m_bitmap.IsOk() ? m_bitmap.ConvertToImage() : wxImage();
    VTRACE_RETURN_MSG(true, wxString());
}

bool CImageProduct::GetPath(wxString& path) const {
    VTRACE_SCOPE(kSlotSource, L"CImageProduct::GetPath");
    if (!m_initialized) SLOT_FAIL(Named(L"CImageProduct::GetPath", VOSTRELL_MSG_NOT_INITIALIZED));
    path = m_path;
    VTRACE_RETURN_MSG(true, wxString());
}

bool CImageProduct::GetOriginalImage(wxImage& image) const {
    VTRACE_SCOPE(kSlotSource, L"CImageProduct::GetOriginalImage");
    if (!m_initialized)
        SLOT_FAIL(Named(L"CImageProduct::GetOriginalImage", VOSTRELL_MSG_NOT_INITIALIZED));
    wxImage read;
    const wxString source = keptpictures::PictureFile(m_path, m_keptCopy);
    if (!source.empty() && ReadPicture(source, read)) {
        image = read;
    } else {
        // No file, or the file has gone since: the picture as painted is
        // all there is, and moving it must not lose it.
        image = m_bitmap.IsOk() ? m_bitmap.ConvertToImage() : wxImage();
    }
    VTRACE_RETURN_MSG(true, wxString());
}

bool CImageProduct::SetImage(const wxBitmap& bitmap) {
    VTRACE_SCOPE(kSlotSource, L"CImageProduct::SetImage");
    if (!m_initialized) SLOT_FAIL(Named(L"CImageProduct::SetImage", VOSTRELL_MSG_NOT_INITIALIZED));
    m_bitmap = bitmap;
    UpdateFrameRect();
    Refresh(false);
    VTRACE_RETURN_MSG(true, wxString());
}

bool CImageProduct::SetImage(const wxImage& image) {
    VTRACE_SCOPE(kSlotSource, L"CImageProduct::SetImage");
    if (!m_initialized) SLOT_FAIL(Named(L"CImageProduct::SetImage", VOSTRELL_MSG_NOT_INITIALIZED));
    const wxSize size = GetSize();
    wxImage placed;
    if (!PlaceSlotPicture(image, size.x, size.y, placed))
        SLOT_FAIL(Named(L"CImageProduct::SetImage", wxT("Calling to the method ScaleProportional")));
    m_bitmap = wxBitmap(placed);
    UpdateFrameRect();
    Refresh(false);
    VTRACE_RETURN_MSG(true, wxString());
}

bool CImageProduct::SetLoaded(bool loaded) {
    if (!m_initialized) return false;
    m_loaded = loaded;
    return true;
}

bool CImageProduct::SetPath(const wxString& path) {
    if (!m_initialized) return false;
    m_path = path;
    m_keptCopy.clear();
    return true;
}

bool CImageProduct::SetKeptCopy(const wxString& copy) {
    if (!m_initialized) return false;
    m_keptCopy = copy;
    return true;
}

bool CImageProduct::GetKeptCopy(wxString& copy) const {
    if (!m_initialized) return false;
    copy = m_keptCopy;
    return true;
}

bool CImageProduct::LoadImage() {
    VTRACE_SCOPE(kSlotSource, L"CImageProduct::LoadImage");
    if (!m_initialized) SLOT_FAIL(Named(L"CImageProduct::LoadImage", VOSTRELL_MSG_NOT_INITIALIZED));
    // Through the program's chooser, like every other file question: the
    // desktop's own dialog cannot be answered by a script.
    const wxString path =
        FileChooser().ChooseFileToOpen(this, _("Choose a file"), wxEmptyString, PictureFilesWildcard());
    if (path.empty()) VTRACE_RETURN_MSG(false, wxT("Cancelled"));
    const bool loaded = LoadImageFromPath(path);
    VTRACE_RETURN_MSG(loaded, wxString());
}

bool CImageProduct::LoadImageFromPath(const wxString& path) {
    const wchar_t* name = L"CImageProduct::LoadImageFromPath";
    VTRACE_SCOPE(kSlotSource, name);
    wxImage read;
    if (!ReadPicture(path, read)) SLOT_FAIL(Named(name, wxT("Calling to the method wxImage::LoadFile")));
    const wxSize size = GetSize();
    wxImage placed;
    if (!PlaceSlotPicture(read, size.x, size.y, placed))
        SLOT_FAIL(Named(name, wxT("Calling to the method ScaleProportional")));
    m_bitmap = wxBitmap(placed);
    m_path = path;
    m_keptCopy.clear();  // the product's copy of this picture comes with its addition
    m_loaded = true;
    UpdateFrameRect();
    if (m_loadedCallback && m_loadedUserData)
        m_loadedCallback(m_loadedUserData, WhiteMask(read), path, GetId());
    Refresh(false);
    VTRACE_RETURN_MSG(true, wxString());
}

void CImageProduct::UpdateFrameRect() {
    m_left = 0;
    m_top = 0;
    if (m_bitmap.IsOk()) {
        m_right = m_bitmap.GetWidth();
        m_bottom = m_bitmap.GetHeight();
    }
}

wxString CImageProduct::GetDragText() const { return wxString::Format(wxT("%d"), GetId()); }

void CImageProduct::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // Around a placeholder smaller than the slot the parent's colour shows.
    dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour()
                                         : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    if (m_bitmap.IsOk()) dc.DrawBitmap(m_bitmap, 0, 0, false);
    if (m_framed) {
        dc.SetPen(wxPen(wxColour(210, 210, 210), 1, wxPENSTYLE_SOLID));
        dc.DrawLine(m_left, m_top, m_left, m_bottom - 1);
        dc.DrawLine(m_left, m_bottom - 1, m_right - 1, m_bottom - 1);
        dc.DrawLine(m_right - 1, m_bottom - 1, m_right - 1, m_top);
        dc.DrawLine(m_right - 1, m_top, m_left, m_top);
    }
}

void CImageProduct::OnSimpleLeft(wxMouseEvent& event) {
    if (!m_initialized) {
        event.Skip();
        return;
    }
    // The drag itself starts from the motion that follows: starting it here
    // would swallow the clicks of a double-click under GTK.
    m_pressed = true;
    m_pressPoint = event.GetPosition();
}

void CImageProduct::OnLeftUp(wxMouseEvent& event) {
    m_pressed = false;
    event.Skip();
}

void CImageProduct::OnMotion(wxMouseEvent& event) {
    event.Skip();
    if (!m_pressed || !event.LeftIsDown()) {
        m_pressed = false;
        return;
    }
    const int dx = wxSystemSettings::GetMetric(wxSYS_DRAG_X, this);
    const int dy = wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this);
    const wxPoint moved = event.GetPosition() - m_pressPoint;
    if (std::abs(moved.x) < (dx > 0 ? dx : 4) && std::abs(moved.y) < (dy > 0 ? dy : 4)) return;
    m_pressed = false;
    StartDrag();
}

void CImageProduct::StartDrag() {
    wxTextDataObject data(GetDragText());
    wxDropSource source(data, this);
    if (!m_dragEnabled) return;
    // The slot never accepts its own drag.
    SetDropTarget(nullptr);
    const wxDragResult result = source.DoDragDrop(wxDrag_AllowMove);
    wxString word;
    switch (result) {
        case wxDragError: word = wxT("Error"); break;
        case wxDragNone: word = wxT("Nothing"); break;
        case wxDragCopy: word = wxT("Copied"); break;
        case wxDragMove: word = wxT("Moved"); break;
        case wxDragCancel: word = wxT("Canceled"); break;
        default: word = wxT("Huh?"); break;
    }
    TraceWrite(kSlotSource, L"CImageProduct::OnSimpleLeft", __LINE__, TS_MESSAGE,
               wxT("Drag result of a product image:") + word);
    SetDropTarget(new CMultiDragNDrop(this, m_dropCallback, m_dropUserData, GetId()));
}

void CImageProduct::OnDoubleClick(wxMouseEvent& event) {
    if (!m_initialized) {
        event.Skip();
        return;
    }
    m_pressed = false;
    LoadImage();
}

// --- CMultiDragNDrop ------------------------------------------------------------------

CMultiDragNDrop::CMultiDragNDrop(CImageProduct* slot, CImageProduct::DropCallback callback,
                                 void* userData, int32_t slotId)
    : m_composite(new wxDataObjectComposite),
      m_text(new wxTextDataObject),
      m_files(new wxFileDataObject),
      m_callback(callback),
      m_userData(userData),
      m_slotId(slotId),
      m_slot(slot) {
    m_composite->Add(m_text, true);
    m_composite->Add(m_files);
    SetDataObject(m_composite);
}

wxDragResult CMultiDragNDrop::OnData(wxCoord x, wxCoord y, wxDragResult) {
    if (!GetData()) return wxDragNone;
    const wxDataFormat format = m_composite->GetReceivedFormat();
    if (format.GetType() == wxDF_UNICODETEXT || format.GetType() == wxDF_TEXT)
        return OnDropText(x, y, m_text->GetText()) ? wxDragCopy : wxDragNone;
    if (format.GetType() == wxDF_FILENAME)
        return OnDropFiles(x, y, m_files->GetFilenames()) ? wxDragCopy : wxDragNone;
    return wxDragNone;
}

bool CMultiDragNDrop::OnDropText(wxCoord, wxCoord, const wxString& text) {
    if (text.empty() || !m_callback || !m_userData) return false;
    m_callback(m_userData, text, m_slotId);
    return true;
}

bool CMultiDragNDrop::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) {
    if (files.empty()) return false;
    if (!m_callback || !m_userData) {
        if (m_slot) m_slot->LoadImageFromPath(files[0]);
        return true;
    }
    auto* strip = static_cast<CThumbManager*>(m_userData);
    strip->DropFiles(m_slotId - ID_IMAGE_SLOT_FIRST, files);
    return true;
}

// --- CImageBinDrop ------------------------------------------------------------------------

wxDragResult CImageBinDrop::OnEnter(wxCoord, wxCoord, wxDragResult suggested) {
    if (m_enterCallback && m_userData) m_enterCallback(m_userData);
    return suggested;
}

void CImageBinDrop::OnLeave() {
    if (m_leaveCallback && m_userData) m_leaveCallback(m_userData);
}

bool CImageBinDrop::OnDropText(wxCoord, wxCoord, const wxString& text) {
    if (text.empty() || !m_dropCallback || !m_userData) return false;
    m_dropCallback(m_userData, text);
    return true;
}

// --- CThumbManager ------------------------------------------------------------------------

CThumbManager::CThumbManager(wxWindow* parent, const wxBitmap& largePlaceholder,
                             const wxBitmap& smallPlaceholder, LoadedCallback loaded,
                             RearrangedCallback rearranged, void* userData, int x, int y)
    : m_parent(parent),
      m_largePlaceholder(largePlaceholder),
      m_smallPlaceholder(smallPlaceholder),
      m_loadedCallback(nullptr),
      m_rearrangedCallback(nullptr),
      m_userData(nullptr) {
    VTRACE_SCOPE(kStripSource, L"CThumbManager::CThumbManager");
    CreateSlots(x, y);
    m_loadedCallback = loaded;
    m_rearrangedCallback = rearranged;
    m_userData = userData;
    m_initialized = true;
    VTRACE_RETURN_VOID();
}

CThumbManager::~CThumbManager() = default;

void CThumbManager::CreateSlots(int x, int y) {
    VTRACE_SCOPE(kStripSource, L"CThumbManager::CreateSlots");
    if (!m_parent) VTRACE_RETURN_VOID();
    for (int i = 0; i < kImageSlotCount; ++i) {
        auto* slot = new CImageProduct(m_parent, m_baseId + i, ImageSlotPosition(i, x, y),
                                       ImageSlotSize(i),
                                       i == 0 ? m_largePlaceholder : m_smallPlaceholder, this,
                                       this);
        m_slots.push_back(slot);
    }
    VTRACE_RETURN_VOID();
}

bool CThumbManager::SetAllImages(const std::vector<ImageData>& images) {
    VTRACE_SCOPE(kStripSource, L"CThumbManager::SetAllImages");
    if (!m_initialized)
        SLOT_FAIL(Named(L"CThumbManager::SetAllImages", VOSTRELL_MSG_NOT_INITIALIZED));
    const size_t count = std::min(images.size(), m_slots.size());
    for (size_t i = 0; i < count; ++i) {
        CImageProduct* slot = m_slots[i];
        const ImageData& entry = images[i];
        if (entry.isSet) {
            wxImage read;
            if (ReadPicture(keptpictures::PictureFile(entry), read)) {
                slot->SetImage(WhiteMask(read));
            } else if (entry.image.IsOk()) {
                // The file has gone, or is not read (its way leads through
                // another user's link): the picture the entry brings (one
                // read earlier in this run) still shows what the product
                // holds, at the size it has.
                slot->SetImage(entry.image);
            } else {
                slot->SetImage(i == 0 ? m_largePlaceholder : m_smallPlaceholder);
            }
            slot->SetLoaded(true);
            slot->SetPath(entry.originalImagePath);
            slot->SetKeptCopy(entry.keptCopy);
        } else {
            slot->SetImage(i == 0 ? m_largePlaceholder : m_smallPlaceholder);
            slot->SetLoaded(false);
            slot->SetPath(wxEmptyString);
        }
    }
    VTRACE_RETURN_MSG(true, wxString());
}

bool CThumbManager::GetAllImages(std::vector<ImageData>& images) const {
    VTRACE_SCOPE(kStripSource, L"CThumbManager::GetAllImages");
    if (!m_initialized)
        SLOT_FAIL(Named(L"CThumbManager::GetAllImages", VOSTRELL_MSG_NOT_INITIALIZED));
    images.clear();
    for (CImageProduct* slot : m_slots) {
        ImageData entry;
        slot->GetImage(entry.image);
        slot->GetPath(entry.originalImagePath);
        slot->GetKeptCopy(entry.keptCopy);
        slot->IsLoaded(entry.isSet);
        images.push_back(entry);
    }
    VTRACE_RETURN_MSG(true, wxString());
}

bool CThumbManager::SetImage(int32_t index, const wxImage& image, const wxString& path,
                             bool markLoaded) {
    VTRACE_SCOPE(kStripSource, L"CThumbManager::SetImage");
    if (!m_initialized) SLOT_FAIL(Named(L"CThumbManager::SetImage", VOSTRELL_MSG_NOT_INITIALIZED));
    if (index < 0 || static_cast<size_t>(index) >= m_slots.size())
        SLOT_FAIL(wxString::Format(wxT("CThumbManager::SetImage : Bad index %d"), index));
    CImageProduct* slot = m_slots[index];
    if (!slot->SetImage(image)) VTRACE_RETURN_MSG(false, wxT("Calling to CImageProduct::SetImage"));
    slot->SetPath(path);
    if (markLoaded) slot->SetLoaded(true);
    VTRACE_RETURN_MSG(true, wxString());
}

bool CThumbManager::SetKeptCopy(int32_t index, const wxString& copy) {
    if (!m_initialized || index < 0 || static_cast<size_t>(index) >= m_slots.size()) return false;
    return m_slots[index]->SetKeptCopy(copy);
}

bool CThumbManager::ClearImage(int32_t index, const wxImage& placeholder) {
    VTRACE_SCOPE(kStripSource, L"CThumbManager::ClearImage");
    if (!m_initialized)
        SLOT_FAIL(Named(L"CThumbManager::ClearImage", VOSTRELL_MSG_NOT_INITIALIZED));
    if (index < 0 || static_cast<size_t>(index) >= m_slots.size())
        SLOT_FAIL(wxString::Format(wxT("CThumbManager::ClearImage : Bad index %d"), index));
    CImageProduct* slot = m_slots[index];
    if (!slot->SetImage(placeholder))
        slot->SetImage(index == 0 ? m_largePlaceholder : m_smallPlaceholder);
    slot->SetPath(wxEmptyString);
    slot->SetLoaded(false);
    VTRACE_RETURN_MSG(true, wxString());
}

bool CThumbManager::SetDefaultImages(const wxBitmap& largePlaceholder,
                                     const wxBitmap& smallPlaceholder) {
    VTRACE_SCOPE(kStripSource, L"CThumbManager::SetDefaultImages");
    if (!m_initialized) SLOT_FAIL(wxT("CThumbmanager not initialized"));
    m_largePlaceholder = largePlaceholder;
    m_smallPlaceholder = smallPlaceholder;
    VTRACE_RETURN_MSG(true, wxString());
}

bool CThumbManager::GetDefaultImages(std::vector<ImageData>& images) const {
    VTRACE_SCOPE(kStripSource, L"CThumbManager::GetDefaultImages");
    if (!m_initialized) SLOT_FAIL(wxT("CThumbmanager not initialized"));
    images.clear();
    for (int i = 0; i < kImageSlotCount; ++i) {
        ImageData entry;
        const wxBitmap& placeholder = i == 0 ? m_largePlaceholder : m_smallPlaceholder;
        if (placeholder.IsOk()) entry.image = placeholder.ConvertToImage();
        images.push_back(entry);
    }
    VTRACE_RETURN_MSG(true, wxString());
}

bool CThumbManager::Rearrange(int32_t source, int32_t target) {
    VTRACE_SCOPE(kStripSource, L"CThumbManager::Rearrange");
    if (!m_initialized) SLOT_FAIL(wxT("CThumbManager::Rearrange : CThumbmanager not initialized"));
    if (!ValidIndex(source) || !ValidIndex(target) ||
        static_cast<size_t>(std::max(source, target)) >= m_slots.size())
        VTRACE_RETURN_MSG(false, VOSTRELL_MSG_BAD_PARAMS);
    if (source == target) VTRACE_RETURN_MSG(false, VOSTRELL_MSG_BAD_PARAMS);

    struct Held {
        wxImage picture;
        bool loaded = false;
        wxString path;
        wxString kept;
    };
    auto take = [this](int32_t index) {
        Held held;
        CImageProduct* slot = m_slots[index];
        slot->GetOriginalImage(held.picture);
        slot->IsLoaded(held.loaded);
        slot->GetPath(held.path);
        slot->GetKeptCopy(held.kept);
        return held;
    };
    auto put = [this](int32_t index, const Held& held) {
        CImageProduct* slot = m_slots[index];
        slot->SetImage(held.picture);
        slot->SetLoaded(held.loaded);
        slot->SetPath(held.path);
        slot->SetKeptCopy(held.kept);
    };

    const Held moved = take(source);
    if (target > source) {
        for (int32_t p = source; p < target; ++p) put(p, take(p + 1));
    } else {
        for (int32_t p = source; p > target; --p) put(p, take(p - 1));
    }
    put(target, moved);
    if (m_rearrangedCallback && m_userData) m_rearrangedCallback(m_userData, m_slots);
    VTRACE_RETURN_MSG(true, wxString());
}

int32_t CThumbManager::FreeSlotFor(int32_t target) const {
    auto isFree = [this](int32_t index) {
        bool loaded = true;
        m_slots[index]->IsLoaded(loaded);
        return !loaded;
    };
    const int32_t count = static_cast<int32_t>(m_slots.size());
    for (int32_t i = target; i < count; ++i)
        if (isFree(i)) return i;
    for (int32_t i = std::min(target, count) - 1; i >= 0; --i)
        if (isFree(i)) return i;
    return -1;
}

int CThumbManager::DropFiles(int32_t target, const wxArrayString& files) {
    VTRACE_SCOPE(kStripSource, L"CThumbManager::DropFiles");
    if (!m_initialized || files.empty()) VTRACE_RETURN(0);
    const int32_t count = static_cast<int32_t>(m_slots.size());
    if (target < 0 || target >= count) VTRACE_RETURN_MSG(0, VOSTRELL_MSG_BAD_PARAMS);
    int placed = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const int32_t wanted = std::min<int32_t>(target + static_cast<int32_t>(placed), count - 1);
        const int32_t free = FreeSlotFor(wanted);
        if (free < 0) {
            // A full strip: the file takes the place of the picture it was
            // dropped on, and only that one.
            if (placed == 0 && m_slots[target]->LoadImageFromPath(files[i])) ++placed;
            if (placed > 0) break;
            continue;
        }
        if (!m_slots[free]->LoadImageFromPath(files[i])) continue;  // not a picture
        if (free != wanted) Rearrange(free, wanted);
        ++placed;
    }
    if (static_cast<size_t>(placed) < files.size())
        VTRACE_WRITE(TS_WARNING, wxString::Format(wxT("%d of %d dropped files placed"), placed,
                                                  static_cast<int>(files.size())));
    VTRACE_RETURN(placed);
}

void CThumbManager::OnDropImage(void* userData, const wxString& text, int32_t targetId) {
    auto* strip = static_cast<CThumbManager*>(userData);
    if (!strip) return;
    const int32_t sourceId = ReadSlotText(text);
    const int64_t target = static_cast<int64_t>(targetId) - strip->m_baseId;
    const int64_t source = static_cast<int64_t>(sourceId) - strip->m_baseId;
    if (target < 0 || target >= kImageSlotCount) {
        TraceWrite(kStripSource, L"CThumbManager::OnDropImage", __LINE__, TS_ERROR,
                   wxT("CThumbManager::OnDropImage : Vector position of index target not correct"));
        return;
    }
    if (source < 0 || source >= kImageSlotCount) {
        TraceWrite(kStripSource, L"CThumbManager::OnDropImage", __LINE__, TS_ERROR,
                   wxT("CThumbManager::OnDropImage : Vector position of index Source not correct"));
        return;
    }
    if (source == target) {
        TraceWrite(kStripSource, L"CThumbManager::OnDropImage", __LINE__, TS_WARNING,
                   wxT("CThumbManager::OnDropImage : Vector position of source and target is the same"));
        return;
    }
    strip->Rearrange(static_cast<int32_t>(source), static_cast<int32_t>(target));
}

void CThumbManager::OnSlotImageLoaded(void* userData, const wxImage& picture,
                                      const wxString& path, int32_t slotId) {
    auto* strip = static_cast<CThumbManager*>(userData);
    if (!strip) return;
    const int32_t index = slotId - strip->m_baseId;
    if (!ValidIndex(index) || static_cast<size_t>(index) >= strip->m_slots.size()) return;
    wxBitmap painted;
    strip->m_slots[index]->GetImage(painted);
    if (strip->m_loadedCallback && strip->m_userData)
        strip->m_loadedCallback(strip->m_userData, picture, painted, path, index);
}

}  // namespace vostrell
