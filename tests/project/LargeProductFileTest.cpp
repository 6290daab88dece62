// The product file of a large shop is written and read one product at a
// time. These tests hold the piecewise writer and reader to what the whole
// document classes do, and a large varied shop to a byte-identical round trip.
#include "FilesFixture.h"

#include "foundation/TextHelpers.h"

#include <wx/file.h>

using namespace vostrell;
using namespace vostrell::test;

namespace {

// Every child element of the file's root as the element reader hands it
// over, written back as text (the reader frees each one after the call).
struct ReadChildren {
    bool ok = false;
    wxString rootName;
    std::vector<std::unique_ptr<KryptoXmlDoc>> children;
};

ReadChildren ReadPiecewise(const wxString& path) {
    ReadChildren result;
    result.ok = projectxml::ReadRootChildren(path, result.rootName, [&](KryptoXmlNode& child) {
        // A deep copy of the handed element, kept past the call.
        std::function<KryptoXmlNode*(const wxXmlNode*)> copy = [&](const wxXmlNode* node) {
            KryptoXmlNode* made = new KryptoXmlNode(node->GetType(), node->GetName(), node->GetContent());
            for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
                made->wxXmlNode::AddAttribute(a->GetName(), a->GetValue());
            wxXmlNode* last = nullptr;
            for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext()) {
                KryptoXmlNode* sub = copy(c);
                made->InsertChildAfter(sub, last);
                last = sub;
            }
            return made;
        };
        result.children.emplace_back(new KryptoXmlDoc);
        result.children.back()->SetRoot(copy(&child));
    });
    return result;
}

class LargeProductFileTest : public FilesFixture {
protected:
    wxString Scratch(const wxString& name) { return projects.File(name); }
};

// Whether a shop as large as a shop gets changed since its save is told by
// what its documents hold, without where the owner looked: every product's
// status (it turns "Active" while the product is selected) and the selection
// are no change; a title, also the last product's, is one.
TEST_F(LargeProductFileTest, TheChangeCheckOfAFullShopLeavesOutOnlyWhereTheOwnerLooked) {
    pm->TrackChanges(true);
    ASSERT_EQ(0L, pm->NewProject(true));
    const int32_t groups[] = {AddGroup(wxT("First")), AddGroup(wxT("Second"))};
    std::vector<std::pair<int32_t, int32_t>> all;
    for (int i = 0; i < kShopProductLimit; ++i) {
        const int32_t group = groups[i % 2];
        all.emplace_back(group, AddProduct(group, wxString::Format(wxT("Product %d"), i), 100 + i));
    }
    ASSERT_EQ(0L, pm->SaveProject(Scratch(wxT("Full.vlo"))));
    EXPECT_FALSE(pm->HasUnsavedChanges());

    for (const auto& product : all) {
        ASSERT_EQ(0L, products()->SetStatus(product.first, product.second, PRODUCT_STATUS_ACTIVE));
        ASSERT_EQ(0L, products()->SetPreviousStatus(product.first, product.second, PRODUCT_STATUS_POPULATED));
    }
    ASSERT_EQ(0L, products()->AddSelectedProduct(all.back().first, all.back().second));
    EXPECT_FALSE(pm->HasUnsavedChanges());

    ProductData last;
    ASSERT_TRUE(TakeProduct(all.back().first, all.back().second, last));
    last.mainHeader += wxT(" changed");
    ASSERT_EQ(0L, products()->AddProduct(all.back().first, all.back().second, last));
    EXPECT_TRUE(pm->HasUnsavedChanges());
    pm->TrackChanges(false);
}

// The reader builds each element as the toolkit's parser does: the same
// elements, attributes, texts, CDATA sections, comments and instructions,
// with texts of white space only left out, entity and character references
// resolved, and documents in a one-byte encoding decoded.
TEST_F(LargeProductFileTest, ElementReaderSeesWhatTheToolkitsParserSees) {
    const char* const documents[] = {
        "<root><product><a>x</a><b/><c></c></product><product/></root>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n <product>\n  <t>  Rose  </t>\n  <u>a\nb\n</u>\n"
        " </product>\n</root>\n",
        "<root><p><d><![CDATA[<b>bold</b> ]]]]><![CDATA[> end]]>\n</d><e><![CDATA[]]></e></p></root>",
        "<root><p><t>one &amp; two &lt;three&gt; &#233;&#xD;&#10;</t><s>x<![CDATA[y]]>z</s></p></root>",
        "<root><p><t>before<!-- note -->after</t><?target data?><u>\xC3\xA9t\xC3\xA9 \xE2\x82\xAC</u></p></root>",
        "<root><p id=\"7\" name=\"a &amp; b\"><image full=\"x\" isset=\"1\"/></p>text at root<p>t</p></root>",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><root><p><t>caf\xE9 \x80</t></p></root>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root><p><t>\xE9t\xE9</t></p></root>",
        "<root><p><t>tab\tand\r\nline</t><w> \t\n </w></p></root>",
    };
    int index = 0;
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        const wxString path = Scratch(wxString::Format(wxT("doc%d.xml"), index++));
        ASSERT_TRUE(WriteFile(path, text));
        KryptoXmlDoc whole;
        KryptoXmlNode* root = Parse(whole, path);
        ASSERT_TRUE(root);
        const ReadChildren pieces = ReadPiecewise(path);
        ASSERT_TRUE(pieces.ok);
        EXPECT_EQ(root->GetName(), pieces.rootName);
        size_t i = 0;
        for (KryptoXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() != wxXML_ELEMENT_NODE) continue;
            ASSERT_LT(i, pieces.children.size());
            EXPECT_EQ(wxString(), FirstDifference(child, pieces.children[i]->GetRoot()));
            ++i;
        }
        EXPECT_EQ(i, pieces.children.size());
    }
}

// A text is one piece however the parser delivers it: a text that starts
// with a line break, or with blanks that a read block ends on, keeps them
// (the toolkit's reader drops a first piece of white space).
TEST_F(LargeProductFileTest, TextsComeWholeWhereverTheParserSplitsThem) {
    const std::string kText = "\n   Rose\n";
    for (size_t at : {size_t(1000), size_t(1024), size_t(65534), size_t(65536), size_t(65538)}) {
        SCOPED_TRACE(at);
        std::string document = "<root><p><pad>";
        const std::string tail = "</pad><t>";
        document.append(at - document.size() - tail.size(), 'x');
        document += tail;
        ASSERT_EQ(at, document.size());
        document += kText + "</t></p></root>";
        ASSERT_TRUE(WriteFile(Scratch(wxT("split.xml")), document));
        const ReadChildren pieces = ReadPiecewise(Scratch(wxT("split.xml")));
        ASSERT_TRUE(pieces.ok);
        ASSERT_EQ(1u, pieces.children.size());
        EXPECT_EQ(wxString::FromUTF8(kText.c_str()), TextAt(pieces.children[0]->GetRoot(), wxT("t")));
    }
}

// Files in a one-byte code page may hold bytes the code page leaves
// undefined (windows-1252 has five); the file is still read, the bytes
// around them decoded as before.
TEST_F(LargeProductFileTest, UndefinedBytesOfACodePageDoNotRefuseTheFile) {
    const struct {
        const char* document;
        const wchar_t* text;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><root><p><t>a\x81z \x80 \x9d\xe9</t></p></root>",
         L"a\u0081z \u20ac \u009d\u00e9"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-3\"?><root><p><t>\xa5 \xe9</t></p></root>", L"\ufffd \u00e9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        ASSERT_TRUE(WriteFile(Scratch(wxT("codepage.xml")), c.document));
        const ReadChildren pieces = ReadPiecewise(Scratch(wxT("codepage.xml")));
        ASSERT_TRUE(pieces.ok);
        ASSERT_EQ(1u, pieces.children.size());
        EXPECT_EQ(wxString(c.text), TextAt(pieces.children[0]->GetRoot(), wxT("t")));
    }
}

// Files that are missing, empty or break off are refused; the children seen
// before the break are of no account to the caller.
TEST_F(LargeProductFileTest, ElementReaderRefusesWhatIsNotAWholeDocument) {
    EXPECT_FALSE(ReadPiecewise(Scratch(wxT("none.xml"))).ok);
    const char* const broken[] = {"", "<root>", "<root><p>a</p><p>", "<root><p>a</q></root>", "<root/><root/>",
                                  "<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><root/>"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(WriteFile(Scratch(wxT("broken.xml")), text));
        EXPECT_FALSE(ReadPiecewise(Scratch(wxT("broken.xml"))).ok);
    }
}

// The piecewise writer writes the bytes the whole-document writer writes.
TEST_F(LargeProductFileTest, StreamedDocumentIsWrittenAsTheWholeDocumentWouldBe) {
    for (int children = 0; children < 3; ++children) {
        SCOPED_TRACE(children);
        KryptoXmlDoc document;
        KryptoXmlNode* root = projectxml::StartProjectDocument(document);
        projectxml::ChildWriter rootWriter(root);
        for (int i = 0; i < children; ++i) {
            KryptoXmlNode* product = rootWriter.Element(wxT("product"));
            product->wxXmlNode::AddAttribute(wxT("id"), wxT("a\"b"));
            projectxml::ChildWriter values(product);
            values.Value(wxT("title"), wxT("R\u00f6se & <co>"));
            values.CData(wxT("longdescription"), wxT("<p>x ]]> y</p>"));
            values.Element(wxT("images"));
        }
        wxFile whole;
        ASSERT_TRUE(whole.Create(Scratch(wxT("whole.xml")), true));
        ASSERT_TRUE(projectxml::WriteDocument(document, whole));
        whole.Close();

        wxFile piecewise;
        ASSERT_TRUE(piecewise.Create(Scratch(wxT("pieces.xml")), true));
        projectxml::StreamedDocument stream(piecewise, wxT("root"));
        for (KryptoXmlNode* child = root->GetChildren(); child; child = child->GetNext()) stream.Append(*child);
        ASSERT_TRUE(stream.Finish());
        piecewise.Close();
        EXPECT_EQ(ReadFile(Scratch(wxT("whole.xml"))), ReadFile(Scratch(wxT("pieces.xml"))));
    }
}

class LargeShopRoundTripTest : public FilesFixture {
protected:
    // A shop of many groups and products whose fields vary from product to
    // product: texts outside ASCII, markup and CDATA ends in descriptions,
    // options, amounts at their edges, flags, statuses and pictures named
    // by paths.
    void BuildShop(int groupCount, int productCount) {
        std::vector<int32_t> groups;
        for (int g = 0; g < groupCount; ++g) groups.push_back(AddGroup(wxString::Format(wxT("Gr\u00fcppe %d"), g)));
        const wxString picture = projects.File(wxT("picture.png"));
        ASSERT_TRUE(TwoColourPicture(20, 10, *wxRED, *wxBLUE).SaveFile(picture, wxBITMAP_TYPE_PNG));
        for (int p = 0; p < productCount; ++p) {
            ProductData product;
            product.id = p;
            product.mainHeader = wxString::Format(wxT("Product \u20ac %d"), p);
            product.mainHeaderIsSet = p % 7 != 0;
            product.secondaryHeader = p % 3 ? wxString(wxT("Short & sweet")) : wxString(wxT("Short Description"));
            product.secondaryHeaderIsSet = p % 3 != 0;
            product.fullDescription = wxString::Format(wxT("<p>Line %d</p>\n<ul><li>a ]]> b</li></ul>"), p);
            product.price = p % 11 == 0 ? 2147483647LL : p * 13;
            product.yourPrice = product.price / 2;
            product.discount = p % 4;
            product.applyAsPercent = p % 2 == 0;
            product.priceIsSet = true;
            product.weight = p % 5;
            product.weightUnits = p % 2 ? wxT("kg") : wxT("lbs");
            if (p % 3 == 1) {
                product.option1 = wxT("Size");
                product.option1List.Add(wxT("S\u00e9"));
                product.option1List.Add(wxT("L"));
            }
            if (p % 5 == 2) {
                product.option2 = wxT("Colour");
                product.option2List.Add(wxT("Red"));
            }
            product.refCode = wxString::Format(wxT("REF-%d"), p);
            product.metaKeywords = wxT("k1, k2");
            product.metaDescription = wxT("\u65e5\u672c");
            product.tax = p % 2 ? wxT("None") : wxT("Plants");
            product.shipping = p % 9;
            product.handling = 100 + p;
            product.defaultShipping = p % 6 == 0;
            product.typeQuantity = p % 3;
            product.minRangeQuantity = 1 + p % 4;
            product.maxRangeQuantity = 10 + p % 4;
            product.defaultQuantity = 2;
            product.flags = static_cast<uint16_t>((p % 2 ? PRODUCT_FLAG_STAR : 0) | (p % 3 ? PRODUCT_FLAG_UPLOAD : 0));
            product.status = p % 2 ? PRODUCT_STATUS_POPULATED : PRODUCT_STATUS_SEMIPOPULATED;
            product.previousStatus = PRODUCT_STATUS_SEMIPOPULATED;
            product.anyFieldNotDefault = true;
            if (p % 4 == 0) {
                product.images[0].isSet = true;
                product.images[0].originalImagePath = picture;
            }
            ASSERT_EQ(0L, products()->AddProduct(groups[p % groupCount], p, product));
        }
    }
    wxString ProjectIn(const wxString& folder) {
        EXPECT_TRUE(wxFileName::Mkdir(projects.File(folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        return projects.File(folder + wxT("/Big Shop.vlo"));
    }
    std::string DataFile(const wxString& folder, const wxString& name) {
        return ReadFile(projects.File(folder + wxT("/Big Shop_files/") + name));
    }
};

// A large shop saved, loaded and saved again writes the same bytes, and
// every product comes back with every field.
TEST_F(LargeShopRoundTripTest, SaveLoadSaveIsByteIdentical) {
    const int kProducts = 1500;
    BuildShop(30, kProducts);
    ASSERT_EQ(0L, pm->SaveProject(ProjectIn(wxT("first"))));
    ProductStore before;
    ProductsOrder orderBefore;
    products()->GetProductsOrder(orderBefore);
    for (const auto& group : orderBefore)
        for (int32_t id : group.second) before[group.first][id] = Product(group.first, id);

    ASSERT_EQ(0L, pm->LoadProject(projects.File(wxT("first/Big Shop.vlo"))));
    int32_t total = 0;
    products()->GetTotalNumProducts(total);
    ASSERT_EQ(kProducts, total);
    ProductsOrder orderAfter;
    products()->GetProductsOrder(orderAfter);
    EXPECT_EQ(orderBefore, orderAfter);
    for (const auto& group : orderAfter) {
        for (int32_t id : group.second) {
            SCOPED_TRACE(id);
            const ProductData& a = before[group.first][id];
            const ProductData b = Product(group.first, id);
            EXPECT_EQ(a.mainHeader, b.mainHeader);
            EXPECT_EQ(a.secondaryHeader, b.secondaryHeader);
            EXPECT_EQ(a.fullDescription, b.fullDescription);
            EXPECT_EQ(a.price, b.price);
            EXPECT_EQ(a.yourPrice, b.yourPrice);
            EXPECT_EQ(a.discount, b.discount);
            EXPECT_EQ(a.option1List, b.option1List);
            EXPECT_EQ(a.option2, b.option2);
            EXPECT_EQ(a.metaDescription, b.metaDescription);
            EXPECT_EQ(a.tax, b.tax);
            EXPECT_EQ(a.flags, b.flags);
            EXPECT_EQ(a.typeQuantity, b.typeQuantity);
            EXPECT_EQ(a.defaultShipping, b.defaultShipping);
            EXPECT_EQ(a.images[0].isSet, b.images[0].isSet);
            EXPECT_EQ(a.images[0].originalImagePath, b.images[0].originalImagePath);
        }
    }

    ASSERT_EQ(0L, pm->SaveProject(ProjectIn(wxT("second"))));
    for (const wxChar* name : {wxT("products.xml"), wxT("categories.xml"), wxT("pages.xml")}) {
        SCOPED_TRACE(wxString(name).utf8_str().data());
        std::string first = DataFile(wxT("first"), name);
        std::string second = DataFile(wxT("second"), name);
        EXPECT_GT(first.size(), name == wxString(wxT("products.xml")) ? 1000000u : 0u);
        EXPECT_TRUE(first == second);
    }
    EXPECT_EQ(ReadFile(projects.File(wxT("first/Big Shop.vlo"))), ReadFile(projects.File(wxT("second/Big Shop.vlo"))));
}

// An older product file in windows-1252 with a byte that the code page
// leaves undefined still loads every product.
TEST_F(LargeShopRoundTripTest, AWindowsCodePageFileWithAnUndefinedByteLoads) {
    BuildShop(2, 6);
    ASSERT_EQ(0L, pm->SaveProject(ProjectIn(wxT("first"))));
    const wxString productsFile = projects.File(wxT("first/Big Shop_files/products.xml"));
    std::string content = ReadFile(productsFile);
    const std::string utf8Declaration = "encoding=\"UTF-8\"";
    ASSERT_NE(std::string::npos, content.find(utf8Declaration));
    content.replace(content.find(utf8Declaration), utf8Declaration.size(), "encoding=\"windows-1252\"");
    const std::string euro = "\xE2\x82\xAC";  // the titles' euro sign in UTF-8
    for (size_t at = content.find(euro); at != std::string::npos; at = content.find(euro, at))
        content.replace(at, euro.size(), "\x80\x81");
    ASSERT_TRUE(WriteFile(productsFile, content));
    ASSERT_EQ(0L, pm->NewProject(false));
    ASSERT_EQ(0L, pm->LoadCategories(projects.File(wxT("first/Big Shop_files/categories.xml"))));
    int32_t total = -1;
    products()->GetTotalNumProducts(total);
    ASSERT_EQ(6, total);
    ProductsOrder order;
    products()->GetProductsOrder(order);
    bool seen = false;
    for (const auto& group : order)
        for (int32_t id : group.second)
            if (id == 1) {
                EXPECT_EQ(wxString(L"Product \u20ac\u0081 1"), Product(group.first, id).mainHeader);
                seen = true;
            }
    EXPECT_TRUE(seen);
}

// A product file that breaks off after many good products loads nothing.
TEST_F(LargeShopRoundTripTest, AFileThatBreaksOffLoadsNothing) {
    BuildShop(3, 300);
    ASSERT_EQ(0L, pm->SaveProject(ProjectIn(wxT("first"))));
    const wxString productsFile = projects.File(wxT("first/Big Shop_files/products.xml"));
    std::string content = ReadFile(productsFile);
    ASSERT_TRUE(WriteFile(productsFile, content.substr(0, content.size() * 9 / 10)));
    ASSERT_EQ(0L, pm->NewProject(false));
    ASSERT_EQ(0L, pm->LoadCategories(projects.File(wxT("first/Big Shop_files/categories.xml"))));
    int32_t total = -1;
    products()->GetTotalNumProducts(total);
    EXPECT_EQ(0, total);
    EXPECT_TRUE(loading.thumbnails.empty());
}

}  // namespace
