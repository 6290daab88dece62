#include "GardenShop.h"

#include "model/CategoriesManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"

#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace vostrell {
namespace sample {

namespace {

// ---- A small painter on wxImage (no display needed) ----------------------------

struct Colour {
    unsigned char r, g, b;
};

class Canvas {
public:
    Canvas(int width, int height, Colour ground) : m_image(width, height) {
        Fill([](double, double) { return true; }, ground);
    }
    wxImage& Image() { return m_image; }

    // Paints every pixel whose centre the shape contains.
    void Fill(const std::function<bool(double, double)>& inside, Colour c) {
        for (int y = 0; y < m_image.GetHeight(); ++y)
            for (int x = 0; x < m_image.GetWidth(); ++x)
                if (inside(x + 0.5, y + 0.5)) m_image.SetRGB(x, y, c.r, c.g, c.b);
    }
    void Rect(double x0, double y0, double x1, double y1, Colour c) {
        Fill([=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, c);
    }
    void Ellipse(double cx, double cy, double rx, double ry, Colour c) {
        Fill([=](double x, double y) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1.0;
        }, c);
    }
    void Circle(double cx, double cy, double r, Colour c) { Ellipse(cx, cy, r, r, c); }
    // A convex or concave polygon by the even-odd rule.
    void Polygon(const std::vector<std::pair<double, double>>& points, Colour c) {
        Fill([&points](double x, double y) {
            bool in = false;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const double xi = points[i].first, yi = points[i].second;
                const double xj = points[j].first, yj = points[j].second;
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
            }
            return in;
        }, c);
    }
    void Line(double x0, double y0, double x1, double y1, double width, Colour c) {
        Fill([=](double x, double y) {
            const double dx = x1 - x0, dy = y1 - y0;
            const double length2 = dx * dx + dy * dy;
            double t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0;
            t = std::max(0.0, std::min(1.0, t));
            const double px = x0 + t * dx - x, py = y0 + t * dy - y;
            return px * px + py * py <= width * width / 4;
        }, c);
    }

private:
    wxImage m_image;
};

const Colour kSky{228, 240, 250}, kLeaf{60, 140, 60}, kDarkLeaf{34, 100, 40}, kStem{70, 120, 50},
    kSoil{110, 76, 50}, kTerracotta{196, 98, 60}, kWood{150, 105, 60}, kSteel{150, 160, 170},
    kRed{200, 30, 40}, kYellow{240, 200, 40}, kPurple{130, 80, 170}, kWhite{250, 250, 245},
    kGreenCan{50, 150, 110}, kOrange{235, 120, 30}, kPaper{240, 225, 190}, kBrown{120, 80, 40};

void Flower(Canvas& c, double cx, double cy, double r, Colour petal) {
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        c.Circle(cx + std::cos(a) * r, cy + std::sin(a) * r, r * 0.75, petal);
    }
    c.Circle(cx, cy, r * 0.6, kYellow);
}

void Stem(Canvas& c, double x, double top, double bottom) {
    c.Line(x, top, x, bottom, 6, kStem);
    c.Ellipse(x - 16, (top + bottom) / 2, 16, 7, kLeaf);
    c.Ellipse(x + 16, (top + bottom) / 2 + 20, 16, 7, kLeaf);
}

void Pot(Canvas& c, double cx, double top, double width, double height) {
    c.Polygon({{cx - width / 2, top}, {cx + width / 2, top}, {cx + width * 0.38, top + height},
               {cx - width * 0.38, top + height}},
              kTerracotta);
    c.Rect(cx - width / 2 - 6, top - 10, cx + width / 2 + 6, top + 6, kTerracotta);
    c.Rect(cx - width / 2, top - 6, cx + width / 2, top, kSoil);
}

typedef void (*Painter)(Canvas&);

void PaintRedRose(Canvas& c) {
    Stem(c, 100, 80, 190);
    Flower(c, 100, 70, 26, kRed);
    c.Circle(100, 70, 12, Colour{150, 20, 30});
}
void PaintTulipBulbs(Canvas& c) {
    c.Rect(0, 150, 200, 200, kSoil);
    for (int i = 0; i < 3; ++i) {
        const double x = 45 + i * 55;
        c.Ellipse(x, 130, 24, 30, Colour{190, 150, 100});
        c.Polygon({{x - 8, 105}, {x + 8, 105}, {x, 80}}, Colour{170, 130, 80});
        c.Line(x - 10, 160, x - 16, 175, 3, kBrown);
        c.Line(x + 10, 160, x + 16, 175, 3, kBrown);
    }
}
void PaintSunflowerSeeds(Canvas& c) {
    c.Rect(45, 25, 155, 180, kPaper);
    Flower(c, 100, 85, 24, kYellow);
    c.Circle(100, 85, 16, kBrown);
    c.Rect(60, 140, 140, 150, kDarkLeaf);
    c.Rect(60, 158, 120, 166, kDarkLeaf);
}
void PaintLavender(Canvas& c) {
    Pot(c, 100, 130, 90, 60);
    for (int i = -2; i <= 2; ++i) {
        const double x = 100 + i * 16;
        c.Line(x, 125, x + i * 4, 50, 4, kStem);
        for (int k = 0; k < 5; ++k) c.Circle(x + i * 4 * (k / 5.0), 55 + k * 9, 6, kPurple);
    }
}
void PaintTomato(Canvas& c) {
    Pot(c, 100, 135, 100, 55);
    c.Line(100, 130, 100, 35, 6, kStem);
    c.Ellipse(70, 75, 25, 12, kLeaf);
    c.Ellipse(130, 60, 25, 12, kLeaf);
    c.Circle(80, 100, 14, kRed);
    c.Circle(122, 92, 12, kRed);
    c.Circle(104, 55, 10, kOrange);
}
void PaintFern(Canvas& c) {
    Pot(c, 100, 140, 80, 50);
    for (int i = 0; i < 7; ++i) {
        const double a = M_PI * (0.15 + 0.7 * i / 6.0);
        c.Line(100, 135, 100 - std::cos(a) * 85, 135 - std::sin(a) * 95, 7, i % 2 ? kLeaf : kDarkLeaf);
    }
}
void PaintSpade(Canvas& c) {
    c.Line(100, 20, 100, 120, 10, kWood);
    c.Rect(80, 15, 120, 25, kWood);
    c.Polygon({{70, 120}, {130, 120}, {125, 170}, {100, 190}, {75, 170}}, kSteel);
}
void PaintRake(Canvas& c) {
    c.Line(100, 15, 100, 150, 9, kWood);
    c.Rect(45, 148, 155, 158, kSteel);
    for (int i = 0; i < 8; ++i) c.Rect(48 + i * 14, 158, 54 + i * 14, 185, kSteel);
}
void PaintWateringCan(Canvas& c) {
    c.Rect(55, 80, 135, 170, kGreenCan);
    c.Line(135, 150, 180, 90, 9, kGreenCan);
    c.Ellipse(182, 87, 9, 6, kGreenCan);
    c.Line(70, 80, 95, 45, 8, kGreenCan);
    c.Line(95, 45, 125, 80, 8, kGreenCan);
}
void PaintTrowel(Canvas& c) {
    c.Line(60, 160, 95, 125, 14, kRed);
    c.Polygon({{95, 125}, {110, 95}, {160, 40}, {140, 100}, {105, 135}}, kSteel);
}
void PaintTerracottaPot(Canvas& c) {
    Pot(c, 100, 60, 130, 120);
    c.Rect(40, 180, 160, 186, Colour{160, 80, 50});
}
void PaintHangingBasket(Canvas& c) {
    c.Line(100, 10, 50, 100, 3, kBrown);
    c.Line(100, 10, 150, 100, 3, kBrown);
    c.Ellipse(100, 120, 60, 35, kWood);
    c.Rect(40, 85, 160, 120, kSky);
    c.Ellipse(100, 105, 55, 18, kLeaf);
    Flower(c, 70, 100, 9, kPurple);
    Flower(c, 105, 95, 9, kWhite);
    Flower(c, 135, 102, 9, kRed);
}

struct SampleProduct {
    const wchar_t* group;
    const wchar_t* title;
    const wchar_t* shortDescription;
    const wchar_t* description;
    int64_t price;
    int64_t discount;
    bool percent;
    int64_t weight;
    const wchar_t* tax;
    const wchar_t* option1;
    std::vector<const wchar_t*> option1Items;
    const wchar_t* option2;
    std::vector<const wchar_t*> option2Items;
    bool featured;
    const wchar_t* refCode;
    Painter painter;
    const wchar_t* pictureFile;
};

}  // namespace

bool BuildGardenShop(const wxString& pictureFolder, wxString& error) {
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    CProductManager* products = CProductManager::GetInstance();
    CPagesManager* pages = CPagesManager::GetInstance();
    ProjectManager* project = ProjectManager::GetInstance();

    const wchar_t* const groups[] = {L"Seeds & Bulbs", L"Plants", L"Garden Tools", L"Pots & Planters"};
    std::map<wxString, int32_t> groupIds;
    for (const wchar_t* label : groups) {
        int32_t id = 0;
        categories->GetNextFreeId(id);
        CategoryData group;
        group.label = label;
        group.labelIsSet = true;
        group.metaKeywords = wxString(label).Lower();
        group.metaDescription = wxString(label) + wxT(" for every garden");
        if (categories->OnLoadCategory(id, group) < 0) {
            error = wxT("The group was refused: ") + wxString(label);
            return false;
        }
        groupIds[label] = id;
    }

    const SampleProduct catalogue[] = {
        {L"Seeds & Bulbs", L"Tulip Bulbs", L"Ten mixed bulbs", L"<p>Plant in autumn, <b>bloom in spring</b>.</p>",
         895, 0, false, 50, L"Plants", L"Colour", {L"Mixed", L"Red", L"Yellow"}, L"", {}, true, L"SB-TUL-10",
         PaintTulipBulbs, L"tulips.png"},
        {L"Seeds & Bulbs", L"Sunflower Seeds", L"Giant sunflowers", L"<p>Grows up to 3 m tall.</p>", 349, 0, false,
         5, L"Plants", L"", {}, L"", {}, false, L"SB-SUN", PaintSunflowerSeeds, L"sunflower.jpg"},
        {L"Plants", L"Red Rose", L"A fragrant climbing rose", L"<p>Hardy, repeat flowering.</p>", 1999, 1000, true,
         150, L"Plants", L"Size", {L"Small", L"Large"}, L"Pot", {L"Plastic", L"Terracotta"}, true, L"PL-ROSE",
         PaintRedRose, L"rose.png"},
        {L"Plants", L"Lavender", L"English lavender in a pot", L"<p>Loved by bees.</p>", 650, 0, false, 120,
         L"Plants", L"", {}, L"", {}, false, L"PL-LAV", PaintLavender, L"lavender.png"},
        {L"Plants", L"Tomato Plant", L"Cherry tomatoes, ready to fruit", L"<p>Water daily in summer.</p>", 499, 50,
         false, 200, L"Plants", L"Variety", {L"Cherry", L"Plum"}, L"", {}, false, L"PL-TOM", PaintTomato,
         L"tomato.png"},
        {L"Plants", L"Boston Fern", L"For shady corners", L"<p>Keep the soil moist.</p>", 1250, 0, false, 180,
         L"Plants", L"", {}, L"", {}, false, L"PL-FERN", PaintFern, L"fern.bmp"},
        {L"Garden Tools", L"Spade", L"Ash handle, steel blade", L"<p>A spade for life.</p>", 2995, 0, false, 180,
         L"Merchandise", L"", {}, L"", {}, true, L"GT-SPADE", PaintSpade, L"spade.png"},
        {L"Garden Tools", L"Rake", L"Fourteen teeth", L"<p>For leaves and soil.</p>", 1850, 0, false, 140,
         L"Merchandise", L"", {}, L"", {}, false, L"GT-RAKE", PaintRake, L"rake.png"},
        {L"Garden Tools", L"Watering Can", L"Ten litres", L"<p>With a fine rose.</p>", 1499, 0, false, 90,
         L"Merchandise", L"Colour", {L"Green", L"Grey"}, L"", {}, false, L"GT-CAN", PaintWateringCan,
         L"can.jpg"},
        {L"Garden Tools", L"Trowel", L"Stainless steel", L"<p>Fits every hand.</p>", 799, 0, false, 30,
         L"Merchandise", L"", {}, L"", {}, false, L"GT-TROWEL", PaintTrowel, L"trowel.png"},
        {L"Pots & Planters", L"Terracotta Pot", L"Hand made, 30 cm", L"<p>Frost resistant.</p>", 1200, 0, false,
         250, L"Merchandise", L"Size", {L"20 cm", L"30 cm", L"40 cm"}, L"", {}, false, L"PP-TERRA",
         PaintTerracottaPot, L"pot.png"},
        {L"Pots & Planters", L"Hanging Basket", L"Planted with summer flowers", L"<p>Ready to hang.</p>", 2450,
         0, false, 300, L"Plants", L"", {}, L"", {}, true, L"PP-BASKET", PaintHangingBasket, L"basket.png"},
    };

    for (const SampleProduct& item : catalogue) {
        Canvas canvas(200, 200, kSky);
        item.painter(canvas);
        const wxString picture = pictureFolder + wxFILE_SEP_PATH + item.pictureFile;
        const wxString extension = wxFileName(picture).GetExt();
        const wxBitmapType type = extension == wxT("jpg")   ? wxBITMAP_TYPE_JPEG
                                  : extension == wxT("bmp") ? wxBITMAP_TYPE_BMP
                                                            : wxBITMAP_TYPE_PNG;
        if (!canvas.Image().SaveFile(picture, type)) {
            error = wxT("The picture cannot be written: ") + picture;
            return false;
        }

        ProductData product;
        int32_t id = 0;
        products->GetNextFreeId(id);
        product.id = id;
        product.mainHeader = item.title;
        product.mainHeaderIsSet = true;
        product.secondaryHeader = item.shortDescription;
        product.secondaryHeaderIsSet = true;
        product.fullDescription = item.description;
        product.price = item.price;
        product.priceIsSet = true;
        product.discount = item.discount;
        product.applyAsPercent = item.percent;
        product.yourPrice = PriceAfterDiscount(item.price, item.discount, item.percent);
        product.weight = item.weight;
        product.weightUnits = wxT("lbs");
        product.tax = item.tax;
        product.option1 = item.option1;
        for (const wchar_t* entry : item.option1Items) product.option1List.Add(entry);
        product.option2 = item.option2;
        for (const wchar_t* entry : item.option2Items) product.option2List.Add(entry);
        product.flags = PRODUCT_FLAG_UPLOAD | (item.featured ? PRODUCT_FLAG_STAR : 0);
        product.refCode = item.refCode;
        product.metaKeywords = wxString(item.title).Lower();
        product.metaDescription = item.shortDescription;
        product.status = PRODUCT_STATUS_POPULATED;
        product.previousStatus = PRODUCT_STATUS_SEMIPOPULATED;
        product.anyFieldNotDefault = true;
        product.images[0].originalImagePath = picture;
        product.images[0].isSet = true;
        if (products->AddProduct(groupIds[item.group], id, product) < 0) {
            error = wxT("The product was refused: ") + wxString(item.title);
            return false;
        }
    }

    // The fixed pages and two static pages.
    pages->Clear();
    const PageData fixed[] = {
        PageData(PAGE_TYPE_SHOPHOME, wxT("Shop Home"), wxT("index"), wxT("Plants, seeds and tools"),
                 wxT("garden, plants"), wxT("<h1>Welcome to the Garden Shop</h1><p>Everything for your garden.</p>")),
        PageData(PAGE_TYPE_CATEGORY, wxT("Categories"), wxT("category"), wxString(), wxString(), wxString()),
        PageData(PAGE_TYPE_CART, wxT("View Cart"), wxT("cart"), wxString(), wxString(), wxString()),
    };
    for (int i = 0; i < 3; ++i) {
        if (pages->OnLoadPage(PAGE_ID_SHOPHOME + i, fixed[i]) < 0) {
            error = wxT("The fixed pages were refused");
            return false;
        }
    }
    int32_t pageId = 0;
    if (pages->AddPage(pageId, PageData(PAGE_TYPE_STATICPAGE, wxT("About Us"), wxT("about"),
                                        wxT("Who we are"), wxT("about, garden shop"),
                                        wxT("<h2>About Us</h2><p>A family garden centre since 1987.</p>"))) < 0 ||
        pages->AddPage(pageId, PageData(PAGE_TYPE_STATICPAGE, wxT("Delivery & Returns"), wxT("delivery"),
                                        wxT("How we ship"), wxT("delivery, returns"),
                                        wxT("<h2>Delivery</h2><p>Plants travel in sturdy boxes; returns within "
                                            "14 days.</p>"))) < 0) {
        error = wxT("The static pages were refused");
        return false;
    }

    StoreData store;
    project->GetProject(store);
    store.name = wxT("Garden Shop");
    store.keywords = wxT("garden, plants, seeds, tools");
    store.description = wxT("Plants, seeds, bulbs and garden tools");
    store.headerText = wxT("Fresh from our nursery");
    store.footer = wxT("<p>Garden Shop, 12 Orchard Lane</p>");
    store.website = wxT("http://garden-shop.example/");
    store.weightUnit = wxT("lbs");
    store.defaultShippingName = wxT("Standard Parcel");
    store.defaultShipAmount = 495;
    // The products take the shop's default charges per product (their
    // "Apply default" is on), and the products are written with none: the
    // defaults are none too, so that the sample agrees with itself.
    store.defaultShipProd = 0;
    store.defaultHandProd = 0;
    store.extraShippings[0] = {wxT("Express"), 1500, 0};
    store.extraShippings[1] = {wxT("Pallet"), 4900, 1};
    store.creditCards[0].accepted = true;
    store.creditCards[1].accepted = true;
    store.creditCards[7].accepted = true;
    store.hostingProvider = wxT("Other");
    store.style = wxT("Meadow");

    Canvas logo(160, 80, kWhite);
    Flower(logo, 40, 40, 14, kRed);
    logo.Rect(70, 30, 150, 50, kLeaf);
    store.logo = logo.Image();
    store.logoFile = pictureFolder + wxFILE_SEP_PATH + wxT("logo.png");
    if (!store.logo.SaveFile(store.logoFile, wxBITMAP_TYPE_PNG)) {
        error = wxT("The logo cannot be written");
        return false;
    }

    // Taxes: plants at a reduced rate, tools at the full one, in two locations.
    DecimalValue reduced{70000, 4}, full{190000, 4}, us{82500, 4};
    store.taxCategories = {wxT("Merchandise"), wxT("Plants"), wxT("None")};
    store.taxRates = {us, full, reduced, DecimalValue{0, 4}};  // in the order a reload finds them
    store.locations = {wxT("International"), wxT("Europe")};
    store.taxes.clear();
    store.taxes[wxT("International")] = {{wxT("Merchandise"), us}, {wxT("Plants"), us}, {wxT("None"), {0, 4}}};
    store.taxes[wxT("Europe")] = {{wxT("Merchandise"), full}, {wxT("Plants"), reduced}, {wxT("None"), {0, 4}}};
    store.shippingTaxes = {{wxT("International"), DecimalValue{0, 4}}, {wxT("Europe"), full}};
    store.defaultTaxCategory = wxT("Merchandise");
    project->SetProject(store);
    return true;
}

}  // namespace sample
}  // namespace vostrell
