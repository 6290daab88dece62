// The inputs of the group and product pages: copies of "products.xml" with
// one group's or one product's elements, cut from the document's own bytes.
#include "generator/PageInputs.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>

using namespace vostrell;
using namespace vostrell::test;

namespace {

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- catalogue -->\n<root shop=\"a&gt;b\">";
const std::string kTail = "</root>\n";

std::string Product(int id, int group, const std::string& inside = std::string()) {
    return "<product>" + inside + "<internal><id> " + std::to_string(id) + " </id><groupid>" +
           std::to_string(group) + "</groupid></internal></product>";
}

// Cut from products.xml into a folder: the slice of a group or a product.
struct Slices {
    TempDir dir;
    PageInputs inputs;
    bool read = false;
    explicit Slices(const std::string& products) {
        WriteFile(dir.File(wxT("products.xml")), products);
        read = inputs.Read(dir.Path());
    }
    std::string Group(int id) { return ReadFile(inputs.Group(id)); }
    std::string Product(int id) { return ReadFile(inputs.Product(id)); }
};

TEST(PageInputsTest, SlicesKeepTheProductsBytesAndTheDocumentsHeadAndRoot) {
    // Markup that a naive search for "<product>" or ">" would misread.
    const std::string tricky = "<note a=\"x>y\" b='/>'/><!-- <product> --><?pi </product>?>"
                               "<text><![CDATA[</product><internal><id>9</id></internal>]]> &lt;b&gt; Gr\xc3\xbc\xc3\x9f" "e</text>";
    const std::string p1 = Product(1, 10), p2 = Product(2, 20, tricky), p3 = Product(3, 10);
    Slices slices(kHead + "\n <!-- first --> " + p1 + "\n " + p2 + "\n <?keep?>" + p3 + "\n" + kTail);
    ASSERT_TRUE(slices.read);

    EXPECT_EQ(kHead + p1 + p3 + kTail, slices.Group(10));
    EXPECT_EQ(kHead + p2 + kTail, slices.Group(20));
    EXPECT_EQ(kHead + p2 + kTail, slices.Product(2));
    EXPECT_EQ(kHead + p3 + kTail, slices.Product(3));
    // The id inside the CDATA section is text, not a product of its own.
    EXPECT_EQ(kHead + kTail, slices.Product(9));
    // A group without products: the document's frame alone.
    EXPECT_EQ(kHead + kTail, slices.Group(30));
    EXPECT_TRUE(slices.dir.File(wxT("products-group10.xml")) == slices.inputs.Group(10));
}

TEST(PageInputsTest, ProductsWithoutUsableIdsAreLeftOutOfThatIndexOnly) {
    const std::string noId = "<product><internal><groupid>5</groupid></internal></product>";
    const std::string textId = "<product><internal><id>x</id><groupid>5</groupid></internal></product>";
    const std::string other = "<group><internal><id>1</id><groupid>5</groupid></internal></group>";
    Slices slices(kHead + noId + textId + other + Product(1, 5) + kTail);
    ASSERT_TRUE(slices.read);
    EXPECT_EQ(kHead + noId + textId + Product(1, 5) + kTail, slices.Group(5));
    EXPECT_EQ(kHead + Product(1, 5) + kTail, slices.Product(1));
}

TEST(PageInputsTest, DocumentsThatCannotBeCutAreRefused) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"no element", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n"},
        {"empty root", "<?xml version=\"1.0\"?><root/>"},
        {"tag left open", kHead + "<product><internal><id>1</id>"},
        {"end tag without start", kHead + "</product>" + kTail},
        {"unterminated comment", kHead + "<!-- " + Product(1, 1) + kTail},
        {"unterminated attribute", kHead + "<product a=\"1>" + kTail},
        {"internal subset", "<!DOCTYPE root [<!ENTITY e \"x\">]>\n<root>" + Product(1, 1) + kTail},
        // Only a full reader knows that this id is 7.
        {"id as a character reference", kHead + "<product><internal><id>&#55;</id></internal></product>" + kTail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Slices(c.text).read);
    }
    TempDir empty;
    PageInputs inputs;
    EXPECT_FALSE(inputs.Read(empty.Path())) << "no products.xml";
}

TEST(PageInputsTest, ReadingAgainForgetsTheEarlierDocument) {
    TempDir dir;
    PageInputs inputs;
    ASSERT_TRUE(WriteFile(dir.File(wxT("products.xml")), kHead + Product(1, 1) + kTail));
    ASSERT_TRUE(inputs.Read(dir.Path()));
    ASSERT_TRUE(WriteFile(dir.File(wxT("products.xml")), kHead + Product(2, 1) + kTail));
    ASSERT_TRUE(inputs.Read(dir.Path()));
    EXPECT_EQ(kHead + Product(2, 1) + kTail, ReadFile(inputs.Group(1)));
    EXPECT_EQ(kHead + kTail, ReadFile(inputs.Product(1)));
}

}  // namespace
